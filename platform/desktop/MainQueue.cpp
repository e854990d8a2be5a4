#include "platform/desktop/MainQueue.h"

#include <QBasicTimer>
#include <QObject>

#include <deque>
#include <mutex>

namespace kelvra {

namespace {

/// Unlike a QTimer, this may be destroyed by its own work.
class OneShotTimer final : public QObject {
public:
    OneShotTimer(Seconds delay, Queue::Work work) : work_(std::move(work)) {
        timer_.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(delay).count()), Qt::PreciseTimer,
                     this);
    }

private:
    void timerEvent(QTimerEvent*) override {
        timer_.stop();
        std::exchange(work_, {})();
    }

    QBasicTimer timer_;
    Queue::Work work_;
};

} // namespace

/// Hands work to the main thread through a lock of its own rather than inside Qt's event, so that the hand-over is
/// plain to the thread sanitizer, which cannot see into Qt.
class MainQueue::Mailbox final : public QObject {
    Q_OBJECT

public:
    void put(Work work) {
        {
            const std::scoped_lock lock(mutex_);
            letters_.push_back(std::move(work));
        }
        QMetaObject::invokeMethod(this, "deliverOne", Qt::QueuedConnection);
    }

private:
    /// One call for each letter put, so each runs in the order in which it was put.
    Q_INVOKABLE void deliverOne() {
        Work work;
        {
            const std::scoped_lock lock(mutex_);
            if (letters_.empty())
                return;
            work = std::move(letters_.front());
            letters_.pop_front();
        }
        work();
    }

    std::mutex mutex_;
    std::deque<Work> letters_;
};

MainQueue::MainQueue() : mailbox_(std::make_unique<Mailbox>()) {}

MainQueue::~MainQueue() = default;

void MainQueue::post(Work work) {
    mailbox_->put(std::move(work));
}

Subscription MainQueue::postAfter(Seconds delay, Work work) {
    return Subscription([timer = std::make_shared<OneShotTimer>(delay, std::move(work))]() mutable { timer.reset(); });
}

} // namespace kelvra

#include "MainQueue.moc"
