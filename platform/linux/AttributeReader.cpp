/*
 * Reads a folder's attributes on threads of its own, so that a read that hangs costs the caller no
 * more than the patience. ask() hands each lane its part of a round, serve() reads it on the
 * lane's thread and stores the values, and collect() waits for the lanes and takes what is fresh
 * enough. All that the threads share lies in Shared under its one mutex. An answer belongs after
 * its ask(), which sets the lanes to wait for.
 */
#include "platform/linux/AttributeReader.h"

#include "platform/linux/ReadingAges.h"
#include "support/Numbers.h"

#include <algorithm>

namespace kelvra {

AttributeReader::AttributeReader(Path folder, const Clock& clock, std::chrono::milliseconds patience, Lanes lanes)
    : clock_(clock), shared_(std::make_shared<Shared>(std::move(folder), patience, lanes)) {}

AttributeReader::~AttributeReader() {
    {
        const std::scoped_lock lock(shared_->mutex);
        shared_->isStopping = true;
    }
    shared_->changed.notify_all();
    for (auto& [thread, lane] : threads_) {
        bool isHeldUp = false;
        {
            const std::scoped_lock lock(shared_->mutex);
            isHeldUp = lane->isReading;
        }
        // A lane still in its round may sit in a read that does not return, and joining it could
        // block for good. Left alone, its thread keeps Shared and its lane alive through its own
        // pointers. An idle lane wakes, sees isStopping and ends, so joining it is brief.
        if (isHeldUp)
            thread.detach();
        else
            thread.join();
    }
}

std::optional<AttributeReader::Answer> AttributeReader::texts(const std::vector<std::string>& attributes,
                                                              Instant oldest) {
    ask(attributes, clock_.uptime());
    // The deadline is counted from here on the steady clock, while the age of values goes by the
    // stamps from clock_.
    return answer(attributes, oldest, std::chrono::steady_clock::now() + shared_->patience);
}

AttributeReader::Numbers AttributeReader::numbers(const std::vector<std::string>& attributes, Instant oldest) {
    ask(attributes, clock_.uptime());
    return answerNumbers(attributes, oldest, std::chrono::steady_clock::now() + shared_->patience);
}

void AttributeReader::ask(const std::vector<std::string>& attributes, Instant now) {
    const std::scoped_lock lock(shared_->mutex);
    // Values bear the time of asking, not of arrival, so a slow read does not make them look newer
    // than they are.
    const Stamp stamp{.time = now, .timeAsleep = clock_.timeAsleep(), .generation = shared_->generation};
    if (!shared_->quickLane)
        shared_->quickLane = newLane();
    if (shared_->lanes == Lanes::slowApart)
        separateSlowAttributes();

    // Each lane is given the attributes that it reads, in the order asked.
    std::vector<std::pair<std::shared_ptr<Lane>, std::vector<std::string>>> requests;
    // If b is slow and a, b and c are asked for, the quick lane gets a and c, and b's lane gets b.
    for (const std::string& attribute : attributes) {
        const auto slow = shared_->slowLanes.find(attribute);
        const auto& lane = slow == shared_->slowLanes.end() ? shared_->quickLane : slow->second;
        auto request = std::ranges::find(requests, lane, [](const auto& entry) { return entry.first; });
        if (request == requests.end())
            request = requests.insert(requests.end(), {lane, {}});
        request->second.push_back(attribute);
    }
    awaited_.clear();
    for (auto& [lane, request] : requests) {
        // A lane busy with an earlier round gets no new one and is not waited for; its attributes
        // are answered from what is stored, if that is fresh enough.
        if (lane->isReading)
            continue;
        lane->request = std::move(request);
        lane->requestStamp = stamp;
        // Set here and not by the thread, or collect() could take the lane for finished before the
        // thread has woken.
        lane->isReading = true;
        awaited_.push_back(lane);
    }
    shared_->changed.notify_all();
}

// Called with the mutex held; the new thread waits for it at the start of serve().
std::shared_ptr<AttributeReader::Lane> AttributeReader::newLane() {
    auto lane = std::make_shared<Lane>(shared_->folder);
    threads_.emplace_back(std::thread(serve, shared_, lane), lane);
    return lane;
}

void AttributeReader::separateSlowAttributes() {
    const auto patience = shared_->patience;
    Lane& quick = *shared_->quickLane;
    // A read that has not returned by now may never return: its thread stays with it, and the quick attributes get a
    // thread of their own.
    if (quick.current && std::chrono::steady_clock::now() - quick.currentSince > patience &&
        !shared_->slowLanes.contains(*quick.current)) {
        std::erase(shared_->foundSlow, *quick.current);
        // A count above zero marks the lane as slow. If its read does return, serve() sees this
        // and skips the attributes that are no longer the lane's.
        shared_->quickLane->slowAttributeCount = 1;
        shared_->slowLanes.emplace(*quick.current, std::exchange(shared_->quickLane, newLane()));
    }
    for (std::string& attribute : std::exchange(shared_->foundSlow, {})) {
        if (shared_->slowLanes.contains(attribute))
            continue;
        std::shared_ptr<Lane> lane;
        // The threads include the quick one. With a maximum of 3, a quick lane and two slow ones
        // still admit a third; after that, an attribute joins the slow lane that has the fewest.
        if (threads_.size() <= maximumSlowLanes) {
            lane = newLane();
        } else {
            for (const auto& [thread, each] : threads_)
                if (each != shared_->quickLane && (!lane || each->slowAttributeCount < lane->slowAttributeCount))
                    lane = each;
        }
        ++lane->slowAttributeCount;
        shared_->slowLanes.emplace(std::move(attribute), std::move(lane));
    }
}

// All or nothing: one value missing or too old empties the whole answer. An attribute that was
// read but gave no text still counts as answered. The time is that of the oldest value, and stays
// Instant::max() for an empty list.
std::optional<AttributeReader::Answer> AttributeReader::answer(const std::vector<std::string>& attributes,
                                                               Instant oldest,
                                                               std::chrono::steady_clock::time_point deadline) {
    Answer answer{.time = Instant::max()};
    answer.texts.reserve(attributes.size());
    const bool isCurrent = collect(attributes, oldest, deadline, Waiting::forQuickReads, [&](const Value* value) {
        if (!value)
            return;
        answer.texts.push_back(value->text);
        answer.time = std::min(answer.time, value->stamp.time);
    });
    return isCurrent ? std::optional(std::move(answer)) : std::nullopt;
}

// Unlike answer(), this keeps the gaps: each number stands at its attribute's index, and one that
// is missing or stale is empty.
AttributeReader::Numbers AttributeReader::answerNumbers(const std::vector<std::string>& attributes, Instant oldest,
                                                        std::chrono::steady_clock::time_point deadline,
                                                        Waiting waiting) {
    Numbers numbers;
    numbers.reserve(attributes.size());
    collect(attributes, oldest, deadline, waiting,
            [&](const Value* value) { numbers.push_back(value ? value->number : std::nullopt); });
    return numbers;
}

bool AttributeReader::collect(const std::vector<std::string>& attributes, Instant oldest,
                              std::chrono::steady_clock::time_point deadline, Waiting waiting,
                              const std::function<void(const Value*)>& take) {
    const Seconds timeAsleep = clock_.timeAsleep();
    std::unique_lock lock(shared_->mutex);
    const auto isDone = [&](const std::shared_ptr<Lane>& lane) {
        // Quick reads do not wait for slow lanes, whose attributes then come from whatever round
        // was stored last.
        const bool isSlow = lane->slowAttributeCount > 0;
        return !lane->isReading || (isSlow && waiting == Waiting::forQuickReads);
    };
    // When the deadline passes first, the loop below still takes what has arrived.
    if (!awaited_.empty())
        shared_->changed.wait_until(lock, deadline, [&] { return std::ranges::all_of(awaited_, isDone); });
    awaited_.clear();
    bool isCurrent = true;
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        const auto place = shared_->find(attributes[index], index);
        const Value* value = place ? &shared_->values[*place] : nullptr;
        // A value read before a long enough sleep is dropped even if its time alone would do.
        if (value && (value->stamp.time < oldest || timeAsleep - value->stamp.timeAsleep >= readingAges::shortestSleep))
            value = nullptr;
        isCurrent = isCurrent && value;
        // Runs with the mutex held, and the pointer holds only during the call, so the callee must
        // copy what it needs and not call back into the reader.
        take(value);
    }
    return isCurrent;
}

void AttributeReader::forget(const std::string& attribute) {
    const std::scoped_lock lock(shared_->mutex);
    // Keeps out reads that are still under way. If a round was stamped 4 and this makes the
    // generation 5, store() drops its late value as 5 > 4, while the next round, stamped 5, is let
    // in.
    shared_->forgotten[attribute] = ++shared_->generation;
    if (const auto place = shared_->find(attribute, 0)) {
        shared_->names.erase(shared_->names.begin() + static_cast<std::ptrdiff_t>(*place));
        shared_->values.erase(shared_->values.begin() + static_cast<std::ptrdiff_t>(*place));
    }
}

// Names and values are parallel lists, so a place counts for both. Callers that ask for the same
// list each time hit the likely place with one comparison.
std::optional<std::size_t> AttributeReader::Shared::find(const std::string& attribute, std::size_t likelyPlace) const {
    if (likelyPlace < names.size() && names[likelyPlace] == attribute)
        return likelyPlace;
    const auto found = std::ranges::find(names, attribute);
    return found == names.end() ? std::nullopt : std::optional<std::size_t>(found - names.begin());
}

void AttributeReader::Shared::store(std::string attribute, std::optional<std::string> text, const Stamp& stamp,
                                    std::size_t place) {
    if (const auto forgottenAt = forgotten.find(attribute);
        forgottenAt != forgotten.end() && forgottenAt->second > stamp.generation)
        return;
    // Parsed once here, so that asking for numbers costs no parsing.
    const auto number = parseNumber<std::int64_t>(text.value_or(""));
    Value value{.text = std::move(text), .number = number, .stamp = stamp};
    if (const auto found = find(attribute, place)) {
        values[*found] = std::move(value);
    } else {
        names.push_back(std::move(attribute));
        values.push_back(std::move(value));
    }
}

// The lane's thread. It holds the mutex except while it waits and during the read itself, so a
// hanging read blocks neither callers nor other lanes.
void AttributeReader::serve(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Lane>& lane) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return lane->request || shared->isStopping; });
        if (shared->isStopping)
            return;
        std::vector<std::string> attributes = std::move(*lane->request);
        lane->request.reset();
        const Stamp stamp = lane->requestStamp;
        // A battery's attributes are only whole together, so they are given together; a chip's each as it comes.
        const bool givesEachAtOnce = shared->lanes == Lanes::slowApart;
        Texts texts;
        for (std::size_t index = 0; index < attributes.size() && !shared->isStopping; ++index) {
            std::string& attribute = attributes[index];
            // A lane that was given to the read that held it up leaves the rest of its round to the quick lane.
            const auto slow = shared->slowLanes.find(attribute);
            if (lane->slowAttributeCount > 0 && (slow == shared->slowLanes.end() || slow->second != lane))
                continue;
            lane->current = attribute;
            lane->currentSince = std::chrono::steady_clock::now();
            lock.unlock();
            auto text = lane->attributes.text(attribute);
            lock.lock();
            lane->current.reset();
            // Only noted here; the next ask() moves the attribute to a slow lane. Lanes that are
            // already slow do not report.
            const bool isSlow = std::chrono::steady_clock::now() - lane->currentSince > shared->patience;
            if (isSlow && shared->lanes == Lanes::slowApart && lane->slowAttributeCount == 0 &&
                !shared->slowLanes.contains(attribute))
                shared->foundSlow.push_back(attribute);
            if (!givesEachAtOnce) {
                texts.push_back(std::move(text));
                continue;
            }
            // Given as soon as it comes, so that a slow attribute later in the round holds up none before it.
            shared->store(std::move(attribute), std::move(text), stamp, index);
            shared->changed.notify_all();
        }
        // A round cut short by stopping has fewer texts than attributes, and none of it is stored.
        if (!givesEachAtOnce && texts.size() == attributes.size())
            for (std::size_t index = 0; index < attributes.size(); ++index)
                shared->store(std::move(attributes[index]), std::move(texts[index]), stamp, index);
        // Cleared under the same lock as the last store, so whoever sees the lane idle also sees
        // its values.
        lane->isReading = false;
        shared->changed.notify_all();
    }
}

} // namespace kelvra
