#include "platform/common/link/PeerScreening.h"

#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>

namespace kelvra {

namespace {

/// Keeps a flood well below the usual limit of 1024 descriptors.
constexpr std::size_t mostWaitingPeers = 128;
/// Room for as many checks again that never end, as on a file system that stopped answering.
constexpr std::size_t mostChecks = 2 * mostWaitingPeers;
constexpr Seconds pauseWhenOutOfDescriptors = 100ms;
/// Then the checks that have finished are taken in.
constexpr int mostAcceptedInARow = 64;

} // namespace

PeerScreening::PeerScreening(int listeningSocket, std::string requirement, uid_t user, std::function<void(Peer)> admit,
                             std::function<void(const ClientRefusal&)> refuse)
    : listeningSocket_(listeningSocket), user_(user), admit_(std::move(admit)), refuse_(std::move(refuse)),
      errands_(std::move(requirement), mostChecks) {
    ::fcntl(listeningSocket_, F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

PeerScreening::~PeerScreening() {
    stop_.raise();
    thread_.join();
}

void PeerScreening::run() {
    for (;;) {
        std::array<pollfd, 3> watched{
            {{stop_.descriptor(), POLLIN, 0}, {listeningSocket_, POLLIN, 0}, {errands_.descriptor(), POLLIN, 0}}};
        awaitEvents(watched, timeUntilNextDeadline());
        if (watched[0].revents != 0)
            return;
        if (watched[2].revents != 0) {
            for (auto& [errand, screening] : errands_.collect())
                finishAdmission(errand, std::move(screening));
        }
        refuseOverdue();
        // A refusal costs little, so the backlog is emptied at each turn, and a flood of them leaves room for the app.
        for (int accepted = 0; watched[1].revents != 0 && accepted < mostAcceptedInARow && acceptConnection();)
            ++accepted;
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
    // One that has sent something may have done so before it ran what would be read.
    if (!peer->isWaiting()) {
        if (peer->hasEnded())
            refuse_(departureOf(peer->pid, peer->user));
        return true;
    }
    if (hasTooManyWaiting(peer->pid))
        turnAwayForLackOfRoom(*peer, fmt::format("has {} connections of that process to check", Peer::mostPerProcess));
    else if (admissions_.size() >= mostWaitingPeers)
        turnAwayForLackOfRoom(*peer, fmt::format("has {} connections to check", mostWaitingPeers));
    else
        startAdmission(std::move(*peer));
    return true;
}

void PeerScreening::startAdmission(Peer peer) {
    const CheckDeadline deadline = std::chrono::steady_clock::now() + longestProgramCheck;
    Errand errand{.kind = Errand::Kind::screen, .process = peer.pid, .deadline = deadline};
    errand.foundLatelyCount = static_cast<std::uint8_t>(foundLately_.size());
    std::ranges::copy(foundLately_, errand.foundLately.begin());
    const auto number = errands_.start(errand);
    if (!number) {
        turnAwayForLackOfRoom(peer, fmt::format("has {} files under check", mostChecks));
        return;
    }
    admissions_.push_back({std::move(peer), *number, deadline});
}

void PeerScreening::finishAdmission(std::uint64_t errand, ProgramScreening screening) {
    const auto admission = std::ranges::find(admissions_, errand, &Admission::errand);
    if (admission == admissions_.end())
        return;
    Peer peer = std::move(admission->peer);
    admissions_.erase(admission);
    if (const auto* const failure = std::get_if<ProgramFailure>(&screening)) {
        if (failure->isGone || peer.hasEnded())
            refuse_(departureOf(peer.pid, peer.user));
        else
            refuse(std::move(peer), failure->flaw, failure->detail);
        return;
    }
    // It must not have sent anything, which an earlier program could have done.
    if (!peer.isWaiting())
        return;
    if (const auto* const checked = std::get_if<FileIdentity>(&screening)) {
        std::erase_if(foundLately_, [&](const auto& found) { return found.isSameFile(*checked); });
        if (foundLately_.size() == Errand::mostFoundLately)
            foundLately_.erase(foundLately_.begin());
        foundLately_.push_back(*checked);
        peer.fileIdentity = *checked;
        admit_(std::move(peer));
    } else {
        startAdmission(std::move(peer));
    }
}

void PeerScreening::refuseOverdue() {
    const auto now = std::chrono::steady_clock::now();
    for (auto admission = admissions_.begin(); admission != admissions_.end();) {
        if (admission->deadline > now) {
            ++admission;
            continue;
        }
        errands_.abandon(admission->errand);
        refuse(std::move(admission->peer), ProgramFlaw::unanswered);
        admission = admissions_.erase(admission);
    }
}

void PeerScreening::refuse(Peer peer, ProgramFlaw flaw, std::string_view detail) const {
    std::ignore = sendFrame(peer.socket.get(), {Frame::refusalNumber, std::string(explanation(flaw))});
    refuse_(refusalFor(flaw, peer.pid, peer.user, detail));
}

void PeerScreening::turnAwayForLackOfRoom(const Peer& peer, std::string_view reason) const {
    std::ignore = sendFrame(peer.socket.get(), {Frame::busyNumber, std::string(busyExplanation)});
    refuse_(busyRefusal(peer.pid, peer.user, reason));
}

bool PeerScreening::hasTooManyWaiting(pid_t pid) const {
    const auto pidOf = [](const Admission& admission) { return admission.peer.pid; };
    return std::ranges::count(admissions_, pid, pidOf) >= Peer::mostPerProcess;
}

std::optional<Seconds> PeerScreening::timeUntilNextDeadline() const {
    if (admissions_.empty())
        return std::nullopt;
    const auto next = std::ranges::min_element(admissions_, {}, &Admission::deadline)->deadline;
    // A little after it, so that a wait rounded to milliseconds does not wake just before it, again and again.
    return std::max<Seconds>(next - std::chrono::steady_clock::now(), 0s) + 2ms;
}

} // namespace kelvra
