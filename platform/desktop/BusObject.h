#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <map>

namespace kelvra {

/// One interface of another program's D-Bus object. Unlike `QDBusInterface` it never waits for that program. Handlers
/// run on the main thread, later than the call, and not once this is destroyed.
class BusObject final : public QObject {
    Q_OBJECT

public:
    struct Address {
        QString service;
        QString path;
        QString interface;
    };

    /// A failure, such as a missing bus or service, arrives as an error message.
    using ReplyHandler = std::function<void(const QDBusMessage&)>;
    using SignalHandler = std::function<void(const QVariantList&)>;

    BusObject(QDBusConnection bus, Address address) : bus_(std::move(bus)), address_(std::move(address)) {}

    void call(const QString& method, const QVariantList& arguments, ReplyHandler handler);
    /// Hears only the service's owner, also one that appears later. A signal has one handler.
    void onSignal(const QString& name, SignalHandler handler);

private Q_SLOTS:
    void receive(const QDBusMessage& signal);

private:
    QDBusConnection bus_;
    const Address address_;
    std::map<QString, SignalHandler> signalHandlers_;
};

[[nodiscard]] inline bool succeeded(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace kelvra
