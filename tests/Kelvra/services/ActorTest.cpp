/*
 * Tests Actor with a real thread and a real clock. Calls run on the actor's thread, while their
 * results come back through a queue that the test drains by hand, so callers resume on the test's
 * thread at a known moment. Journal is the object owned by the actor, and RealActor's coroutine
 * records what its callers receive.
 */
#include "Kelvra/services/Actor.h"

#include "platform/common/SystemClock.h"
#include "tests/harness/Eventually.h"

#include <gmock/gmock.h>

#include <mutex>

namespace kelvra {
namespace {

/// Collects what other threads post, for the test's thread to run.
class Inbox final : public Queue {
public:
    void post(Work work) override {
        const std::scoped_lock lock(mutex_);
        posted_.push_back(std::move(work));
    }
    Subscription postAfter(Seconds, Work) override { throw std::logic_error("An actor needs no timers"); }

    void drain() {
        std::unique_lock lock(mutex_);
        // Takes the work out under the lock but runs it unlocked, since work that posts again
        // would otherwise lock the same mutex twice. What it posts waits for the next drain.
        const std::vector<Work> due = std::exchange(posted_, {});
        lock.unlock();
        for (const Work& work : due)
            work();
    }

private:
    std::mutex mutex_;
    std::vector<Work> posted_;
};

struct Journal {
    explicit Journal(std::string& pages) : text(pages) {}

    std::string append(const std::string& line) {
        // The thread is noted on construction, so this also requires the journal to be built on
        // the thread that runs its calls.
        EXPECT_EQ(std::this_thread::get_id(), thread);
        if (line.empty())
            throw std::runtime_error("nothing to write");
        return text += line;
    }

    std::string& text;
    std::thread::id thread = std::this_thread::get_id();
};

struct RealActor : testing::Test {
    Task<> append(std::string line) {
        try {
            const std::string result = co_await actor->call(&Journal::append, line);
            answers.push_back(result);
        } catch (const std::exception& error) {
            answers.emplace_back(error.what());
        }
    }

    SystemClock clock;
    Inbox mainQueue;
    std::string text;
    std::vector<std::string> answers;
    // Declared last and so destroyed first, while the clock, the queue and the text it uses still
    // exist.
    std::optional<Actor<Journal>> actor{std::in_place, clock, mainQueue, "journal", std::ref(text)};
};

TEST_F(RealActor, AnswersInOrderFromAThreadOfItsOwn) {
    for (const char* line : {"a", "", "b"})
        append(line);
    const auto thread = actor->call([](Journal& journal) { return journal.thread; });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(eventually([&] {
        mainQueue.drain();
        return thread.isReady();
    }));
    // The empty line throws on the actor's thread and reaches its caller as an exception, without
    // stopping the call after it.
    EXPECT_THAT(answers, testing::ElementsAre("a", "nothing to write", "ab"));
    EXPECT_NE(thread.operator co_await().await_resume(), std::this_thread::get_id());
}

TEST_F(RealActor, FinishesItsCallsButAbandonsTheCallersWhenDestroyed) {
    const Task<> first = append("a");
    const Task<> second = append("b");
    actor.reset();
    mainQueue.drain();
    // Both calls ran, though their callers never resumed: the text is complete and the answers
    // stay empty even after a drain.
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(first.isReady() && second.isReady());
    EXPECT_TRUE(answers.empty());
}

TEST_F(RealActor, SaysWhetherItsCallsFinishBeforeADeadlineWithoutWaitingPastIt) {
    std::promise<void> release;
    const auto held = actor->call([released = release.get_future().share()](Journal&) { released.wait(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(actor->finishesBy(start + 100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    release.set_value();
    EXPECT_TRUE(actor->finishesBy(std::chrono::steady_clock::now() + 20s));
}

TEST_F(RealActor, HasFinishedWhenIdleHoweverLateItIsAsked) {
    // As at the end of a quit whose hand-back took all of its time.
    const auto passed = std::chrono::steady_clock::now() - 1s;
    std::promise<void> release;
    const auto held = actor->call([released = release.get_future().share()](Journal&) { released.wait(); });
    EXPECT_FALSE(actor->finishesBy(passed));

    release.set_value();
    ASSERT_TRUE(actor->finishesBy(std::chrono::steady_clock::now() + 20s));
    // The same past deadline fails while a call is held and succeeds once the actor is idle.
    EXPECT_TRUE(actor->finishesBy(passed));
}

} // namespace
} // namespace kelvra
