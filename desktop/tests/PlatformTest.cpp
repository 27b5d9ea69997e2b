// Which kind of desktop each of Qt's platform names is, and what follows from the kind.
#include "desktop/Platform.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace desktop::test {
namespace {

struct NameCase {
    const char* qtName;
    Platform::Kind kind;
    bool placesWindows;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.qtName << '"';
}

const NameCase kNameCases[] = {
    {"xcb", Platform::Kind::X11, true},
    // Qt's platform with options, as QT_QPA_PLATFORM or -platform may name it.
    {"xcb:nomitshm", Platform::Kind::X11, true},
    {"wayland", Platform::Kind::Wayland, false},
    {"wayland-egl", Platform::Kind::Wayland, false},
    {"offscreen", Platform::Kind::Other, false},
    {"minimal", Platform::Kind::Other, false},
    {"vnc", Platform::Kind::Other, false},
    {"eglfs", Platform::Kind::Other, false},
    {"", Platform::Kind::Other, false},
    // Only the name's beginning counts: a name that merely holds "xcb" is another platform.
    {"notxcb", Platform::Kind::Other, false},
};

class PlatformNamed : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlatformNamed, TellsTheKindOfDesktopAndKeepsQtsName) {
    const Platform platform = Platform::named(GetParam().qtName);
    EXPECT_EQ(platform.kind(), GetParam().kind);
    EXPECT_EQ(platform.placesWindows(), GetParam().placesWindows);
    EXPECT_EQ(platform.qtName(), GetParam().qtName);
}

INSTANTIATE_TEST_SUITE_P(QtNames, PlatformNamed, ::testing::ValuesIn(kNameCases));

TEST(PlatformOfApplication, IsThePlatformTheApplicationOpened) {
    const Platform platform = Platform::ofApplication();
    EXPECT_EQ(platform.qtName(), QGuiApplication::platformName().toStdString());
    EXPECT_EQ(platform.kind(), Platform::named(platform.qtName()).kind());
}

} // namespace
} // namespace desktop::test
