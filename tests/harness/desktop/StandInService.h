#pragma once

#include "tests/harness/desktop/PrivateBus.h"

namespace kelvra {

/// A service on the private bus, played by python-dbusmock.
class StandInService {
public:
    /// One with no methods yet, or with those of a template of python-dbusmock.
    StandInService(PrivateBus& bus, QString service, QString path, QString interface,
                   const std::optional<std::string>& templateName = {});

    /// The Python code answers by assigning to `ret`.
    void addMethod(const QString& name, const QString& inSignature, const QString& outSignature, const QString& code);
    void emitSignal(const QString& name, const QString& signature, const QVariantList& arguments);

    QVariantList call(const QString& method) const;
    /// The arguments of each call of the method so far.
    [[nodiscard]] std::vector<QVariantList> callsOf(const QString& method) const;

private:
    QVariantList control(const QString& method, const QVariantList& arguments) const;

    PrivateBus& bus_;
    QString service_;
    QString path_;
    QString interface_;
};

} // namespace kelvra
