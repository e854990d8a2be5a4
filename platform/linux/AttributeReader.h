#pragma once

#include "platform/Clock.h"
#include "platform/linux/SysfsFolder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kelvra {

/// Reads a device's attributes on a thread of its own, and waits for them only so long. A driver may take seconds to
/// answer, or never answer, and that must cost its own readings and nothing else. What the driver answers is kept with
/// the time at which it was asked for, and given to every call that finds it young enough, whichever call asked. For
/// one thread at a time.
class AttributeReader final {
public:
    using Texts = std::vector<std::optional<std::string>>;
    using Numbers = std::vector<std::optional<double>>;

    /// What the driver answered, and when it was asked: its values are no older than that.
    struct Answer {
        Texts texts;
        Instant time;
    };

    /// Far longer than any driver takes when all is well, and short enough that a reading held up now and then goes
    /// unnoticed.
    static constexpr std::chrono::milliseconds usualPatience{250};

    AttributeReader(Path folder, const Clock& clock, std::chrono::milliseconds patience);
    /// Returns at once. A read that has not returned keeps its thread until it does, or until the process ends.
    ~AttributeReader();

    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    /// As `SysfsFolder::text` for each, read together: `ask`, then `answer` no later than the patience from now.
    [[nodiscard]] std::optional<Answer> texts(const std::vector<std::string>& attributes, Instant oldest);
    /// As `texts`, as `SysfsFolder::number` does.
    [[nodiscard]] std::optional<Numbers> numbers(const std::vector<std::string>& attributes, Instant oldest);

    /// Has the driver read the attributes afresh, unless an earlier read has not returned yet: a driver that is
    /// always slow is never asked twice at once. The answer is stamped with the time given, which is now on the
    /// reader's clock, so that the readers of several devices asked together give the same time.
    void ask(const std::vector<std::string>& attributes, Instant now);
    /// The latest values of all the attributes, if each was asked for at `oldest` or later and since the machine last
    /// woke; otherwise empty. Waits, but no later than the deadline, for the read that the last `ask` began.
    [[nodiscard]] std::optional<Answer> answer(const std::vector<std::string>& attributes, Instant oldest,
                                               std::chrono::steady_clock::time_point deadline);

    /// As `answer`, with each value as `SysfsFolder::number` reads it.
    [[nodiscard]] std::optional<Numbers> answerNumbers(const std::vector<std::string>& attributes, Instant oldest,
                                                       std::chrono::steady_clock::time_point deadline);

    /// No read asked for before this is given after it, as when a write has changed what the driver reads.
    void forget();

private:
    /// When a read was asked for, on the clock and in the time that the machine had slept by then.
    struct Stamp {
        Instant time;
        Seconds timeAsleep;
    };

    struct Value {
        std::optional<std::string> text;
        /// As `SysfsFolder::number` reads the text, on the reader's thread.
        std::optional<double> number;
        Stamp stamp;
    };

    /// Outlives the reader while its thread is held up in the driver.
    struct Shared {
        explicit Shared(Path folder) : attributes(std::move(folder)) {}

        std::mutex mutex;
        std::condition_variable changed;
        /// Only for the thread.
        SysfsFolder attributes;
        std::optional<std::vector<std::string>> request;
        Stamp requestStamp;
        /// Counts the calls of `forget`, so that a read asked for before one is thrown away when it returns.
        std::uint64_t generation = 0;
        std::uint64_t requestGeneration = 0;
        bool isReading = false;
        bool isStopping = false;
        /// Every attribute that was answered, in the order in which they were first asked for, which is mostly the
        /// order of every request; and the latest answer for each.
        std::vector<std::string> names;
        std::vector<Value> values;

        /// The place of the attribute in `names`, looked for first where it would be in a request like the last.
        [[nodiscard]] std::optional<std::size_t> find(const std::string& attribute, std::size_t likelyPlace) const;
    };

    /// Hands `take` each of the values if all are current, waiting as `answer` does.
    [[nodiscard]] bool collect(const std::vector<std::string>& attributes, Instant oldest,
                               std::chrono::steady_clock::time_point deadline,
                               const std::function<void(const Value&)>& take);
    static void serve(const std::shared_ptr<Shared>& shared);

    const Clock& clock_;
    std::chrono::milliseconds patience_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    /// Whether the last `ask` began a read, which is then worth waiting for.
    bool awaitsThread_ = false;
};

} // namespace kelvra
