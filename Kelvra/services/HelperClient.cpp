/*
 * Pairs each asynchronous request with its handler through a call number: `call` files the handler
 * and a time-out under it, and whichever outcome reaches `finish` first takes the entry out.
 * Replies and connection losses cross to the main queue through `onMainThread`, guarded by the
 * lifetime. Connections are numbered as well, so that `handleConnectionLoss` can tell a late
 * report from a current one.
 */
#include "Kelvra/services/HelperClient.h"

#include "Kelvra/services/Translation.h"
#include "helper-protocol/HelperConstants.h"

namespace kelvra {

HelperClient::HelperClient(ServiceConnector& connector, Queue& mainQueue, std::function<void()> onLoss)
    : connector_(connector), mainQueue_(mainQueue), onLoss_(std::move(onLoss)) {}

template <class Work>
auto HelperClient::onMainThread(Work work) const {
    return [&queue = mainQueue_, guarded = lifetime_.guarding(std::move(work))](auto argument) {
        // Each invocation posts a copy of the work, so a handler may be called more than once.
        queue.post([work = guarded, argument = std::move(argument)]() mutable { work(std::move(argument)); });
    };
}

void HelperClient::call(const HelperRequest& request, Handler handler) {
    const std::uint64_t call = ++callsMade_;
    const auto timeOut = [this, call] {
        finish(call, LinkFailure{localized("The fan control helper didn't respond in time").toStdString()});
    };
    openCalls_.emplace(call, OpenCall{std::move(handler), mainQueue_.postAfter(callTimeout, timeOut)});
    activeConnection().send(encodeRequest(request),
                            onMainThread([this, call](LinkReply reply) { finish(call, std::move(reply)); }));
}

void HelperClient::callAndWait(const HelperRequest& request, Seconds timeout) {
    activeConnection().sendAndWait(encodeRequest(request), timeout);
}

void HelperClient::disconnect() {
    connection_.reset();
}

ServiceConnection& HelperClient::activeConnection() {
    if (!connection_) {
        const auto onLoss = [this, connection = ++connectionsMade_](ConnectionLoss loss) {
            handleConnectionLoss(connection, loss);
        };
        connection_ = connector_.connect(HelperConstants::machServiceName, onMainThread(onLoss));
    }
    return *connection_;
}

void HelperClient::finish(std::uint64_t call, LinkReply reply) {
    // Taking the entry out before its handler runs leaves nothing for a late reply or time-out to
    // find.
    if (const auto open = openCalls_.extract(call))
        open.mapped().handler(std::move(reply));
}

void HelperClient::handleConnectionLoss(std::uint64_t connection, ConnectionLoss loss) {
    // The news may have been on its way while that connection was dropped, and says nothing about its successor.
    if (!connection_ || connection != connectionsMade_)
        return;
    // An interrupted connection is kept for the next request, while an invalidated one has to be
    // replaced.
    if (loss == ConnectionLoss::invalidated)
        disconnect();
    onLoss_();
}

} // namespace kelvra
