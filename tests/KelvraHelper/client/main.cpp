// A client of the helper for tests to sign, alter and kill.
//
//     test-client hold FOLDER                 takes both fans and waits; fails when it is refused, with 3 when
//                                             since it comes from another build than the helper
//     test-client flood FOLDER                connects without end, and keeps the newest connections open
//     test-client crowd FOLDER                takes as many connections as the helper admits of one process, and
//                                             keeps them
//     test-client become FOLDER PROGRAM       connects, then runs PROGRAM in its place with `command` and the socket
//     test-client command SOCKET              asks for a fan on the socket; fails when it is hung up on
//     test-client drive FOLDER PROGRAM        takes both fans, then for each byte B of its input below 100 sets the
//                                             first fan to 2000 + 10 B rpm; at "e" it runs PROGRAM in its place with
//                                             `drive-on` and the socket. Fails when it is hung up on
//     test-client drive-on SOCKET             goes on driving on the socket
//     test-client drive-later FOLDER PROGRAM  as drive, once a byte of its input has come
//     test-client knock FOLDER COUNT          connects and hangs up again, COUNT times; fails when it cannot
//     test-client fail FOLDER COUNT           sends COUNT unusable targets and COUNT hand-backs of nothing
//     test-client juggle FOLDER COUNT         takes the first fan and asks to hand it back, COUNT times
//     test-client visit FOLDER COUNT          connects, takes the first fan and hangs up, COUNT times
//     test-client turncoat FOLDER COUNT       COUNT times, a child connects and speaks as another user each time, from
//                                             60000 up; for root
//     test-client stray FOLDER COUNT PROGRAM  COUNT times, a child connects and runs PROGRAM with `command`
//     test-client namespace FOLDER COUNT      in a user namespace whose ids 1 to COUNT are 100000 up, connects as each
//                                             of them in turn, as the owner of so many subordinate ids can; for root,
//                                             who may map them
//     test-client vanish FOLDER COUNT         COUNT times, a child connects and ends at once

#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/Peer.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"

#include <fcntl.h>
#include <link.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace kelvra;

constexpr int exitForMismatch = 3;

int hold(const Path& folder) {
    const auto connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    for (const int fan : {0, 1}) {
        const LinkReply reply = connection->sendAndWait(encodeRequest(SetTargetRequest{3000, fan}), 60s);
        if (const auto* const failure = std::get_if<LinkFailure>(&reply)) {
            std::fputs(failure->message.c_str(), stderr);
            return failure->kind == LinkFailure::Kind::mismatch ? exitForMismatch : EXIT_FAILURE;
        }
    }
    return ::pause();
}

[[noreturn]] void flood(const Path& folder) {
    std::array<FileDescriptor, 800> connections;
    for (;;) {
        for (FileDescriptor& connection : connections)
            connection = connectedSocket(serviceSocketPath(folder, HelperConstants::machServiceName));
    }
}

/// Empty unless the helper let it in. What the helper said when it did not is written to standard error.
FileDescriptor greetedSocket(const Path& folder) {
    FileDescriptor socket = connectedSocket(serviceSocketPath(folder, HelperConstants::machServiceName));
    if (!socket || !isReadable(socket.get(), 60s))
        return {};
    const auto greeting = receiveFrame(socket.get());
    if (!greeting)
        return {};
    if (greeting->frame.number != Frame::greetingNumber) {
        std::fputs(greeting->frame.message.c_str(), stderr);
        return {};
    }
    return socket;
}

int crowd(const Path& folder) {
    std::array<FileDescriptor, Peer::mostPerProcess> connections;
    // A helper that is busy checking the others may turn one away for now, so it is asked again a few times.
    for (FileDescriptor& connection : connections)
        for (int attempt = 0; attempt < 20 && !connection; ++attempt) {
            if (attempt > 0)
                ::usleep(250'000);
            connection = greetedSocket(folder);
        }
    return ::pause();
}

int become(const Path& folder, const char* program) {
    const FileDescriptor socket = greetedSocket(folder);
    if (!socket)
        return EXIT_FAILURE;
    ::fcntl(socket.get(), F_SETFD, 0);
    const std::string descriptor = std::to_string(socket.get());
    ::execl(program, program, "command", descriptor.c_str(), nullptr);
    return EXIT_FAILURE;
}

/// False once it is hung up on.
bool ask(int socket, double rpm, int fan) {
    return sendFrame(socket, {1, encodeRequest(SetTargetRequest{rpm, fan})}) && isReadable(socket, 60s) &&
           receiveFrame(socket);
}

/// False once it is hung up on.
bool handBack(int socket) {
    return sendFrame(socket, {1, encodeRequest(RestoreSystemControlRequest{})}) && isReadable(socket, 60s) &&
           receiveFrame(socket);
}

int command(int socket) {
    if (!ask(socket, 3000, 0)) {
        std::fputs("hung up", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int driveOn(int socket, const char* successor) {
    for (char byte = 0; ::read(STDIN_FILENO, &byte, 1) == 1;) {
        if (byte == 'e') {
            ::fcntl(socket, F_SETFD, 0);
            const std::string descriptor = std::to_string(socket);
            ::execl(successor, successor, "drive-on", descriptor.c_str(), nullptr);
            return EXIT_FAILURE;
        }
        if (!ask(socket, 2000 + 10 * byte, 0)) {
            std::fputs("hung up", stderr);
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

/// Loads all of its own program and locks it where it can: its file may stop answering later, and what of it is
/// loaded then must be enough to go on. Only that, since a sanitizer maps far more than could be locked, and makes a
/// lock do nothing.
void loadOwnProgram() {
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            for (int index = 0; index < info->dlpi_phnum; ++index) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[index];
                if (segment.p_type != PT_LOAD)
                    continue;
                const auto* const start = reinterpret_cast<const volatile char*>(info->dlpi_addr + segment.p_vaddr);
                for (std::size_t offset = 0; offset < segment.p_memsz; offset += pageSize)
                    std::ignore = start[offset];
                ::mlock(const_cast<const char*>(start), segment.p_memsz);
            }
            // The first is the program itself.
            return 1;
        },
        nullptr);
}

int drive(const Path& folder, const char* successor) {
    loadOwnProgram();
    const FileDescriptor socket = greetedSocket(folder);
    if (!socket)
        return EXIT_FAILURE;
    if (!ask(socket.get(), 3000, 0) || !ask(socket.get(), 3000, 1)) {
        std::fputs("refused", stderr);
        return EXIT_FAILURE;
    }
    return driveOn(socket.get(), successor);
}

/// Fails once the backlog stays full, as it does while the helper is held up.
int knock(const Path& folder, int count) {
    for (int round = 0; round < count; ++round) {
        if (!connectedSocket(serviceSocketPath(folder, HelperConstants::machServiceName)))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int fail(const Path& folder, int count) {
    const FileDescriptor socket = greetedSocket(folder);
    for (int round = 0; round < count; ++round) {
        if (!ask(socket.get(), NAN, 0) || !handBack(socket.get()))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int juggle(const Path& folder, int count) {
    const FileDescriptor socket = greetedSocket(folder);
    for (int round = 0; round < count; ++round) {
        if (!ask(socket.get(), 3000, 0) || !handBack(socket.get()))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int visit(const Path& folder, int count) {
    for (int round = 0; round < count; ++round) {
        const FileDescriptor socket = greetedSocket(folder);
        if (!ask(socket.get(), 3000, 0))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

/// Runs the child to its end.
template <class Child>
void inChildren(int count, Child child) {
    for (int round = 0; round < count; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(child());
        ::waitpid(pid, nullptr, 0);
    }
}

void turncoat(const Path& folder, int count) {
    for (int round = 0; round < count; ++round) {
        inChildren(1, [&] {
            const FileDescriptor socket = greetedSocket(folder);
            const uid_t user = 60000 + round;
            return socket && ::setresuid(user, user, user) == 0 && !ask(socket.get(), 3000, 0) ? EXIT_SUCCESS
                                                                                               : EXIT_FAILURE;
        });
    }
}

/// Connects as each user of a namespace of its own: the effective user names the client, while the file-system user,
/// kept as the socket's owner, lets it connect. A child in the namespace of the test maps its users, since only a
/// process outside may, and the namespace is made in this process, which has no other thread.
int connectAsMany(const Path& folder, uid_t count) {
    std::array<int, 2> unshared{};
    std::array<int, 2> mapped{};
    if (::pipe(unshared.data()) != 0 || ::pipe(mapped.data()) != 0)
        return EXIT_FAILURE;
    const pid_t client = ::getpid();
    char byte = 0;
    const pid_t mapper = ::fork();
    if (mapper == 0) {
        ::close(unshared[1]);
        if (::read(unshared[0], &byte, 1) != 1)
            ::_exit(EXIT_FAILURE);
        // The kernel takes a map only in one write.
        const std::string map = "0 0 1\n1 100000 " + std::to_string(count) + "\n";
        const FileDescriptor users(
            ::open(("/proc/" + std::to_string(client) + "/uid_map").c_str(), O_WRONLY | O_CLOEXEC));
        ::_exit(::write(users.get(), map.data(), map.size()) == std::ssize(map) && ::write(mapped[1], &byte, 1) == 1
                    ? EXIT_SUCCESS
                    : EXIT_FAILURE);
    }
    ::close(mapped[1]);
    if (mapper < 0 || ::unshare(CLONE_NEWUSER) != 0 || ::write(unshared[1], &byte, 1) != 1 ||
        ::read(mapped[0], &byte, 1) != 1)
        return EXIT_FAILURE;
    ::waitpid(mapper, nullptr, 0);
    for (uid_t user = 1; user <= count; ++user) {
        if (::seteuid(0) != 0 || ::setresuid(-1, user, -1) != 0)
            return EXIT_FAILURE;
        ::setfsuid(0);
        if (!connectedSocket(serviceSocketPath(folder, HelperConstants::machServiceName)))
            return EXIT_FAILURE;
    }
    // As itself again, so that a leak checker at its exit may inspect it.
    return ::seteuid(0) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc < 3)
        std::abort();
    const std::string_view mode = argv[1];
    if (mode == "flood")
        flood(argv[2]);
    if (mode == "crowd")
        return crowd(argv[2]);
    if (mode == "become" && argc == 4)
        return become(argv[2], argv[3]);
    if (mode == "command")
        return command(std::stoi(argv[2]));
    if (mode == "drive" && argc == 4)
        return drive(argv[2], argv[3]);
    if (mode == "drive-later" && argc == 4) {
        loadOwnProgram();
        char cue = 0;
        return ::read(STDIN_FILENO, &cue, 1) == 1 ? drive(argv[2], argv[3]) : EXIT_FAILURE;
    }
    if (mode == "knock" && argc == 4)
        return knock(argv[2], std::stoi(argv[3]));
    if (mode == "fail" && argc == 4)
        return fail(argv[2], std::stoi(argv[3]));
    if (mode == "juggle" && argc == 4)
        return juggle(argv[2], std::stoi(argv[3]));
    if (mode == "visit" && argc == 4)
        return visit(argv[2], std::stoi(argv[3]));
    if (mode == "turncoat" && argc == 4)
        turncoat(argv[2], std::stoi(argv[3]));
    if (mode == "stray" && argc == 5)
        inChildren(std::stoi(argv[3]), [&] { return become(argv[2], argv[4]); });
    if (mode == "namespace" && argc == 4)
        return connectAsMany(argv[2], static_cast<uid_t>(std::stoul(argv[3])));
    if (mode == "vanish" && argc == 4) {
        inChildren(std::stoi(argv[3]), [&] {
            // Its end closes the socket, not the other way round.
            const FileDescriptor socket = connectedSocket(serviceSocketPath(argv[2], HelperConstants::machServiceName));
            ::_exit(socket ? EXIT_SUCCESS : EXIT_FAILURE);
            return EXIT_FAILURE;
        });
    }
    if (mode == "turncoat" || mode == "stray" || mode == "vanish")
        return EXIT_SUCCESS;
    if (mode == "drive-on")
        return driveOn(std::stoi(argv[2]), "");
    return hold(argv[2]);
}
