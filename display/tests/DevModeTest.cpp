// The 124-byte form of the DEVMODE record: every field at its Windows offset, little-endian, and
// nothing lost on the way there and back.
#include "display/DevMode.h"

#include <gtest/gtest.h>

#include <functional>

namespace display {
namespace {

// Each case changes one field of a default record through its lambda, and the parameterized test
// compares the whole serialized buffer with the case's offset, width and value before parsing it
// back. That pins down where a field lies, while the two plain tests after it start from a full
// byte pattern and from an untouched record.
struct FieldCase {
    const char* name;
    std::function<void(DevMode&)> set;
    std::size_t offset;
    // In bytes, at most 4: value holds 32 bits, and the test shifts it by 8 for each byte into the
    // field.
    std::size_t width;
    // The field's bit pattern as unsigned, so a signed 16-bit -2 is listed as 0xFFFE.
    std::uint32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FieldCase's namespace.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class DevModeField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DevModeField, LandsAtItsWindowsOffsetAndNowhereElse) {
    const FieldCase& c = GetParam();
    DevMode mode;
    c.set(mode);
    const DevModeBytes bytes = mode.toBytes();
    for (std::size_t i = 0; i < kDevModeSize; ++i) {
        const bool inside = i >= c.offset && i < c.offset + c.width;
        // The cast keeps the lowest byte after the shift: 0x01020304 is expected as 04, 03, 02,
        // 01. Outside the field zero is expected, which relies on the default record being all
        // zero.
        const auto expected = inside ? static_cast<std::uint8_t>(c.value >> (8 * (i - c.offset))) : 0;
        EXPECT_EQ(bytes[i], expected) << c.name << ", byte " << i;
    }
    // Catches a field that is written correctly but read back from another place or not at all.
    EXPECT_EQ(DevMode::fromBytes(bytes), mode) << c.name;
}

// Both name arrays are tested at elements 0 and 31, so a wrong array length shows.
INSTANTIATE_TEST_SUITE_P(
    Fields, DevModeField,
    ::testing::Values(FieldCase{"dmDeviceName[0]", [](DevMode& m) { m.dmDeviceName[0] = 'G'; }, 0, 1, 'G'},
                      FieldCase{"dmDeviceName[31]", [](DevMode& m) { m.dmDeviceName[31] = 'z'; }, 31, 1, 'z'},
                      FieldCase{"dmSpecVersion", [](DevMode& m) { m.dmSpecVersion = 0x0401; }, 32, 2, 0x0401},
                      FieldCase{"dmSize", [](DevMode& m) { m.dmSize = 124; }, devmode_offset::dmSize, 2, 124},
                      FieldCase{"dmDriverExtra", [](DevMode& m) { m.dmDriverExtra = 0xBEEF; }, 38, 2, 0xBEEF},
                      FieldCase{"dmFields", [](DevMode& m) { m.dmFields = 0x001C0000; },
                                devmode_offset::dmFields, 4, 0x001C0000},
                      FieldCase{"dmOrientation", [](DevMode& m) { m.dmOrientation = 0x1234; }, 44, 2, 0x1234},
                      FieldCase{"dmPrintQuality", [](DevMode& m) { m.dmPrintQuality = -2; }, 58, 2, 0xFFFE},
                      FieldCase{"dmColor", [](DevMode& m) { m.dmColor = 2; }, 60, 2, 2},
                      FieldCase{"dmCollate", [](DevMode& m) { m.dmCollate = 0x0102; }, 68, 2, 0x0102},
                      FieldCase{"dmFormName[0]", [](DevMode& m) { m.dmFormName[0] = 'A'; },
                                devmode_offset::dmFormName, 1, 'A'},
                      FieldCase{"dmFormName[31]", [](DevMode& m) { m.dmFormName[31] = 'B'; }, 101, 1, 'B'},
                      FieldCase{"dmLogPixels", [](DevMode& m) { m.dmLogPixels = 96; }, 102, 2, 96},
                      FieldCase{"dmBitsPerPel", [](DevMode& m) { m.dmBitsPerPel = 16; },
                                devmode_offset::dmBitsPerPel, 4, 16},
                      FieldCase{"dmPelsWidth", [](DevMode& m) { m.dmPelsWidth = 0x01020304; },
                                devmode_offset::dmPelsWidth, 4, 0x01020304},
                      FieldCase{"dmPelsHeight", [](DevMode& m) { m.dmPelsHeight = 480; },
                                devmode_offset::dmPelsHeight, 4, 480},
                      FieldCase{"dmDisplayFlags", [](DevMode& m) { m.dmDisplayFlags = 0xA0B0C0D0; }, 116, 4,
                                0xA0B0C0D0},
                      FieldCase{"dmDisplayFrequency", [](DevMode& m) { m.dmDisplayFrequency = 75; },
                                devmode_offset::dmDisplayFrequency, 4, 75}));

TEST(DevModeBytes, EveryByteSurvivesTheTripIntoTheRecordAndBack) {
    DevModeBytes bytes;
    for (std::size_t i = 0; i < kDevModeSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // The pattern runs 3, 10, 17 and wraps at index 37 to 6; its 124 values are distinct and
    // nonzero, so a swapped, dropped or zeroed byte fails.
    EXPECT_EQ(DevMode::fromBytes(bytes).toBytes(), bytes);
}

// This includes dmSize, which stays 0 until a caller sets it.
TEST(DevModeBytes, AnUntouchedRecordIsAllZeroBytes) {
    EXPECT_EQ(DevMode{}.toBytes(), DevModeBytes{});
}

} // namespace
} // namespace display
