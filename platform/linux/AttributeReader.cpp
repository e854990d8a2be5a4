#include "platform/linux/AttributeReader.h"

#include "platform/linux/ReadingAges.h"
#include "support/Numbers.h"

#include <algorithm>

namespace kelvra {

AttributeReader::AttributeReader(Path folder, const Clock& clock, std::chrono::milliseconds patience)
    : clock_(clock), patience_(patience), shared_(std::make_shared<Shared>(std::move(folder))) {}

AttributeReader::~AttributeReader() {
    if (!thread_.joinable())
        return;
    bool isHeldUp = false;
    {
        const std::scoped_lock lock(shared_->mutex);
        shared_->isStopping = true;
        isHeldUp = shared_->isReading;
    }
    shared_->changed.notify_all();
    if (isHeldUp)
        thread_.detach();
    else
        thread_.join();
}

std::optional<AttributeReader::Answer> AttributeReader::texts(const std::vector<std::string>& attributes,
                                                              Instant oldest) {
    ask(attributes, clock_.uptime());
    return answer(attributes, oldest, std::chrono::steady_clock::now() + patience_);
}

std::optional<AttributeReader::Numbers> AttributeReader::numbers(const std::vector<std::string>& attributes,
                                                                 Instant oldest) {
    ask(attributes, clock_.uptime());
    return answerNumbers(attributes, oldest, std::chrono::steady_clock::now() + patience_);
}

void AttributeReader::ask(const std::vector<std::string>& attributes, Instant now) {
    if (!thread_.joinable())
        thread_ = std::thread(serve, shared_);
    const Stamp stamp{.time = now, .timeAsleep = clock_.timeAsleep()};
    const std::scoped_lock lock(shared_->mutex);
    awaitsThread_ = !shared_->isReading;
    if (!awaitsThread_)
        return;
    shared_->request = attributes;
    shared_->requestStamp = stamp;
    shared_->requestGeneration = shared_->generation;
    shared_->isReading = true;
    shared_->changed.notify_all();
}

std::optional<AttributeReader::Answer> AttributeReader::answer(const std::vector<std::string>& attributes,
                                                               Instant oldest,
                                                               std::chrono::steady_clock::time_point deadline) {
    Answer answer{.time = Instant::max()};
    answer.texts.reserve(attributes.size());
    const bool isCurrent = collect(attributes, oldest, deadline, [&](const Value& value) {
        answer.texts.push_back(value.text);
        answer.time = std::min(answer.time, value.stamp.time);
    });
    return isCurrent ? std::optional(std::move(answer)) : std::nullopt;
}

std::optional<AttributeReader::Numbers> AttributeReader::answerNumbers(const std::vector<std::string>& attributes,
                                                                       Instant oldest,
                                                                       std::chrono::steady_clock::time_point deadline) {
    Numbers numbers;
    numbers.reserve(attributes.size());
    const bool isCurrent =
        collect(attributes, oldest, deadline, [&](const Value& value) { numbers.push_back(value.number); });
    return isCurrent ? std::optional(std::move(numbers)) : std::nullopt;
}

bool AttributeReader::collect(const std::vector<std::string>& attributes, Instant oldest,
                              std::chrono::steady_clock::time_point deadline,
                              const std::function<void(const Value&)>& take) {
    const Seconds timeAsleep = clock_.timeAsleep();
    std::unique_lock lock(shared_->mutex);
    if (std::exchange(awaitsThread_, false))
        shared_->changed.wait_until(lock, deadline, [&] { return !shared_->isReading; });
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        const auto place = shared_->find(attributes[index], index);
        if (!place)
            return false;
        const Value& value = shared_->values[*place];
        if (value.stamp.time < oldest || timeAsleep - value.stamp.timeAsleep >= readingAges::shortestSleep)
            return false;
        take(value);
    }
    return true;
}

void AttributeReader::forget() {
    const std::scoped_lock lock(shared_->mutex);
    ++shared_->generation;
    shared_->names.clear();
    shared_->values.clear();
}

std::optional<std::size_t> AttributeReader::Shared::find(const std::string& attribute, std::size_t likelyPlace) const {
    if (likelyPlace < names.size() && names[likelyPlace] == attribute)
        return likelyPlace;
    const auto found = std::ranges::find(names, attribute);
    return found == names.end() ? std::nullopt : std::optional<std::size_t>(found - names.begin());
}

void AttributeReader::serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return shared->request || shared->isStopping; });
        if (shared->isStopping)
            return;
        std::vector<std::string> attributes = std::move(*shared->request);
        shared->request.reset();
        lock.unlock();
        Texts texts;
        texts.reserve(attributes.size());
        for (const std::string& attribute : attributes)
            texts.push_back(shared->attributes.text(attribute));
        lock.lock();
        if (shared->requestGeneration == shared->generation)
            for (std::size_t index = 0; index < attributes.size(); ++index) {
                const auto number = parseNumber<std::int64_t>(texts[index].value_or(""));
                Value value{.text = std::move(texts[index]), .number = number, .stamp = shared->requestStamp};
                if (const auto place = shared->find(attributes[index], index)) {
                    shared->values[*place] = std::move(value);
                } else {
                    shared->names.push_back(std::move(attributes[index]));
                    shared->values.push_back(std::move(value));
                }
            }
        shared->isReading = false;
        shared->changed.notify_all();
    }
}

} // namespace kelvra
