/*
 * Fetches one address into memory and reports exactly one outcome, unless the subscription ends
 * first. The flag isWanted is shared by all callbacks: the first outcome or the cancellation
 * clears it, and whatever comes later is dropped.
 */
#include "platform/desktop/updates/Download.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace kelvra {

namespace {

constexpr int stallMilliseconds = 30'000;

DownloadResult resultOf(QNetworkReply& reply, qint64 limitBytes) {
    // Exactly limitBytes still passes; one byte more fails.
    if (reply.bytesAvailable() > limitBytes)
        return DownloadFailure{QCoreApplication::translate("Kelvra", "The server sent more than was expected.")};
    // A transfer timeout ends the reply with this error too, hence the wording.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return DownloadFailure{QCoreApplication::translate("Kelvra", "The server stopped answering.")};
    if (reply.error() != QNetworkReply::NoError)
        return DownloadFailure{reply.errorString()};
    return reply.readAll();
}

} // namespace

Subscription download(const QUrl& url, qint64 limitBytes, std::function<void(qint64)> onProgress,
                      std::function<void(DownloadResult)> completion) {
    // One manager a download: it costs a thread and the TLS library, which an app that runs all day should not keep.
    auto* const network = new QNetworkAccessManager(QCoreApplication::instance());
    const auto isWanted = std::make_shared<bool>(true);
    const auto finish = [isWanted, completion = std::move(completion)](DownloadResult result) {
        if (std::exchange(*isWanted, false))
            completion(std::move(result));
    };

    if (url.scheme() == u"https" || url.scheme() == u"http") {
        network->setTransferTimeout(stallMilliseconds);
        QNetworkReply* const reply = network->get(QNetworkRequest(url));
        // Nothing is read out before the end, so bytesAvailable() is the total received so far.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [=, onProgress = std::move(onProgress)] {
            if (reply->bytesAvailable() > limitBytes) {
                // The outcome goes first, because abort() emits finished at once, and that would
                // otherwise report its own.
                finish(resultOf(*reply, limitBytes));
                reply->abort();
            } else if (*isWanted && onProgress) {
                onProgress(reply->bytesAvailable());
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [=] { finish(resultOf(*reply, limitBytes)); });
    } else {
        // Put off to the event loop, so that the caller holds the subscription before the
        // completion runs.
        QTimer::singleShot(0, network, [finish] {
            finish(
                DownloadFailure{QCoreApplication::translate("Kelvra", "The update's address is not a web address.")});
        });
    }

    return Subscription([network, isWanted] {
        *isWanted = false;
        // Deleted later, since cancelling may happen inside one of the reply's own signals. The
        // reply is the manager's child and goes with it.
        network->deleteLater();
    });
}

} // namespace kelvra
