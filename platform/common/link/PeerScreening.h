#pragma once

#include "platform/common/Wakeup.h"
#include "platform/common/link/Peer.h"

#include <functional>
#include <list>
#include <thread>

namespace kelvra {

/// Takes the connections of a listening socket, on a thread of its own, and passes on those of the user or root whose
/// executable satisfies the requirement. The others are closed without a byte of theirs having been read.
///
/// A missing or foreign seal is refused at once. Executables with the right seal are read in turns, a slice each, and
/// once for all who wait with the same one, so that neither a large program nor a flood keeps another client out.
class PeerScreening final {
public:
    /// `admit` and `refuse` are called on the screening's thread, `refuse` with a peer of another user. The socket
    /// stays open for as long as this lives.
    PeerScreening(int listeningSocket, std::string requirement, uid_t user, std::function<void(Peer)> admit,
                  std::function<void(uid_t)> refuse);
    ~PeerScreening();

private:
    struct Inspection;

    void run();
    /// False once there is nothing to accept.
    [[nodiscard]] bool acceptConnection();
    void enqueue(Peer peer);
    [[nodiscard]] bool hasTooManyWaiting(pid_t pid) const;
    void shedExcess();
    void advanceOneInspection();

    const int listeningSocket_;
    const std::string requirement_;
    const uid_t user_;
    const std::function<void(Peer)> admit_;
    const std::function<void(uid_t)> refuse_;
    const Wakeup stop_;
    std::list<Inspection> inspections_;
    std::thread thread_;
};

} // namespace kelvra
