/*
 * Sends method calls to a D-Bus object and passes its replies and signals to handlers, without
 * blocking. Replies come through a watcher for each call, signals through one slot that picks the
 * handler by name.
 */
#include "platform/desktop/BusObject.h"

#include <QDBusPendingCallWatcher>

namespace kelvra {

void BusObject::call(const QString& method, const QVariantList& arguments, ReplyHandler handler) {
    if (!bus_.isConnected()) {
        // Qt never reports the end of a call that it could not send.
        const auto failure = QDBusMessage::createError(QDBusError::Disconnected, "There is no message bus");
        // Queued, so that the handler runs after call has returned, as with a real reply.
        QMetaObject::invokeMethod(this, std::bind_front(std::move(handler), failure), Qt::QueuedConnection);
        return;
    }
    auto message = QDBusMessage::createMethodCall(address_.service, address_.path, address_.interface, method);
    message.setArguments(arguments);
    // As a child of this object the watcher is deleted with it, even if no reply has come.
    auto* const watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, handler = std::move(handler)] {
        watcher->deleteLater();
        handler(watcher->reply());
    });
}

void BusObject::onSignal(const QString& name, SignalHandler handler) {
    // Stored before connecting, so that receive finds a handler for each signal it gets.
    signalHandlers_[name] = std::move(handler);
    bus_.connect(address_.service, address_.path, address_.interface, name, this, SLOT(receive(QDBusMessage)));
}

void BusObject::receive(const QDBusMessage& signal) {
    signalHandlers_.at(signal.member())(signal.arguments());
}

} // namespace kelvra
