// A client of the helper for tests to sign, alter and kill.
//
//     test-client hold FOLDER     takes both fans and waits; fails when it is refused
//     test-client flood FOLDER    connects without end, and keeps the newest connections open

#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"

#include <sys/prctl.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace kelvra;

int hold(const Path& folder) {
    const auto connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    for (const int fan : {0, 1}) {
        const LinkReply reply = connection->sendAndWait(encodeRequest(SetTargetRequest{3000, fan}), 60s);
        if (const auto* const failure = std::get_if<LinkFailure>(&reply)) {
            std::fputs(failure->message.c_str(), stderr);
            return EXIT_FAILURE;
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

} // namespace

int main(int argc, char** argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 3)
        std::abort();
    if (std::string_view(argv[1]) == "flood")
        flood(argv[2]);
    return hold(argv[2]);
}
