#pragma once

#include "platform/linux/SysfsFolder.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kelvra {

/// Reads a device's attributes on a thread of its own, and waits for them only so long. A driver may take seconds to
/// answer, or never answer, and that must cost its own readings and nothing else. For one thread at a time.
class AttributeReader final {
public:
    using Texts = std::vector<std::optional<std::string>>;
    using Numbers = std::vector<std::optional<double>>;

    /// Far longer than any driver takes when all is well, and short enough that a reading held up now and then goes
    /// unnoticed.
    static constexpr std::chrono::milliseconds usualPatience{250};

    AttributeReader(Path folder, std::chrono::milliseconds patience);
    /// Returns at once. A read that has not returned keeps its thread until it does, or until the process ends.
    ~AttributeReader();

    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    /// As `SysfsFolder::text` for each, in one go. Empty when the reads outlast the patience, and while earlier ones
    /// have not returned. Reads that outlasted it are not asked again: their answer, once there, is what the next call
    /// for the same attributes gives, which meanwhile has the driver read them again without waiting. So a driver that
    /// is always slow gives the values of the call before, at no cost. An answer that comes later than that is never
    /// given: the call after it asks again.
    [[nodiscard]] std::optional<Texts> texts(const std::vector<std::string>& attributes);
    /// As `texts`, as `SysfsFolder::number` does.
    [[nodiscard]] std::optional<Numbers> numbers(const std::vector<std::string>& attributes);

    /// The two halves of `texts`, so that several readers can wait at once: `ask` begins the call, and `answer` ends
    /// it, waiting no later than the deadline.
    void ask(const std::vector<std::string>& attributes);
    [[nodiscard]] std::optional<Texts> answer(std::chrono::steady_clock::time_point deadline);

    /// No read asked for before this is given after it, as when a write has changed what the driver reads.
    void forget() { ++calls_; }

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
        Texts answer;
    };

    /// With the lock held.
    void request(const std::vector<std::string>& attributes);

    static void serve(const std::shared_ptr<Shared>& shared);

    std::chrono::milliseconds patience_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    /// Counts the calls, so that an answer is given only to the call right after the one that asked for it.
    std::uint64_t calls_ = 0;
    std::uint64_t requestingCall_ = 0;
    /// What `answer` gives without waiting, unless it waits for the thread.
    std::optional<Texts> ready_;
    bool awaitsThread_ = false;
};

} // namespace kelvra
