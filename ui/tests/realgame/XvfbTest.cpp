// The real glim binary on a real X server (Xvfb), driven with xdotool: it starts, Enter presses
// the focused Continue, frames are logged, and Exit ends it with exit code 0. And the binary
// without any display.
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/realgame/RunningGame.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using namespace ::test_support;

class XvfbGame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xdotoolInstalled())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        server.emplace(XvfbServer::start());
        if (!server->isRunning() && server->failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << server->failure();
        ASSERT_TRUE(server->isRunning()) << server->failure();
    }

    // Runs xdotool and gives its output; fails the test when it does not finish.
    QString xdotool(const QStringList& arguments) {
        std::vector<std::string> words;
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        const auto out = test_support::xdotool(server->displayName(), words, kGenerousWait);
        EXPECT_TRUE(out) << arguments.join(' ').toStdString();
        return QString::fromStdString(out.value_or(std::string{}));
    }

    std::optional<XvfbServer> server;
};

TEST_F(XvfbGame, StartsPlaysOnEnterLogsFramesAndExitsWithCodeZero) {
    ScratchFolder folder; // the game's working directory, for its high-score file
    RunningGame game(gameOnDisplay(server->displayName(), folder.path()));
    ASSERT_TRUE(game.isStarted());

    // The main window at the corner, filling the screen; the launcher far out of sight.
    const QStringList shown =
        xdotool({"search", "--sync", "--onlyvisible", "--name", "^Glim$"}).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(shown.isEmpty());
    // Both windows are mapped (Qt's own unmapped helper window carries the name too).
    const QStringList all =
        xdotool({"search", "--onlyvisible", "--name", "^Glim$"}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(all.size(), 2);
    int onScreen = 0, outOfSight = 0;
    const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    for (const QString& id : all) {
        const auto match = position.match(xdotool({"getwindowgeometry", id}));
        ASSERT_TRUE(match.hasMatch());
        const int x = match.captured(1).toInt(), y = match.captured(2).toInt();
        if (x == 0 && y == 0)
            ++onScreen;
        else if (x < -6000 && y < -6000)
            ++outOfSight;
    }
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(outOfSight, 1);

    // Enter presses Continue, which has the focus; the level's frames show up in the log.
    xdotool({"key", "Return"});
    EXPECT_TRUE(game.waitForFrames(20, std::chrono::seconds(20))) << game.logTail();

    // Exit, at (512, 144) and 113 x 25 on the screen.
    xdotool({"mousemove", "568", "156", "click", "1"});
    const auto status = game.wait(kGenerousWait);
    ASSERT_TRUE(status) << "Exit did not end the game";
    EXPECT_EQ(describeStatus(*status), "exit code 0");
}

// Without any display Qt would abort with a core dump; the game says why in one line instead.
TEST(NoDisplay, WithoutADisplayTheGameSaysSoInOneLineAndExitsWithCodeOne) {
    GameLaunch launch;
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const GameEnd run = runGameToEnd(launch);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode(), 1);
    const QString message = QString::fromLocal8Bit(QByteArray::fromStdString(run.errors));
    EXPECT_TRUE(message.startsWith("glim: ")) << message.toStdString();
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
}

// What --help and --version do with an output they cannot write: a full disk, a closed
// descriptor. Each says so on standard error and exits with 1, as other command-line programs do;
// the one written to a file writes there and exits with 0.
struct OutputCase {
    const char* name;
    const char* argument;
    enum class Output { FullDisk, Closed, File } output;
    int exitCode;
    const char* told; // standard error, whole
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

const OutputCase kOutputCases[] = {
    {"HelpToAFullDisk", "--help", OutputCase::Output::FullDisk, 1,
     "glim: cannot write to standard output: No space left on device\n"},
    {"VersionToAFullDisk", "--version", OutputCase::Output::FullDisk, 1,
     "glim: cannot write to standard output: No space left on device\n"},
    {"HelpToAClosedOutput", "--help", OutputCase::Output::Closed, 1,
     "glim: cannot write to standard output: Bad file descriptor\n"},
    {"VersionToAFile", "--version", OutputCase::Output::File, 0, ""},
};

class CommandLineOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CommandLineOutput, AnOutputThatCannotBeWrittenIsToldAndEndsWithCodeOne) {
    const OutputCase& c = GetParam();
    ScratchFolder folder;
    const QString written = QString::fromStdString(folder.filePath("out"));
    QProcess glim;
    if (c.output == OutputCase::Output::FullDisk)
        glim.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (c.output == OutputCase::Output::File)
        glim.setStandardOutputFile(written);
    else
        glim.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    glim.start(QString::fromStdString(gameBinary()), {QString::fromLatin1(c.argument)});
    ASSERT_TRUE(glim.waitForFinished(10000));
    EXPECT_EQ(glim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(glim.exitCode(), c.exitCode);
    EXPECT_EQ(glim.readAllStandardError().toStdString(), c.told);
    if (c.output == OutputCase::Output::File) {
        QFile out(written);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll().toStdString(), "Glim " GLIM_VERSION "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, CommandLineOutput, ::testing::ValuesIn(kOutputCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

} // namespace
