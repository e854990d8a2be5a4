#pragma once

#include "platform/Clock.h"
#include "platform/linux/SysfsFolder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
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

    /// Whether an attribute that keeps the driver waiting longer than the patience holds up the others. A battery's
    /// attributes are only whole together, so they share one thread; a chip's each tell something of their own, so
    /// one that is slow, such as an SMC key that the controller takes seconds to answer, is read on a thread of its
    /// own from then on, and the chip's other attributes go on being read as often as without it.
    enum class Lanes { shared, slowApart };

    /// Whether a call waits for the reads of attributes that were found slow, as well as for the others.
    enum class Waiting { forQuickReads, forEveryRead };

    /// What the driver answered, and when it was asked: its values are no older than that.
    struct Answer {
        Texts texts;
        Instant time;
    };

    /// Far longer than any driver takes when all is well, and short enough that a reading held up now and then goes
    /// unnoticed.
    static constexpr std::chrono::milliseconds usualPatience{250};

    /// Each slow attribute gets a thread of its own up to this many, and then shares one with the fewest others, so
    /// that even a device of which every attribute is slow costs a bounded number of threads.
    static constexpr std::size_t maximumSlowLanes = 15;

    AttributeReader(Path folder, const Clock& clock, std::chrono::milliseconds patience, Lanes lanes = Lanes::shared);
    /// Returns at once. A read that has not returned keeps its thread until it does, or until the process ends.
    ~AttributeReader();

    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    /// As `SysfsFolder::text` for each, read together: `ask`, then `answer` no later than the patience from now.
    [[nodiscard]] std::optional<Answer> texts(const std::vector<std::string>& attributes, Instant oldest);
    /// As `ask`, then `answerNumbers` no later than the patience from now.
    [[nodiscard]] Numbers numbers(const std::vector<std::string>& attributes, Instant oldest);

    /// Has the driver read the attributes afresh, unless an earlier read of them has not returned yet: a driver that is
    /// always slow is never asked twice at once. The answer is stamped with the time given, which is now on the
    /// reader's clock, so that the readers of several devices asked together give the same time.
    void ask(const std::vector<std::string>& attributes, Instant now);
    /// The latest values of all the attributes, if each was asked for at `oldest` or later and since the machine last
    /// woke; otherwise empty. Waits, but no later than the deadline, for the read that the last `ask` began.
    [[nodiscard]] std::optional<Answer> answer(const std::vector<std::string>& attributes, Instant oldest,
                                               std::chrono::steady_clock::time_point deadline);
    /// The latest value of each attribute, as `SysfsFolder::number` reads it, if it was asked for at `oldest` or later
    /// and since the machine last woke; otherwise none for that attribute alone. Waits as `answer` does, for the reads
    /// of slow attributes only when told to.
    [[nodiscard]] Numbers answerNumbers(const std::vector<std::string>& attributes, Instant oldest,
                                        std::chrono::steady_clock::time_point deadline,
                                        Waiting waiting = Waiting::forQuickReads);

    /// No read of the attribute asked for before this is given after it, as when a write has changed what the driver
    /// reads.
    void forget(const std::string& attribute);

private:
    /// When a read was asked for, on the clock and in the time that the machine had slept by then.
    struct Stamp {
        Instant time;
        Seconds timeAsleep;
        /// The count of `forget` calls by then.
        std::uint64_t generation = 0;
    };

    struct Value {
        std::optional<std::string> text;
        /// As `SysfsFolder::number` reads the text, on the reader's thread.
        std::optional<double> number;
        Stamp stamp;
    };

    /// A thread and the attributes that it reads in turn.
    struct Lane {
        explicit Lane(const Path& folder) : attributes(folder) {}

        /// Only for the thread.
        SysfsFolder attributes;
        std::optional<std::vector<std::string>> request;
        Stamp requestStamp;
        bool isReading = false;
        /// The attribute that the thread waits for now, and since when.
        std::optional<std::string> current;
        std::chrono::steady_clock::time_point currentSince;
        /// How many slow attributes it reads; none for the lane of the quick ones.
        std::size_t slowAttributeCount = 0;
    };

    /// Outlives the reader while a thread is held up in the driver.
    struct Shared {
        Shared(Path folder, std::chrono::milliseconds patience, Lanes lanes)
            : folder(std::move(folder)), patience(patience), lanes(lanes) {}

        const Path folder;
        const std::chrono::milliseconds patience;
        const Lanes lanes;
        std::mutex mutex;
        std::condition_variable changed;
        std::uint64_t generation = 0;
        /// The generation at which each attribute was last forgotten.
        std::map<std::string, std::uint64_t, std::less<>> forgotten;
        bool isStopping = false;
        /// Every attribute that was answered, in the order in which they were first asked for, which is mostly the
        /// order of every request; and the latest answer for each.
        std::vector<std::string> names;
        std::vector<Value> values;
        /// The lane of the quick attributes, and that of each attribute that was found slow.
        std::shared_ptr<Lane> quickLane;
        std::map<std::string, std::shared_ptr<Lane>, std::less<>> slowLanes;
        /// Attributes that overran the patience and have no lane of their own yet.
        std::vector<std::string> foundSlow;

        /// The place of the attribute in `names`, looked for first where it would be in a request like the last.
        [[nodiscard]] std::optional<std::size_t> find(const std::string& attribute, std::size_t likelyPlace) const;
        void store(std::string attribute, std::optional<std::string> text, const Stamp& stamp, std::size_t place);
    };

    /// Hands `take` each of the values, or empty for one that is not current, waiting as `answer` does. Returns whether
    /// all were current.
    bool collect(const std::vector<std::string>& attributes, Instant oldest,
                 std::chrono::steady_clock::time_point deadline, Waiting waiting,
                 const std::function<void(const Value*)>& take);
    /// Needs the mutex held.
    [[nodiscard]] std::shared_ptr<Lane> newLane();
    /// Needs the mutex held. Gives each attribute that was found slow a lane, and the quick ones a new lane when theirs
    /// is held up by one.
    void separateSlowAttributes();
    static void serve(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Lane>& lane);

    const Clock& clock_;
    std::shared_ptr<Shared> shared_;
    /// With the lane that each serves.
    std::vector<std::pair<std::thread, std::shared_ptr<Lane>>> threads_;
    /// The lanes that the last `ask` began a read on, which are then worth waiting for.
    std::vector<std::shared_ptr<Lane>> awaited_;
};

} // namespace kelvra
