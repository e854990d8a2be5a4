#pragma once

#include "platform/common/link/ProgramCheck.h"
#include "support/FileDescriptor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kelvra {

/// Runs looks at clients' files, each in a process of its own that nobody waits for: a file system may never answer,
/// and then even a killed thread stays in the kernel, and would keep the helper from ending. What each found comes
/// back to the thread that owns this, which alone calls.
class Errands final {
public:
    using Work = std::function<ProgramScreening()>;

    /// `most` bounds the processes, counting those whose errand was abandoned but has not ended.
    explicit Errands(std::size_t most);

    /// Its number, or none while as many are under way as allowed. The work runs in a copy of this process that has
    /// no other thread and no open descriptor; it must not throw.
    [[nodiscard]] std::optional<std::uint64_t> start(const Work& work);

    /// What it finds is dropped.
    void abandon(std::uint64_t errand) { abandoned_.insert(errand); }

    /// Readable while some have finished since the last `collect`.
    [[nodiscard]] int descriptor() const { return reports_.get(); }

    /// What the errands that were not abandoned have found since the last call, by number.
    [[nodiscard]] std::vector<std::pair<std::uint64_t, ProgramScreening>> collect();

private:
    const std::size_t most_;
    FileDescriptor reports_;
    FileDescriptor reportInput_;
    std::set<std::uint64_t> underWay_;
    std::set<std::uint64_t> abandoned_;
    std::uint64_t lastErrand_ = 0;
};

} // namespace kelvra
