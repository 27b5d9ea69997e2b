// A lost game that enters the table, finished on the keyboard alone: the name typed, Enter (or the
// keypad's Enter) in the name box saves it, and the next Enter starts the new game's level.
#include "tests/support/realgame/GameOnServer.h"

#include <chrono>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

struct EnterKey {
    const char* name;
    const char* keysym; // as xdotool names it
};

void PrintTo(const EnterKey& k, std::ostream* os) {
    *os << k.name;
}

const EnterKey kEnterKeys[] = {{"Return", "Return"}, {"KeypadEnter", "KP_Enter"}};

class RealKeyboardName : public GameOnServer, public ::testing::WithParamInterface<EnterKey> {};

// Regression: Enter in the name box did nothing, and nothing on the screen told the way to OK.
TEST_P(RealKeyboardName, EnterInTheNameBoxSavesTheTypedName) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    // With no file yet the score enters at rank 1, whose emptied box has the focus.
    xdotool({"type", "--delay", "40", "Mia"});
    xdotool({"key", GetParam().keysym});
    ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait))
        << "Enter in the name box did not press OK";
    EXPECT_TRUE(highScoreFile().startsWith("Mia\r\n ")) << highScoreFile().toStdString();

    const qsizetype framesBefore = framesLogged();
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > framesBefore + 20; }, 60s))
        << "no new game on Enter after the name was saved";
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

INSTANTIATE_TEST_SUITE_P(Keys, RealKeyboardName, ::testing::ValuesIn(kEnterKeys),
                         [](const ::testing::TestParamInfo<EnterKey>& info) { return info.param.name; });

} // namespace
} // namespace ui::test
