#include "platform/simulated/DaemonProcess.h"

#include "platform/common/Polling.h"
#include "platform/common/ProcessHandle.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <tuple>

namespace kelvra {

namespace {

constexpr Seconds longestTermination = 20s;

/// Such a lock belongs to a process: it names its holder, and stays with it through an `exec`.
bool lock(int file) {
    const flock wholeFile{.l_type = F_WRLCK};
    return ::fcntl(file, F_SETLK, &wholeFile) == 0;
}

void sendSignal(const FileDescriptor& process, int signal) {
    ::syscall(SYS_pidfd_send_signal, process.get(), signal, nullptr, 0);
}

/// Runs after a `fork` in a program with threads, so it makes nothing but system calls.
[[noreturn]] void becomeDaemon(const char* program, const char* lockFile, const char* logFile, int failureReport) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::dup2(::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
    ::dup2(::open(logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600), STDOUT_FILENO);
    ::dup2(STDOUT_FILENO, STDERR_FILENO);

    if (const int file = ::open(lockFile, O_RDWR | O_CREAT, 0600); file >= 0) {
        if (!lock(file))
            ::_exit(EXIT_SUCCESS); // Somebody else was quicker.
        ::execl(program, program, nullptr);
    }
    std::ignore = ::write(failureReport, "!", 1);
    ::_exit(EXIT_FAILURE);
}

} // namespace

std::optional<pid_t> DaemonProcess::pid() const {
    const FileDescriptor file(::open(lockFile_.c_str(), O_RDONLY | O_CLOEXEC));
    flock holder{.l_type = F_WRLCK};
    if (!file || ::fcntl(file.get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK)
        return std::nullopt;
    return holder.l_pid;
}

bool DaemonProcess::start(const Path& program) const {
    if (pid())
        return true;
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return false;
    const FileDescriptor readingEnd(ends[0]);
    FileDescriptor writingEnd(ends[1]);

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (::fork() == 0)
            becomeDaemon(program.c_str(), lockFile_.c_str(), logFile_.c_str(), writingEnd.get());
        ::_exit(EXIT_SUCCESS);
    }
    if (child < 0)
        return false;
    ::waitpid(child, nullptr, 0);
    // The pipe ends with the `exec`, by when the daemon holds its lock and a `stop` will find it.
    writingEnd = {};
    return readToEnd(readingEnd.get()) == "";
}

void DaemonProcess::stop() const {
    const auto running = pid();
    const FileDescriptor process = running ? processHandle(*running) : FileDescriptor();
    if (!process || pid() != running)
        return;
    sendSignal(process, SIGTERM);
    sendSignal(process, SIGCONT);
    if (isReadable(process.get(), longestTermination))
        return;
    sendSignal(process, SIGKILL);
    std::ignore = isReadable(process.get(), longestTermination);
}

FileDescriptor DaemonProcess::claim() const {
    FileDescriptor file(::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file || !lock(file.get()))
        throwFileError("It seems to run already: could not lock", lockFile_);
    return file;
}

} // namespace kelvra
