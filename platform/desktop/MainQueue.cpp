#include "platform/desktop/MainQueue.h"

#include <QBasicTimer>

#include <memory>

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

void MainQueue::post(Work work) {
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

Subscription MainQueue::postAfter(Seconds delay, Work work) {
    return Subscription([timer = std::make_shared<OneShotTimer>(delay, std::move(work))]() mutable { timer.reset(); });
}

} // namespace kelvra
