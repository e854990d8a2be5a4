#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

class QWindow;

namespace kelvra {

/// Tells when other windows cover the whole of a window, which Qt still counts as exposed. Only an X11 desktop that
/// does not blend its windows knows; anywhere else a window is never covered.
class OcclusionWatcher final : private QAbstractNativeEventFilter {
public:
    OcclusionWatcher(const QWindow& window, std::function<void()> onChange);

    [[nodiscard]] bool isCovered() const { return isCovered_; }

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    std::uint32_t window_;
    std::function<void()> onChange_;
    bool isCovered_ = false;
};

} // namespace kelvra
