/*
 * Starts a program with posix_spawnp and follows it to its end. The constructor sets up signals
 * and streams, wait() drains the pipes and then collects the status, and the destructor kills what
 * still runs. Whatever asks about the end goes through reap(), which stores the status once, so
 * that pid_ is not waited for or signalled after that.
 */
#include "platform/common/ChildProcess.h"

#include "platform/common/Polling.h"
#include "support/Files.h"
#include "support/Subscription.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>

namespace kelvra {

namespace {

/// Makes a pipe whose writing end, which is returned, becomes the child's `stream`.
FileDescriptor capture(int stream, FileDescriptor& readingEnd, posix_spawn_file_actions_t& actions) {
    // Both ends close on exec, so the child keeps just the copy that dup2 makes as its stream.
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        throwFileError("Could not create", "a pipe");
    readingEnd = FileDescriptor(ends[0]);
    posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    return FileDescriptor(ends[1]);
}

/// Appends what is waiting in the pipe, and closes it at its end.
void drain(FileDescriptor& pipe, std::string& text) {
    std::array<char, 4096> buffer;
    const ssize_t count = ::read(pipe.get(), buffer.data(), buffer.size());
    // An interrupted read leaves the pipe open for the next round. Another failure closes it just
    // as the end does, or wait() would keep looping.
    if (count > 0)
        text.append(buffer.data(), count);
    else if (count == 0 || errno != EINTR)
        pipe = {};
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, Output output, const FileDescriptor& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const Subscription cleanUp([&] {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    });

    // The child is not to inherit the signals that this process blocks or ignores.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    if (input)
        posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // These close in this process when the constructor returns. One left open here would keep its
    // pipe from reaching its end, and wait() would block.
    std::array<FileDescriptor, 2> writingEnds;
    if (output == Output::captured)
        writingEnds = {capture(STDOUT_FILENO, output_, actions), capture(STDERR_FILENO, errorOutput_, actions)};

    // One more than the arguments, for the null pointer that ends the list.
    std::vector<char*> pointers(arguments.size() + 1);
    for (std::size_t index = 0; index < arguments.size(); ++index)
        pointers[index] = const_cast<char*>(arguments[index].c_str());
    // The error comes as the return value, so it is put into errno by hand.
    errno = posix_spawnp(&pid_, pointers.front(), &actions, &attributes, pointers.data(), environ);
    if (errno != 0)
        throwFileError("Could not start", arguments.front());
}

ChildProcess::~ChildProcess() {
    sendSignal(SIGKILL);
    reap(0);
}

ChildProcess::Exit ChildProcess::run(const std::vector<std::string>& arguments) {
    return ChildProcess(arguments, Output::captured).wait();
}

bool ChildProcess::isRunning() {
    reap(WNOHANG);
    return !status_;
}

void ChildProcess::sendSignal(int signal) {
    // Until it is reaped, an ended child keeps its pid, so the signal cannot reach a later process
    // with the same number.
    if (isRunning())
        ::kill(pid_, signal);
}

ChildProcess::Exit ChildProcess::wait() {
    Exit exit;
    while (output_ || errorOutput_) {
        std::array<pollfd, 2> pipes{{{output_.get(), POLLIN, 0}, {errorOutput_.get(), POLLIN, 0}}};
        awaitEvents(pipes);
        // A hang-up without data sets POLLHUP and not POLLIN, so whatever event comes leads to a
        // read, which then finds the end.
        if (pipes[0].revents)
            drain(output_, exit.output);
        if (pipes[1].revents)
            drain(errorOutput_, exit.errorOutput);
    }
    reap(0);
    exit.status = *status_;
    return exit;
}

void ChildProcess::reap(int options) {
    while (!status_) {
        int status = 0;
        // With WNOHANG, 0 means that it still runs. An exit with 3 is stored as 3, an end by
        // SIGKILL, which is 9, as 137, and -1 when the status cannot be had.
        const pid_t ended = ::waitpid(pid_, &status, options);
        if (ended == 0)
            return;
        if (ended == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (errno != EINTR)
            status_ = -1;
    }
}

} // namespace kelvra
