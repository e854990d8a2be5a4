/*
 * Pins down how four-byte keys map to codes and names, and how numbers map to bytes in the SMC's
 * own types. Both codec tests walk a table in which an empty optional means that the input must be
 * refused, not approximated.
 */
#include "smc/SMCCodec.h"

#include "smc/SMCKey.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SMCKey, IsExactlyFourBytesOfAnyKind) {
    EXPECT_EQ(SMCKey("FNum").code, 0x464E756DU);
    // The length counts bytes, not characters: each é takes two bytes in UTF-8, so two of them
    // fill a key.
    EXPECT_EQ(SMCKey::named("éé")->name(), "éé");
    EXPECT_FALSE(SMCKey::named("F10Ac"));
    EXPECT_FALSE(SMCKey::named("FS!"));
    EXPECT_EQ(SMCKey(0x54FF3050).name(), "T\uFFFD0P");
}

TEST(SMCCodec, DecodesEachTypeAndNoOther) {
    // Floats are little-endian, the wider integers and fixed-point types big-endian. The last hex
    // digit of a fixed-point type counts its fraction bits: 0xD780 is -10368 when signed, and
    // -10368 / 256 is -40.5. Surplus bytes are ignored, while too few give nothing.
    const struct {
        const char* type;
        Bytes bytes;
        std::optional<double> value;
    } cases[] = {{"flt ", {0, 0, 0x96, 0x44, 9, 9}, 1200},
                 {"ui8 ", {0xFE}, 254},
                 {"char", {65}, 65},
                 {"si8 ", {0xFE}, -2},
                 {"ui16", {0x80, 1}, 32769},
                 {"si16", {0xFF, 0x38}, -200},
                 {"ui32", {0xFF, 0, 0, 1}, 4278190081},
                 {"sp78", {0xD7, 0x80}, -40.5},
                 {"fpe2", {0x1F, 0x40}, 2000},
                 {"fp1F", {0x80, 0}, 1},
                 {"flt ", {0, 0, 0}, {}},
                 {"ui16", {1}, {}},
                 {"flt", {0, 0, 0, 0}, {}},
                 {"flag", {1}, {}},
                 {"fp1g", {1, 0}, {}},
                 {"sp788", {1, 0}, {}}};
    for (const auto& [type, bytes, value] : cases)
        EXPECT_EQ(SMCCodec::decode(bytes, type), value) << type;
}

TEST(SMCCodec, EncodingRoundsClampsAndRefusesWhatHasNoForm) {
    // A finite value out of range goes to the nearest end, as -500 becomes -128 (0x8000) in sp78.
    // NaN and infinity have no nearest integer form, and a size other than the type's is refused.
    const struct {
        double value;
        const char* type;
        std::size_t size;
        std::optional<Bytes> bytes;
    } cases[] = {{1200, "flt ", 4, Bytes{0, 0, 0x96, 0x44}},
                 {2000, "fpe2", 2, Bytes{0x1F, 0x40}},
                 {-40.5, "sp78", 2, Bytes{0xD7, 0x80}},
                 {-500, "sp78", 2, Bytes{0x80, 0}},
                 {2.5, "ui8 ", 1, Bytes{3}},
                 {300, "ui8 ", 1, Bytes{0xFF}},
                 {-1, "fpe2", 2, Bytes{0, 0}},
                 {1e300, "ui32", 4, Bytes{0xFF, 0xFF, 0xFF, 0xFF}},
                 {1, "ui8 ", 2, {}},
                 {1, "flt ", 8, {}},
                 {1, "si16", 2, {}},
                 {NAN, "ui16", 2, {}},
                 {INFINITY, "fpe2", 2, {}}};
    for (const auto& [value, type, size, bytes] : cases)
        EXPECT_EQ(SMCCodec::encode(value, type, size), bytes) << value << " as " << type;
}

} // namespace
} // namespace kelvra
