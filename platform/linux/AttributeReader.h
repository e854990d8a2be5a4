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

    /// Far longer than any driver takes when all is well, and short enough that a reading held up now and then goes
    /// unnoticed.
    static constexpr std::chrono::milliseconds usualPatience{250};

    AttributeReader(Path folder, std::chrono::milliseconds patience);
    /// Returns at once. A read that has not returned keeps its thread until it does, or until the process ends.
    ~AttributeReader();

    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    /// As `SysfsFolder::number` for each, in one go. Empty when the reads outlast the patience, and while earlier ones
    /// have not returned. Reads that outlasted it are not asked again: their answer, once there, is what the next call
    /// for the same attributes gives, which meanwhile has the driver read them again without waiting. So a driver that
    /// is always slow gives the values of the call before, at no cost.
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
        /// The attributes of the latest answer, which nobody has taken yet.
        std::optional<std::vector<std::string>> unclaimed;
        std::chrono::steady_clock::duration readingTime{};
        Numbers answer;
    };

    /// With the lock held.
    void ask(const std::vector<std::string>& attributes);

    static void serve(const std::shared_ptr<Shared>& shared);

    std::chrono::milliseconds patience_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace kelvra
