#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/ChildProcess.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"
#include "platform/linux/SetupTexts.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

// This helper sees the real machine. It is asked only for its version, and killed rather than told to stop, so it never
// touches the fans.
TEST(HostHelper, ServesTheSignedAppOnTheSocketThatSystemdHandsOver) {
    const std::string service = HelperConstants::machServiceName;
    EXPECT_THAT(SetupTexts::socketUnit,
                testing::HasSubstr("ListenSequentialPacket=" + serviceSocketPath("/run", service).string() + "\n"));

    const TemporaryFolder run;
    const Path socket = serviceSocketPath(run.path(), service);
    const ChildProcess helper(
        {"systemd-socket-activate", "--seqpacket", "--listen", socket, buildFolder() / "host/Kelvra.app/KelvraHelper"});
    ASSERT_TRUE(eventually([&] { return bool(connectedSocket(socket)); }));

    const auto connection = SocketConnector(run.path()).connect(service, [](ConnectionLoss) {});
    const LinkReply reply = connection->sendAndWait(encodeRequest(ProtocolVersionRequest()), 60s);
    ASSERT_TRUE(std::holds_alternative<LinkMessage>(reply)) << std::get<LinkFailure>(reply).message;
    EXPECT_EQ(std::get<LinkMessage>(reply), HelperConstants::protocolVersion);
}

} // namespace
} // namespace kelvra
