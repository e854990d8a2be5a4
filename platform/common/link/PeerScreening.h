#pragma once

#include "platform/common/Wakeup.h"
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
/// A file that cannot be read, or a missing or foreign seal, is refused at once. Executables with the right seal are
/// read in turns, a slice each, and once for all who wait with the same one, so that neither a large program nor a
/// flood keeps another client out. One whose details change while it is read is let in as read, and read again before
/// the first request; one written to meanwhile is read again first.
class PeerScreening final {
public:
    /// `admit` and `refuse` are called on the screening's thread, `refuse` for each client turned away for who it is
    /// or what it runs. The socket stays open for as long as this lives.
    PeerScreening(int listeningSocket, std::string requirement, uid_t user, std::function<void(Peer)> admit,
                  std::function<void(const ClientRefusal&)> refuse);
    ~PeerScreening();

private:
    struct Inspection;

    void run();
    /// False once there is nothing to accept.
    [[nodiscard]] bool acceptConnection();
    void enqueue(Peer peer);
    /// Tells the peer why, and closes its connection.
    void refuse(Peer peer, ProgramFlaw flaw, std::string_view detail = {}) const;
    [[nodiscard]] bool hasTooManyWaiting(pid_t pid) const;
    void shedExcess();
    void advanceOneInspection();

    const int listeningSocket_;
    const std::string requirement_;
    const uid_t user_;
    const std::function<void(Peer)> admit_;
    const std::function<void(const ClientRefusal&)> refuse_;
    const Wakeup stop_;
    std::list<Inspection> inspections_;
    std::thread thread_;
};

} // namespace kelvra
