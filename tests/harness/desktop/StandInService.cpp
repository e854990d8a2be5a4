/*
 * Runs a python-dbusmock process on the private bus and steers it over D-Bus. Calls to the played
 * interface go through call, while control speaks to the mock's own interface on the same object
 * to add methods, emit signals and read the call log.
 */
#include "tests/harness/desktop/StandInService.h"

#include <QDBusArgument>

namespace kelvra {

StandInService::StandInService(PrivateBus& bus, QString service, QString path, QString interface,
                               const std::optional<std::string>& templateName)
    : bus_(bus), service_(std::move(service)), path_(std::move(path)), interface_(std::move(interface)) {
    std::vector<std::string> command{"/usr/bin/python3", "-m", "dbusmock", "--logfile", "/dev/null"};
    // A template brings its own names, so the service, path and interface passed in must match it:
    // start waits for that service, and later calls go to that path.
    if (templateName)
        command.insert(command.end(), {"--template", *templateName});
    else
        command.insert(command.end(), {service_.toStdString(), path_.toStdString(), interface_.toStdString()});
    bus.start(command, service_);
}

void StandInService::addMethod(const QString& name, const QString& inSignature, const QString& outSignature,
                               const QString& code) {
    control("AddMethod", {interface_, name, inSignature, outSignature, code});
}

void StandInService::emitSignal(const QString& name, const QString& signature, const QVariantList& arguments) {
    control("EmitSignal", {interface_, name, signature, arguments});
}

QVariantList StandInService::call(const QString& method) const {
    return bus_.call(service_, path_, interface_, method);
}

std::vector<QVariantList> StandInService::callsOf(const QString& method) const {
    const auto log = control("GetMethodCalls", {method}).value(0).value<QDBusArgument>();
    std::vector<QVariantList> calls;
    // The log pairs a time with the arguments; the time is dropped and the order kept.
    for (const auto& [time, arguments] : qdbus_cast<QList<std::pair<qulonglong, QVariantList>>>(log))
        calls.push_back(arguments);
    return calls;
}

QVariantList StandInService::control(const QString& method, const QVariantList& arguments) const {
    return bus_.call(service_, path_, "org.freedesktop.DBus.Mock", method, arguments);
}

} // namespace kelvra
