#pragma once

#include "support/Subscription.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

namespace kelvra {

struct DownloadFailure {
    /// For the user.
    QString reason;
};

using DownloadResult = std::variant<QByteArray, DownloadFailure>;

/// Fetches an HTTP or HTTPS address into memory, and gives up when it sends more than the limit or stalls. Both
/// handlers run later on the main thread, and never after the subscription has ended.
Subscription download(const QUrl& url, qint64 limitBytes, std::function<void(qint64 receivedBytes)> onProgress,
                      std::function<void(DownloadResult)> completion);

} // namespace kelvra
