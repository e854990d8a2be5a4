#pragma once

#include "platform/common/ChildProcess.h"
#include "support/Subscription.h"
#include "tests/harness/TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <list>

namespace kelvra {

/// A message bus of the test's own, on which nothing runs but what the test starts. While it lives it is both the
/// session bus and the system bus of the programs that the test starts. Throws when something does not come up.
class PrivateBus final {
public:
    PrivateBus();
    ~PrivateBus();

    [[nodiscard]] const QDBusConnection& connection() const { return connection_; }

    /// Runs the program for as long as the bus, and returns once it owns the name.
    void start(const std::vector<std::string>& arguments, const QString& service);

    /// Waits for the reply, and returns its arguments.
    QVariantList call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const;

private:
    TemporaryFolder folder_;
    std::string address_;
    Subscription isSessionBus_;
    Subscription isSystemBus_;
    ChildProcess daemon_;
    QDBusConnection connection_;
    std::list<ChildProcess> services_;
};

} // namespace kelvra
