#pragma once

#include "platform/linux/SysfsFolder.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kelvra {

/// Reads numbers from a device's attributes on a thread of its own, and waits for them only so long. A driver may
/// take seconds to answer, or never answer, and that must cost its own readings and nothing else. For one thread at a
/// time.
class AttributeReader final {
public:
    using Numbers = std::vector<std::optional<double>>;

    AttributeReader(Path folder, std::chrono::milliseconds patience);
    /// Returns at once. A read that has not returned keeps its thread until it does, or until the process ends.
    ~AttributeReader();

    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    /// As `SysfsFolder::number` for each, in one go. Empty when the reads outlast the patience, and while earlier ones
    /// have not returned.
    [[nodiscard]] std::optional<Numbers> numbers(const std::vector<std::string>& attributes);

private:
    /// Outlives the reader while its thread is held up in the driver.
    struct Shared {
        explicit Shared(Path folder) : attributes(std::move(folder)) {}

        std::mutex mutex;
        std::condition_variable changed;
        /// Only for the thread.
        SysfsFolder attributes;
        std::optional<std::vector<std::string>> request;
        bool isReading = false;
        bool isStopping = false;
        std::uint64_t answered = 0;
        Numbers answer;
    };

    static void serve(const std::shared_ptr<Shared>& shared);

    std::chrono::milliseconds patience_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    std::uint64_t asked_ = 0;
};

} // namespace kelvra
