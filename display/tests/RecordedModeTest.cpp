// The recorded configuration's text form, which crosses from the game to the guardian.
#include "display/RecordedMode.h"

#include <gtest/gtest.h>

namespace display {
namespace {

RecordedMode sample() {
    RecordedMode m;
    m.crtc = 0x41;
    m.mode = 0x4000012;
    m.x = -1024;
    m.y = 0;
    m.rotation = 2;
    m.outputs = {0x43, 0x44};
    m.modeWidth = 1024;
    m.modeHeight = 768;
    m.screenWidth = 2048;
    m.screenHeight = 768;
    m.screenMmWidth = 541;
    m.screenMmHeight = 203;
    return m;
}

TEST(RecordedModeText, ComesBackExactlyAsItWent) {
    const auto back = recordedModeFromText(toText(sample()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sample());
}

class MalformedRecordText : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedRecordText, IsRejected) {
    EXPECT_FALSE(recordedModeFromText(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedRecordText,
                         ::testing::Values("", "65 67", "65 67 0 0 1 1024 768 1024 768 270 203", // no output
                                           "65 67 0 0 1 1024 768 1024 768 270 203 68 x", // trailing word
                                           "65 67 0 0 1 1024 768 1024 768 270 203 68x",  // glued garbage
                                           "-65 67 0 0 1 1024 768 1024 768 270 203 68",  // negative id
                                           "+65 67 0 0 1 1024 768 1024 768 270 203 68",  // sign
                                           "65  67 0 0 1 1024 768 1024 768 270 203 68",  // empty word
                                           "0 67 0 0 1 1024 768 1024 768 270 203 68",    // no crtc
                                           "65 67 0 0 1 0 768 1024 768 270 203 68",      // no width
                                           "65 67 0 0 1 1024 768 1024 99999999999 270 203 68", // out of range
                                           "65 67 0 0 1 1024 768 1024 768 -5 203 68")); // negative size

} // namespace
} // namespace display
