/*
 * Checks which owner an executable path is charged to and whether that owner's ID counts as part
 * of the system. Bundles keep their own path as ID, system executables their full path, and other
 * tools share a "tool:" ID by name, so that all versions of one tool add up.
 */
#include "KelvraCore/insights/ActivityOwner.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(ActivityOwner, IsWhatTheUserWouldCallTheExecutable) {
    const struct {
        const char* path;
        // The outermost bundle wins, even over a known name like mds. Version numbers, empty parts
        // and "versions" are skipped in favour of the folder above: /opt/abc/3//versions/2.1.0
        // gives abc, whereas 2.1b is no version and stays.
        ActivityOwner owner;
        bool isSystemComponent = false;
    } cases[] = {
        {"/Applications/Foo.app/Contents/PlugIns/Bar.appex/Contents/MacOS/Bar",
         {"/Applications/Foo.app", "Foo", "/Applications/Foo.app"}},
        {"/opt/My..Tool.app/mds", {"/opt/My..Tool.app", "My.Tool", "/opt/My..Tool.app"}},
        {"/System/Bar.appex/Bar", {"/System/Bar.appex", "Bar", "/System/Bar.appex"}, true},
        {"/opt/.app/abc", {"/opt/.app", "", "/opt/.app"}},
        {"/usr/libexec/mds", {"known:Spotlight", "Spotlight", "/System/Library/CoreServices/Spotlight.app"}, true},
        {"/usr/sbin/abc", {"/usr/sbin/abc", "abc"}, true},
        {"/sbin/abc", {"/sbin/abc", "abc"}, true},
        {"/bin/abc/1.2", {"/bin/abc/1.2", "abc"}, true},
        {"/usr/local/bin/abc", {"tool:abc", "abc"}},
        {"/opt/abc/3//versions/2.1.0", {"tool:abc", "abc"}},
        {"/opt/abc/٢.١", {"tool:abc", "abc"}},
        {"/opt/abc/2.1b", {"tool:2.1b", "2.1b"}},
        {"/versions/2.1", {"tool:2.1", "2.1"}},
        {"/opt/abc/", {"tool:", ""}},
        // The system's name for a process whose executable is no file.
        {"Foo.app", {"tool:Foo.app", "Foo.app"}},
        {"usr/bin/mds", {"tool:usr/bin/mds", "usr/bin/mds"}},
    };
    for (const auto& [path, owner, isSystemComponent] : cases) {
        EXPECT_EQ(ActivityOwner::ofExecutable(path), owner) << path;
        EXPECT_EQ(isSystemComponentID(owner.id), isSystemComponent) << path;
    }
    // This ID comes from no path, yet must count as the system.
    EXPECT_TRUE(isSystemComponentID("system"));
}

} // namespace
} // namespace kelvra
