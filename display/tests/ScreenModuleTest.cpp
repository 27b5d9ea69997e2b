// ScreenModule over a recording fake platform: what the two records hold, what the switch is
// handed, and when ApplyMode reports success.
#include "display/ScreenModule.h"
#include "display/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace display {
namespace {

// Shared between a test and the fake: the test sets caps, result and scribble, the fake fills
// handed, flags and queries. It lives outside the platform object because setPlatform takes
// ownership of that object, and the test still has to read the recordings afterwards.
struct FakeScreen {
    ScreenCaps caps;
    std::int32_t result = DISP_CHANGE_SUCCESSFUL;
    // Empty unless a test sets it, and calling an empty std::function throws, hence the check
    // before the call.
    std::function<void(DevModeBytes&)> scribble; // what the switch writes into the record
    std::vector<DevModeBytes> handed;
    std::vector<std::uint32_t> flags;
    int queries = 0;
};

// Holds a reference, not a copy, so changes a test makes to its FakeScreen after SetUp still take
// effect.
class FakePlatform final : public DisplayPlatform {
  public:
    explicit FakePlatform(FakeScreen& screen) : screen_(screen) {}
    ScreenCaps screenCaps() override {
        ++screen_.queries;
        return screen_.caps;
    }
    std::int32_t changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) override {
        // The copy is taken before scribble runs, so handed shows what the module passed in, not
        // what the switch left behind.
        screen_.handed.push_back(devMode);
        screen_.flags.push_back(flags);
        if (screen_.scribble)
            screen_.scribble(devMode);
        return screen_.result;
    }

  private:
    FakeScreen& screen_;
};

// Reads four bytes, lowest first: 0x80 0x02 0x00 0x00 gives 0x280, which is 640. The top byte is
// made unsigned before its shift, because a value of 0x80 or more would otherwise reach the sign
// bit of an int.
std::uint32_t word(const DevModeBytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Fields not assigned here keep DevMode's defaults. The dmFields value is the same for every r, so
// a nonzero refresh is stored in the record without being asked for.
DevMode expectedRecord(std::uint32_t w, std::uint32_t h, std::uint32_t d, std::uint32_t r) {
    DevMode m;
    m.dmSize = 124;
    m.dmFields = 0x001C0000;
    m.dmPelsWidth = w;
    m.dmPelsHeight = h;
    m.dmBitsPerPel = d;
    m.dmDisplayFrequency = r;
    return m;
}

class ScreenModuleFixture : public ::testing::Test {
  protected:
    // The two records outlive a single test, so they are reset before it as well as after it.
    void SetUp() override {
        resetModes();
        setPlatform(std::make_unique<FakePlatform>(screen_));
    }
    void TearDown() override {
        // The module has to let go of the fake while screen_ still exists, since the fake refers
        // to it and the fixture is destroyed right after TearDown.
        setPlatform(nullptr);
        resetModes();
    }
    FakeScreen screen_;
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class DesktopRecord : public ScreenModuleFixture, public ::testing::WithParamInterface<ScreenCaps> {};

} // namespace

// Stands outside the unnamed namespace so that argument-dependent lookup from inside GoogleTest
// finds it beside ScreenCaps. Without it a failing case would not be printed in this readable
// form.
void PrintTo(const ScreenCaps& c, std::ostream* os) {
    *os << c.width << "x" << c.height << "x" << c.bitsPerPixel << " at " << c.refresh << " Hz";
}

namespace {

TEST_P(DesktopRecord, HoldsTheScreensWidthHeightDepthAndRefreshAndNothingElse) {
    const ScreenCaps desktop = GetParam();
    screen_.caps = desktop;
    SaveDesktopMode();
    EXPECT_EQ(screen_.queries, 1);
    EXPECT_EQ(DisplayModes(1),
              expectedRecord(desktop.width, desktop.height, desktop.bitsPerPixel, desktop.refresh));
    EXPECT_EQ(DisplayModes(0), DevMode{}) << "the game's record is SetGameMode's alone";
}

// The last desktop has a refresh of 0, which must be stored as it is and not replaced by some
// default.
INSTANTIATE_TEST_SUITE_P(Desktops, DesktopRecord,
                         ::testing::Values(ScreenCaps{1024, 768, 24, 60}, ScreenCaps{1920, 1080, 32, 144},
                                           ScreenCaps{800, 600, 16, 75}, ScreenCaps{640, 480, 8, 0}));

// The second call checks that setting the record again changes nothing. The zero query count shows
// that the game's mode does not depend on the current screen.
TEST_F(ScreenModuleFixture, GameRecordIs640x480At16BitsWithNoRefreshEveryTime) {
    SetGameMode();
    EXPECT_EQ(DisplayModes(0), expectedRecord(640, 480, 16, 0));
    SetGameMode();
    EXPECT_EQ(DisplayModes(0), expectedRecord(640, 480, 16, 0));
    EXPECT_EQ(DisplayModes(1), DevMode{});
    EXPECT_EQ(screen_.queries, 0);
}

TEST_F(ScreenModuleFixture, SwitchIsHandedThe124ByteRecordWithOnlyTheTableFieldsSet) {
    screen_.caps = {1280, 1024, 32, 75};
    SaveDesktopMode();
    SetGameMode();
    ApplyMode(0);
    ApplyMode(1);
    // Fatal on a mismatch, because the loop below indexes handed and flags by call number.
    ASSERT_EQ(screen_.handed.size(), 2u);
    struct Expected {
        std::uint32_t w, h, d, r;
    };
    const Expected expected[] = {{640, 480, 16, 0}, {1280, 1024, 32, 75}};
    for (std::size_t call = 0; call < 2; ++call) {
        const DevModeBytes& b = screen_.handed[call];
        SCOPED_TRACE(call == 0 ? "ApplyMode(0)" : "ApplyMode(1)");
        EXPECT_EQ(screen_.flags[call], 0x80000000u);
        // dmSize is two bytes wide; word() would also read the two bytes after it.
        EXPECT_EQ(b[devmode_offset::dmSize] | b[devmode_offset::dmSize + 1] << 8, 124);
        EXPECT_EQ(word(b, devmode_offset::dmFields), 0x001C0000u) << "no refresh rate is ever asked for";
        EXPECT_EQ(word(b, devmode_offset::dmPelsWidth), expected[call].w);
        EXPECT_EQ(word(b, devmode_offset::dmPelsHeight), expected[call].h);
        EXPECT_EQ(word(b, devmode_offset::dmBitsPerPel), expected[call].d);
        EXPECT_EQ(word(b, devmode_offset::dmDisplayFrequency), expected[call].r);
        // Every byte outside those six fields is zero, the two names included.
        for (std::size_t i = 0; i < kDevModeSize; ++i) {
            // The ranges are dmSize at 36, dmFields at 40, depth, width and height from 104 to
            // 115, and the refresh from 120 to the end. That makes 2 + 4 + 12 + 4 = 22 bytes that
            // may be set, and the other 102 of the 124 must be zero.
            const bool set = (i >= 36 && i < 38) || (i >= 40 && i < 44) || (i >= 104 && i < 116) || i >= 120;
            if (!set) {
                EXPECT_EQ(b[i], 0) << "byte " << i;
            }
        }
    }
}

struct ResultCase {
    std::int32_t switchResult;
    bool applied;
};

// Can stay in the unnamed namespace, since ResultCase is declared there too and lookup by argument
// finds it.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << "result " << c.switchResult;
}

class SwitchResult : public ScreenModuleFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SwitchResult, ApplyModeIsTrueExactlyWhenTheSwitchReportsSuccess) {
    screen_.result = GetParam().switchResult;
    screen_.caps = {1024, 768, 24, 60};
    SaveDesktopMode();
    SetGameMode();
    EXPECT_EQ(ApplyMode(0), GetParam().applied);
    EXPECT_EQ(ApplyMode(1), GetParam().applied);
    EXPECT_EQ(screen_.handed.size(), 2u);
}

// Both signs appear among the failures, so neither a test for nonnegative results nor one for
// nonpositive results would pass: success is one exact value.
INSTANTIATE_TEST_SUITE_P(Results, SwitchResult,
                         ::testing::Values(ResultCase{DISP_CHANGE_SUCCESSFUL, true},
                                           ResultCase{DISP_CHANGE_FAILED, false},
                                           ResultCase{DISP_CHANGE_BADMODE, false}, ResultCase{1, false},
                                           ResultCase{-5, false}, ResultCase{0x7FFFFFFF, false}));

TEST_F(ScreenModuleFixture, WhatTheSwitchLeavesInTheRecordStaysInIt) {
    SetGameMode();
    screen_.result = DISP_CHANGE_FAILED;
    // Writes just the low byte of the refresh. SetGameMode left all four bytes at zero, so the
    // field then reads 60.
    screen_.scribble = [](DevModeBytes& b) {
        b[116] = 0x2A; // dmDisplayFlags
        b[devmode_offset::dmDisplayFrequency] = 60;
    };
    // The switch fails here, which shows that its writes are kept even when ApplyMode does not
    // succeed.
    ApplyMode(0);
    EXPECT_EQ(DisplayModes(0).dmDisplayFlags, 0x2Au);
    EXPECT_EQ(DisplayModes(0).dmDisplayFrequency, 60u);
    EXPECT_EQ(DisplayModes(0).dmPelsWidth, 640u);
    EXPECT_EQ(DisplayModes(1), DevMode{});
}

TEST_F(ScreenModuleFixture, AnIndexOutsideTheTwoRecordsSwitchesNothing) {
    // Fills the game's record first, so a refusal below comes from the index and not from an empty
    // record.
    SetGameMode();
    for (const std::int32_t index : {-1, 2, 100, INT32_MIN}) {
        EXPECT_FALSE(ApplyMode(index)) << index;
        EXPECT_THROW(DisplayModes(index), std::out_of_range) << index;
    }
    EXPECT_TRUE(screen_.handed.empty());
}

// Does not use ScreenModuleFixture, because these tests select a platform by name through
// usePlatform instead of installing the fake.
class PlatformWithoutModeSwitch : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { resetModes(); }
    void TearDown() override {
        setPlatform(nullptr);
        resetModes();
    }
};

TEST_P(PlatformWithoutModeSwitch, RefusesEverySwitch) {
    usePlatform(GetParam());
    SaveDesktopMode();
    SetGameMode();
    EXPECT_FALSE(ApplyMode(0));
    EXPECT_FALSE(ApplyMode(1));
    EXPECT_EQ(DisplayModes(0), expectedRecord(640, 480, 16, 0))
        << "a refusal leaves the records as they were";
    // Such a platform yields zeros for the screen, yet SaveDesktopMode still fills in the size and
    // dmFields, so this is not the same as a record that was never saved.
    EXPECT_EQ(DisplayModes(1), expectedRecord(0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(QtPlatforms, PlatformWithoutModeSwitch,
                         ::testing::Values("offscreen", "wayland", "minimal", "eglfs", ""));

} // namespace
} // namespace display
