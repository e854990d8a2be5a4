#include "platform/common/link/PeerScreening.h"

#include "platform/common/Polling.h"
#include "platform/common/link/ProgramCheck.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kelvra {

namespace {

/// Keeps a flood well below the usual limit of 1024 descriptors.
constexpr std::size_t mostWaitingPeers = 128;
constexpr Seconds pauseWhenOutOfDescriptors = 100ms;
/// Then the inspections go on by a slice.
constexpr int mostAcceptedInARow = 64;

} // namespace

struct PeerScreening::Inspection {
    std::unique_ptr<ProgramCheck> check;
    std::vector<Peer> peers;

    [[nodiscard]] const FileIdentity& fileIdentity() const { return check->fileIdentity(); }
};

PeerScreening::PeerScreening(int listeningSocket, std::string requirement, uid_t user, std::function<void(Peer)> admit,
                             std::function<void(uid_t)> refuse)
    : listeningSocket_(listeningSocket), requirement_(std::move(requirement)), user_(user), admit_(std::move(admit)),
      refuse_(std::move(refuse)) {
    ::fcntl(listeningSocket_, F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

PeerScreening::~PeerScreening() {
    stop_.raise();
    thread_.join();
}

void PeerScreening::run() {
    for (;;) {
        std::array<pollfd, 2> watched{{{stop_.descriptor(), POLLIN, 0}, {listeningSocket_, POLLIN, 0}}};
        awaitEvents(watched, inspections_.empty() ? std::nullopt : std::optional<Seconds>(0s));
        if (watched[0].revents != 0)
            return;
        // A refusal costs little, so the backlog is emptied at each turn, and a flood of them leaves room for the app.
        for (int accepted = 0; watched[1].revents != 0 && accepted < mostAcceptedInARow && acceptConnection();)
            ++accepted;
        if (!inspections_.empty())
            advanceOneInspection();
    }
}

bool PeerScreening::acceptConnection() {
    FileDescriptor socket(::accept4(listeningSocket_, nullptr, nullptr, SOCK_CLOEXEC));
    if (!socket) {
        if (errno != EAGAIN)
            std::ignore = isReadable(stop_.descriptor(), pauseWhenOutOfDescriptors);
        return false;
    }
    auto peer = Peer::identify(std::move(socket));
    if (!peer)
        return true;
    // A copy of the signed app, run by another account, would carry the same seal.
    if (peer->user != user_ && peer->user != 0) {
        refuse_(peer->user);
        return true;
    }
    if (peer->isWaiting() && !hasTooManyWaiting(peer->pid))
        enqueue(std::move(*peer));
    return true;
}

void PeerScreening::enqueue(Peer peer) {
    FileDescriptor executable = peer.openExecutable();
    const auto fileIdentity = FileIdentity::of(executable.get());
    if (!fileIdentity)
        return;
    auto inspection = std::ranges::find(inspections_, *fileIdentity, &Inspection::fileIdentity);
    if (inspection == inspections_.end()) {
        auto check = ProgramCheck::start(std::move(executable), requirement_);
        if (!check)
            return;
        inspection = inspections_.insert(inspections_.end(), {std::move(check), {}});
    }
    inspection->peers.push_back(std::move(peer));
    shedExcess();
}

bool PeerScreening::hasTooManyWaiting(pid_t pid) const {
    std::ptrdiff_t waiting = 0;
    for (const Inspection& inspection : inspections_)
        waiting += std::ranges::count(inspection.peers, pid, &Peer::pid);
    return waiting >= Peer::mostPerProcess;
}

void PeerScreening::shedExcess() {
    const auto peerCount = [](const Inspection& inspection) { return inspection.peers.size(); };
    std::size_t waiting = 0;
    for (const Inspection& inspection : inspections_)
        waiting += peerCount(inspection);
    if (waiting <= mostWaitingPeers)
        return;
    const auto busiest = std::ranges::max_element(inspections_, {}, peerCount);
    busiest->peers.pop_back();
    if (busiest->peers.empty())
        inspections_.erase(busiest);
}

void PeerScreening::advanceOneInspection() {
    Inspection& inspection = inspections_.front();
    const CodeCheck::Verdict verdict = inspection.check->advance();
    if (verdict == CodeCheck::Verdict::undecided) {
        inspections_.splice(inspections_.end(), inspections_, inspections_.begin());
        return;
    }
    for (Peer& peer : inspection.peers) {
        // A process can swap its program and keep its socket. So it must still run the file that was read, and must
        // not have sent anything, which an earlier program could have done.
        if (verdict == CodeCheck::Verdict::intact && inspection.check->isUnchanged() &&
            peer.currentFileIdentity() == inspection.fileIdentity() && peer.isWaiting()) {
            peer.fileIdentity = inspection.fileIdentity();
            admit_(std::move(peer));
        }
    }
    inspections_.pop_front();
}

} // namespace kelvra
