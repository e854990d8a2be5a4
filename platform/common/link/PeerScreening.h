#pragma once

#include "platform/common/Wakeup.h"
#include "platform/common/link/Errands.h"
#include "platform/common/link/Peer.h"
#include "platform/common/link/ProgramCheck.h"

#include <functional>
#include <list>
#include <thread>

namespace kelvra {

/// Takes the connections of a listening socket, on a thread of its own, and passes on those of the user or root whose
/// executable satisfies the requirement. The others are closed without a byte of theirs having been read, and those of
/// the user or root are told why first.
///
/// Each executable is read in a process that nobody waits for (see Errands.h), and not again while it is as it was
/// found, so that neither a large program, a file that never answers nor a flood keeps another client out. One that
/// takes longer than `longestProgramCheck` is refused for it. One whose details change while it is read is let in as
/// read, and read again before the first request; one written to meanwhile is read again first. A connection for which
/// there is no room is told so.
class PeerScreening final {
public:
    /// `admit` and `refuse` are called on the screening's thread, `refuse` for each client turned away for who it is
    /// or what it runs, or for lack of room. The socket stays open for as long as this lives.
    PeerScreening(int listeningSocket, std::string requirement, uid_t user, std::function<void(Peer)> admit,
                  std::function<void(const ClientRefusal&)> refuse);
    ~PeerScreening();

private:
    struct Admission {
        Peer peer;
        std::uint64_t errand = 0;
        CheckDeadline deadline;
    };

    void run();
    /// False once there is nothing to accept.
    [[nodiscard]] bool acceptConnection();
    void startAdmission(Peer peer);
    void finishAdmission(std::uint64_t errand, ProgramScreening screening);
    void refuseOverdue();
    /// Tells the peer why, and closes its connection.
    void refuse(Peer peer, ProgramFlaw flaw, std::string_view detail = {}) const;
    void turnAwayForLackOfRoom(const Peer& peer, std::string_view reason) const;
    [[nodiscard]] bool hasTooManyWaiting(pid_t pid) const;
    [[nodiscard]] std::optional<Seconds> timeUntilNextDeadline() const;

    const int listeningSocket_;
    const uid_t user_;
    const std::function<void(Peer)> admit_;
    const std::function<void(const ClientRefusal&)> refuse_;
    const Wakeup stop_;
    Errands errands_;
    /// The files most lately found sealed, newest last.
    std::vector<FileIdentity> foundLately_;
    std::list<Admission> admissions_;
    std::thread thread_;
};

} // namespace kelvra
