/*
 * Checks LinuxFacts against a fake system root, first empty and then filled, to see which
 * Mac-style sysctl names it answers from Linux files.
 */
#include "platform/linux/LinuxFacts.h"

#include "tests/platform/linux/FakeSystem.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(LinuxFacts, TellsWhatTheSystemPublishesAndMakesUpNothing) {
    const FakeSystem system;
    const LinuxFacts facts(system.root());
    EXPECT_EQ(facts.sysctlBytes("hw.model"), std::nullopt);
    EXPECT_EQ(facts.sysctlBytes("machdep.cpu.brand_string"), std::nullopt);
    // Without any core lists the count is still 1, not nothing.
    EXPECT_EQ(facts.sysctlInt("hw.nperflevels"), 1);

    // These files appear after `facts` was built and asked, so the checks below fail if it keeps
    // its earlier answers.
    system.set("", {{"sys/class/dmi/id/product_name", "MacBookPro11,3"},
                    {"sys/bus/event_source/devices/cpu_core/cpus", "0-7,12"},
                    {"sys/bus/event_source/devices/cpu_atom/cpus", "8-11"},
                    {"proc/cpuinfo", "model\t\t: 70\nmodel name\t: Some CPU @ 2.30GHz"},
                    {"etc/os-release", "NAME=Debian\nPRETTY_NAME=\"Debian 12\""}});
    EXPECT_EQ(facts.sysctlBytes("hw.model"), "MacBookPro11,3");
    EXPECT_EQ(facts.sysctlBytes("machdep.cpu.brand_string"), "Some CPU @ 2.30GHz");
    EXPECT_EQ(facts.sysctlInt("hw.nperflevels"), 2);
    // The list 0-7,12 holds eight CPUs and one more, so 9.
    EXPECT_EQ(facts.sysctlInt("hw.perflevel0.logicalcpu"), 9);
    EXPECT_EQ(facts.sysctlInt("hw.perflevel1.logicalcpu"), 4);
    EXPECT_TRUE(facts.operatingSystemVersion().starts_with("Debian 12, Linux "));
}

} // namespace
} // namespace kelvra
