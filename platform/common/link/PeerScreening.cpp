#include "platform/common/link/PeerScreening.h"

#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <system_error>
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
                             std::function<void(const ClientRefusal&)> refuse)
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
        refuse_(
            {.kind = "of another user",
             .user = peer->user,
             .description = fmt::format("a process of user {}, who is neither user {} nor root", peer->user, user_)});
        return true;
    }
    if (peer->isWaiting() && !hasTooManyWaiting(peer->pid))
        enqueue(std::move(*peer));
    return true;
}

void PeerScreening::enqueue(Peer peer) {
    FileDescriptor executable = peer.openExecutable();
    const std::string openError = executable ? "" : std::error_code(errno, std::system_category()).message();
    const auto fileIdentity = FileIdentity::of(executable.get());
    if (!fileIdentity) {
        // One that has ended since it connected needs no word.
        if (!peer.hasEnded())
            refuse(std::move(peer), ProgramFlaw::unreadable, openError);
        return;
    }
    auto inspection = std::ranges::find_if(inspections_, [&](const Inspection& inspection) {
        return fileIdentity->isUntouchedSince(inspection.fileIdentity());
    });
    if (inspection == inspections_.end()) {
        auto started = ProgramCheck::start(std::move(executable), requirement_);
        if (const auto* const flaw = std::get_if<ProgramFlaw>(&started)) {
            refuse(std::move(peer), *flaw);
            return;
        }
        inspection = inspections_.insert(inspections_.end(), {std::get<0>(std::move(started)), {}});
    }
    inspection->peers.push_back(std::move(peer));
    shedExcess();
}

void PeerScreening::refuse(Peer peer, ProgramFlaw flaw, std::string_view detail) const {
    std::ignore = sendFrame(peer.socket.get(), {Frame::refusalNumber, std::string(explanation(flaw))});
    refuse_(refusalFor(flaw, peer.pid, peer.user, detail));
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
    const FileIdentity checked = inspection.fileIdentity();
    std::vector<Peer> peers = std::move(inspection.peers);
    inspections_.pop_front();
    for (Peer& peer : peers) {
        // It must not have sent anything, which an earlier program could have done.
        if (!peer.isWaiting())
            continue;
        if (verdict == CodeCheck::Verdict::altered) {
            refuse(std::move(peer), ProgramFlaw::altered);
            continue;
        }
        // A process can swap its program and keep its socket, and a file that was written to while it was read may be
        // neither what it was nor what it is; in either case, what it runs now is read. A chmod meanwhile, as a package
        // manager makes several of in a second, leaves the content as it was read.
        const auto current = peer.currentFileIdentity();
        if (current && current->isUnwrittenSince(checked)) {
            peer.fileIdentity = checked;
            admit_(std::move(peer));
        } else {
            enqueue(std::move(peer));
        }
    }
}

} // namespace kelvra
