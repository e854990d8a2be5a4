#pragma once

#include "platform/common/link/ProgramCheck.h"
#include "support/FileDescriptor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kelvra {

/// A look at a client's file, to be run by `Errands`.
struct Errand {
    enum class Kind : std::uint8_t { screen, recheck };

    static constexpr std::size_t mostFoundLately = 8;

    Kind kind = Kind::screen;
    pid_t process = 0;
    /// For a re-check: the file as it was last found.
    FileIdentity known;
    /// For a screening: the files most lately found sealed.
    std::array<FileIdentity, mostFoundLately> foundLately{};
    std::uint8_t foundLatelyCount = 0;
    CheckDeadline deadline;
};

/// Runs looks at clients' files, each in a process that nobody waits for: a file system may never answer, and then
/// even a killed thread stays in the kernel and would keep the helper from ending. The processes have no other thread
/// and hold no descriptor of the helper's; each runs one errand at a time, and is used again while its errands end in
/// time. What each found comes back to the thread that owns this, which alone calls.
class Errands final {
public:
    /// `most` bounds the processes, counting those whose errand was abandoned but has not ended.
    Errands(std::string requirement, std::size_t most);
    /// The processes end once their errands do.
    ~Errands();

    Errands(const Errands&) = delete;
    Errands& operator=(const Errands&) = delete;

    /// Its number, or none while as many are under way as allowed.
    [[nodiscard]] std::optional<std::uint64_t> start(const Errand& errand);
    /// What it finds is dropped, and its process is not used again.
    void abandon(std::uint64_t errand);

    /// Readable while some have finished since the last `collect`.
    [[nodiscard]] int descriptor() const { return reports_.get(); }
    /// What the errands that were not abandoned have found since the last call, by number.
    [[nodiscard]] std::vector<std::pair<std::uint64_t, ProgramScreening>> collect();

private:
    struct Worker {
        /// Where it takes its errands; closing it ends the worker.
        FileDescriptor requests;
        /// Of the errand that it runs; none while idle.
        std::optional<std::uint64_t> errand;
    };

    /// An idle worker, or a new one; none when there can be no more.
    [[nodiscard]] Worker* availableWorker();

    const ProgramScreener screener_;
    const std::size_t most_;
    FileDescriptor reports_;
    FileDescriptor reportInput_;
    std::vector<Worker> workers_;
    /// Of workers that were let go while their errands went on.
    std::set<std::uint64_t> abandoned_;
    std::uint64_t lastErrand_ = 0;
};

} // namespace kelvra
