/*
 * Sends numbered requests to a service over a socket and hands a reply to the handler kept under
 * its number. One thread dials once a request is queued, waits for the greeting, then reads
 * replies until the connection ends; after an interruption it waits for a new request and dials
 * again, while a failure to connect ends it for good. Callers of send() write to the socket
 * themselves once it is up, so the queue, the open requests and the socket number are shared under
 * the mutex, which is released before a handler runs.
 */
#include "platform/common/link/SocketConnection.h"

#include "platform/common/Polling.h"
#include "platform/common/link/ProgramCheck.h"
#include "platform/common/link/Sockets.h"

#include <array>
#include <future>

namespace kelvra {

namespace {

/// Requests pile up for as long as a service hangs.
constexpr std::size_t mostOpenRequests = 4096;
/// Few enough that their replies always fit into the socket: the listener drops a client for which they do not.
constexpr std::size_t mostRequestsUnderWay = 64;
constexpr Seconds longestServiceStart = 15s;
constexpr Seconds redialDelay = 10ms;
/// A service that is just ending hangs up like one that refuses the client, but its successor will not.
constexpr int mostHangUps = 3;

/// A daemon of another build may word its refusals otherwise, and then the builds differ.
LinkFailure::Kind refusalKindOf(std::string_view message) {
    // The foreign seal is left out since its sentence itself says that the builds differ, so it
    // ends as a mismatch like any unknown wording.
    for (const auto flaw :
         {ProgramFlaw::unreadable, ProgramFlaw::unsealed, ProgramFlaw::altered, ProgramFlaw::unanswered}) {
        if (message == explanation(flaw))
            return LinkFailure::Kind::refusal;
    }
    return LinkFailure::Kind::mismatch;
}

} // namespace

SocketConnection::SocketConnection(Path socketPath, std::function<bool()> startService,
                                   std::function<void(ConnectionLoss)> onLoss)
    : socketPath_(std::move(socketPath)), startService_(std::move(startService)), onLoss_(std::move(onLoss)),
      thread_([this] { run(); }) {}

// The flag is set before the wakeup, so that the woken thread sees it. Requests still queued as
// the thread leaves awaitRequest() are failed only here, after the join.
SocketConnection::~SocketConnection() {
    isClosing_ = true;
    wakeup_.raise();
    thread_.join();
    failOpenRequests(ConnectionLoss::invalidated);
}

void SocketConnection::send(LinkMessage request, std::function<void(LinkReply)> handler) {
    std::unique_lock lock(mutex_);
    if (isInvalid_ || openRequests_.size() == mostOpenRequests) {
        const LinkFailure failure = failureFor(ConnectionLoss::invalidated);
        // Released first, so that the handler, which runs here on the caller's thread, may call
        // send() again.
        lock.unlock();
        handler(failure);
        return;
    }
    openRequests_.emplace(++lastNumber_, std::move(handler));
    unsent_.push_back({lastNumber_, std::move(request)});
    if (socket_)
        flush();
    else
        wakeup_.raise();
}

LinkReply SocketConnection::sendAndWait(LinkMessage request, Seconds timeout) {
    // Shared with the handler, since a reply may come after the timeout, when this call has
    // returned.
    const auto promise = std::make_shared<std::promise<LinkReply>>();
    auto reply = promise->get_future();
    send(std::move(request), [promise](LinkReply answer) { promise->set_value(std::move(answer)); });
    if (reply.wait_for(timeout) == std::future_status::timeout)
        return LinkFailure{"The helper did not reply in time"};
    return reply.get();
}

void SocketConnection::run() {
    auto loss = ConnectionLoss::interrupted;
    while (loss == ConnectionLoss::interrupted && awaitRequest()) {
        const FileDescriptor socket = establish();
        if (socket)
            exchange(socket.get());
        loss = socket && !isClosing_ ? ConnectionLoss::interrupted : ConnectionLoss::invalidated;
        failOpenRequests(loss);
        if (!isClosing_)
            onLoss_(loss);
    }
}

bool SocketConnection::awaitRequest() {
    const auto isIdle = [this] {
        const std::scoped_lock lock(mutex_);
        return unsent_.empty();
    };
    while (!isClosing_ && isIdle())
        awaitWakeup();
    return !isClosing_;
}

FileDescriptor SocketConnection::establish() {
    const auto deadline = std::chrono::steady_clock::now() + longestServiceStart;
    int hangUps = 0;
    while (!isClosing_ && hangUps < mostHangUps && std::chrono::steady_clock::now() < deadline) {
        if (FileDescriptor socket = connectedSocket(socketPath_)) {
            const auto greeting = awaitFrame(socket.get());
            // A hang-up without a frame gets the greeting's number here, so it passes by the
            // refusal branch and is counted below.
            const std::uint64_t number = greeting ? greeting->frame.number : Frame::greetingNumber;
            if (number == Frame::refusalNumber || number == Frame::busyNumber) {
                const std::scoped_lock lock(mutex_);
                refusal_ = LinkFailure{greeting->frame.message, number == Frame::busyNumber
                                                                    ? LinkFailure::Kind::busy
                                                                    : refusalKindOf(greeting->frame.message)};
                break;
            }
            if (greeting)
                return socket;
            ++hangUps;
        } else if (errno != EAGAIN && errno != EINTR && !startService_()) {
            break;
        }
        awaitWakeup(redialDelay);
    }
    return {};
}

void SocketConnection::exchange(int socket) {
    {
        const std::scoped_lock lock(mutex_);
        // Set and flushed under one lock, so that requests queued while dialling go out before
        // newer ones.
        socket_ = socket;
        flush();
    }
    while (auto received = awaitFrame(socket))
        deliver(std::move(received->frame));
}

std::optional<ReceivedFrame> SocketConnection::awaitFrame(int socket) {
    while (!isClosing_) {
        std::array<pollfd, 2> watched{{{socket, POLLIN, 0}, {wakeup_.descriptor(), POLLIN, 0}}};
        awaitEvents(watched);
        if (watched[0].revents != 0)
            return receiveFrame(socket);
        wakeup_.clear();
    }
    return std::nullopt;
}

void SocketConnection::awaitWakeup(std::optional<Seconds> timeout) {
    pollfd watched{wakeup_.descriptor(), POLLIN, 0};
    awaitEvents({&watched, 1}, timeout);
    wakeup_.clear();
}

void SocketConnection::deliver(Frame reply) {
    std::unique_lock lock(mutex_);
    const auto request = openRequests_.extract(reply.number);
    // The extracted request has freed a place, so a waiting one can go out before the handler
    // runs, however long that takes.
    flush();
    lock.unlock();
    if (request)
        request.mapped()(std::move(reply.message));
}

void SocketConnection::flush() {
    // Open requests include the unsent ones, so the difference is what is under way: with 70 open
    // and 6 unsent it is 64, and sending stops until a reply makes it 63. A frame that the socket
    // does not take stays in front for the next flush.
    while (!unsent_.empty() && openRequests_.size() < unsent_.size() + mostRequestsUnderWay &&
           sendFrame(*socket_, unsent_.front()))
        unsent_.pop_front();
}

LinkFailure SocketConnection::failureFor(ConnectionLoss loss) const {
    if (loss == ConnectionLoss::invalidated && refusal_)
        return *refusal_;
    return {loss == ConnectionLoss::interrupted ? "The connection to the helper was interrupted"
                                                : "The helper could not be reached"};
}

void SocketConnection::failOpenRequests(ConnectionLoss loss) {
    std::unique_lock lock(mutex_);
    // Cleared under the lock while run() still holds the descriptor open, so that no send() writes
    // to a number that has been closed.
    socket_.reset();
    isInvalid_ = loss == ConnectionLoss::invalidated;
    unsent_.clear();
    const auto requests = std::exchange(openRequests_, {});
    const LinkFailure failure = failureFor(loss);
    lock.unlock();
    for (const auto& [number, handler] : requests)
        handler(failure);
}

} // namespace kelvra
