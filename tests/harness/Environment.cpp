/*
 * Sets up the process environment for tests through variables, which child programs inherit.
 * `isolateTests()` first cuts the process off from the desktop and then registers a listener that
 * swaps the home folder before each test. The scoped helpers all go through `withVariable()`,
 * which undoes its change when the subscription ends.
 */
#include "tests/harness/Environment.h"

#include "tests/harness/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvra {

namespace {

/// Gives each test a fresh home, and what runs between tests one as well.
class PrivateHome final : public testing::EmptyTestEventListener {
public:
    PrivateHome() { moveHouse(); }
    void OnTestStart(const testing::TestInfo&) override { moveHouse(); }

private:
    // `emplace()` destroys the previous folder before it creates the next, so nothing a test left
    // at home reaches its successor.
    void moveHouse() { moveHomeTo(home_.emplace().path()); }

    std::optional<TemporaryFolder> home_;
};

} // namespace

Subscription withVariable(const std::string& name, const std::string& value) {
    const char* const current = std::getenv(name.c_str());
    // Copied at once, because `setenv` may invalidate what `getenv` returned. Nothing is kept
    // apart from an empty value, so that a variable that was unset becomes unset again.
    const auto previous = current ? std::optional<std::string>(current) : std::nullopt;
    ::setenv(name.c_str(), value.c_str(), 1);
    return Subscription([name, previous] {
        if (previous)
            ::setenv(name.c_str(), previous->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    });
}

Subscription withLocale(const std::string& name) {
    return withVariable("LC_ALL", name);
}

Subscription withTimeZone(const std::string& name) {
    return withVariable("TZ", name);
}

void moveHomeTo(const Path& folder) {
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
}

void leaveTheDesktop() {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TZ", "UTC", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME"})
        ::unsetenv(name);
}

void isolateTests() {
    leaveTheDesktop();
    // GoogleTest takes ownership of the listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new PrivateHome);
}

Path sourceFolder() {
    return KELVRA_SOURCE_FOLDER;
}

Path buildFolder() {
    return KELVRA_BUILD_FOLDER;
}

} // namespace kelvra
