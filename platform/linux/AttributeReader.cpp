#include "platform/linux/AttributeReader.h"

#include "support/Numbers.h"

namespace kelvra {

AttributeReader::AttributeReader(Path folder, std::chrono::milliseconds patience)
    : patience_(patience), shared_(std::make_shared<Shared>(std::move(folder))) {}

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

std::optional<AttributeReader::Texts> AttributeReader::texts(const std::vector<std::string>& attributes) {
    ask(attributes);
    return answer(std::chrono::steady_clock::now() + patience_);
}

std::optional<AttributeReader::Numbers> AttributeReader::numbers(const std::vector<std::string>& attributes) {
    const auto texts = this->texts(attributes);
    if (!texts)
        return std::nullopt;
    Numbers numbers;
    numbers.reserve(texts->size());
    for (const auto& text : *texts)
        numbers.push_back(parseNumber<std::int64_t>(text.value_or("")));
    return numbers;
}

void AttributeReader::ask(const std::vector<std::string>& attributes) {
    if (!thread_.joinable())
        thread_ = std::thread(serve, shared_);

    const std::uint64_t call = ++calls_;
    ready_.reset();
    awaitsThread_ = false;
    const std::scoped_lock lock(shared_->mutex);
    if (shared_->isReading)
        return;
    if (shared_->unclaimed == attributes && requestingCall_ + 1 == call) {
        shared_->unclaimed.reset();
        ready_ = std::move(shared_->answer);
        if (shared_->readingTime >= patience_) {
            requestingCall_ = call;
            request(attributes);
        }
        return;
    }
    requestingCall_ = call;
    request(attributes);
    awaitsThread_ = true;
}

std::optional<AttributeReader::Texts> AttributeReader::answer(std::chrono::steady_clock::time_point deadline) {
    if (!std::exchange(awaitsThread_, false))
        return std::exchange(ready_, std::nullopt);
    std::unique_lock lock(shared_->mutex);
    if (!shared_->changed.wait_until(lock, deadline, [&] { return !shared_->isReading; }))
        return std::nullopt;
    shared_->unclaimed.reset();
    return std::move(shared_->answer);
}

void AttributeReader::request(const std::vector<std::string>& attributes) {
    shared_->request = attributes;
    shared_->isReading = true;
    shared_->unclaimed.reset();
    shared_->changed.notify_all();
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
        const auto start = std::chrono::steady_clock::now();
        Texts values;
        values.reserve(attributes.size());
        for (const std::string& attribute : attributes)
            values.push_back(shared->attributes.text(attribute));
        const auto readingTime = std::chrono::steady_clock::now() - start;
        lock.lock();
        shared->answer = std::move(values);
        shared->unclaimed = std::move(attributes);
        shared->readingTime = readingTime;
        shared->isReading = false;
        shared->changed.notify_all();
    }
}

} // namespace kelvra
