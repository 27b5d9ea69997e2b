// One game per desktop, under openbox: starting Glim again while it runs and another program has
// the focus brings the running game back to the front and ends the second start with code 0.
#include "tests/support/realgame/GameOnServer.h"

#include <chrono>

namespace ui::test {
namespace {

using namespace ::test_support;
using RealGame = GameOnServer;

using namespace std::chrono_literals;

TEST_F(RealGame, ASecondStartBringsTheRunningGameBackToTheFrontAndEndsWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QString main = mainWindow();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s))
        << "active: " << activeWindow().toStdString();

    // The player turned to another program, which openbox made the active window on top.
    ASSERT_NO_FATAL_FAILURE(
        startOther(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("640x480+0+0"),
                                                QStringLiteral("another program")}));
    ASSERT_TRUE(waitUntil([&] { return !activeWindow().isEmpty() && activeWindow() != main; }, 10s))
        << "the other program never became active";

    EXPECT_EQ(startAgain(kGenerousWait), 0) << "the second start did not end with code 0";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s))
        << "the running game did not come back; active: " << activeWindow().toStdString();
    EXPECT_TRUE(gameRunning());
    EXPECT_TRUE(highScoreFile().isEmpty()) << "the second start touched the table";
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

} // namespace
} // namespace ui::test
