// The offscreen window tests' application made to look as the game does: its font substitutes and
// its style, set once before the first case as the game sets them at start, with the desktop's
// application-wide settings.
#include "desktop/ApplicationSettings.h"
#include "tests/support/TestProgram.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

namespace {

const bool added = test_support::addProgramStep({.withApplication = [] {
    desktop::applyApplicationSettings(desktop::Platform::ofApplication());
    widgets::installFontSubstitutes();
    widgets::useGameStyle();
}});

} // namespace
