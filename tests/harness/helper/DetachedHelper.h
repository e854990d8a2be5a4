#pragma once

#include "platform/simulated/DaemonProcess.h"

#include <string>

namespace kelvra {

/// Makes sure that the simulated helper of the test's home, whoever started it, does not outlive the test. Declare it
/// before anything that could start the helper. A test program that talks to the helper itself must be signed:
/// `kelvra_sign(<tests> ${KELVRA_APP_IDENTIFIER})`.
class DetachedHelper final {
public:
    DetachedHelper();
    DetachedHelper(const DetachedHelper&) = delete;
    DetachedHelper& operator=(const DetachedHelper&) = delete;
    /// Stops it, and fails the test when a sanitizer has reported in it.
    ~DetachedHelper();

    /// This build's simulated Kelvra.app.
    [[nodiscard]] static Path bundle();

    [[nodiscard]] std::optional<pid_t> pid() const { return process_.pid(); }
    /// What the helpers that were started on demand have written so far.
    [[nodiscard]] std::string output() const;

private:
    const DaemonProcess process_;
};

} // namespace kelvra
