#pragma once

#include "platform/common/Wakeup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kelvra {

/// Runs work that may never end, such as a read of a file on a file system that stopped answering, each on a thread
/// of its own that nobody waits for, and brings what each found back to the thread that owns this. Only that thread
/// calls.
template <class Result>
class Errands final {
public:
    /// `most` bounds the threads, counting those whose errand was abandoned but has not ended.
    explicit Errands(std::size_t most) : most_(most) {}

    /// Its number, or none while as many are under way as allowed. The work must not throw.
    [[nodiscard]] std::optional<std::uint64_t> start(std::function<Result()> work) {
        {
            const std::scoped_lock lock(shared_->mutex);
            if (shared_->underWay >= most_)
                return std::nullopt;
            ++shared_->underWay;
        }
        const std::uint64_t errand = ++lastErrand_;
        try {
            // What it found outlives this object, so that nothing waits for the thread.
            std::thread([shared = shared_, errand, work = std::move(work)] {
                Result result = work();
                const std::scoped_lock lock(shared->mutex);
                shared->finished.emplace_back(errand, std::move(result));
                --shared->underWay;
                shared->wakeup.raise();
            }).detach();
        } catch (const std::system_error&) {
            const std::scoped_lock lock(shared_->mutex);
            --shared_->underWay;
            return std::nullopt;
        }
        return errand;
    }

    /// What it finds is dropped.
    void abandon(std::uint64_t errand) { abandoned_.insert(errand); }

    /// Readable while some have finished since the last `collect`.
    [[nodiscard]] int descriptor() const { return shared_->wakeup.descriptor(); }

    /// What the errands that were not abandoned have found since the last call, by number.
    [[nodiscard]] std::vector<std::pair<std::uint64_t, Result>> collect() {
        shared_->wakeup.clear();
        std::vector<std::pair<std::uint64_t, Result>> finished;
        {
            const std::scoped_lock lock(shared_->mutex);
            finished = std::exchange(shared_->finished, {});
        }
        std::erase_if(finished, [this](const auto& entry) { return abandoned_.erase(entry.first) > 0; });
        return finished;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::vector<std::pair<std::uint64_t, Result>> finished;
        std::size_t underWay = 0;
        const Wakeup wakeup;
    };

    const std::size_t most_;
    const std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::set<std::uint64_t> abandoned_;
    std::uint64_t lastErrand_ = 0;
};

} // namespace kelvra
