/*
 * Wraps the client of a controller connection so that each call can be refused, or noted, on its
 * way. Tests set the public fields at any time, and connections that are already open follow them,
 * because each client refers back to its tap. The tap must therefore outlive the clients it hands
 * out.
 */
#include "tests/promise/SMCTap.h"

#include "smc/SMCCallRecord.h"
#include "smc/SMCKey.h"

#include <bit>

namespace kelvra {

namespace {

constexpr SMCKey speedKeys[SMCTap::fanCount] = {"F0Ac", "F1Ac"};
constexpr SMCKey targetKeys[SMCTap::fanCount] = {"F0Tg", "F1Tg"};

} // namespace

class SMCTap::Client final : public SMCUserClient {
public:
    Client(SMCTap& tap, std::unique_ptr<SMCUserClient> line) : tap_(tap), line_(std::move(line)) {}

    DriverReturn call(std::uint32_t selector, const SMCRecordBytes& input, SMCRecordBytes& output) override {
        const auto request = std::bit_cast<SMCCallRecord>(input);
        const bool isWrite = request.command == SMCCommand::writeKey;
        for (std::size_t fan = 0; fan < fanCount; ++fan)
            if (request.key == speedKeys[fan].code && tap_.isUnreadable[fan])
                return driverError;
        // An empty budget means no limit. With 2 left, two writes pass and the third fails, while
        // reads go on.
        if (isWrite && tap_.writesLeft) {
            if (*tap_.writesLeft == 0)
                return driverError;
            --*tap_.writesLeft;
        }

        const DriverReturn status = line_->call(selector, input, output);
        // The driver and the controller must both report success, so a refused target write does
        // not count as a command.
        if (isWrite && status == driverSuccess && std::bit_cast<SMCCallRecord>(output).result == SMCCallRecord::success)
            for (std::size_t fan = 0; fan < fanCount; ++fan)
                if (request.key == targetKeys[fan].code)
                    tap_.lastCommand[fan] = tap_.clock_.uptime();
        return status;
    }

private:
    SMCTap& tap_;
    std::unique_ptr<SMCUserClient> line_;
};

SMCService::Opening SMCTap::open() {
    Opening opening = smc_.open();
    if (opening.client)
        opening.client = std::make_unique<Client>(*this, std::move(opening.client));
    return opening;
}

} // namespace kelvra
