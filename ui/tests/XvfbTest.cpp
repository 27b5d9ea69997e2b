// The real glim binary on a real X server (Xvfb), driven with xdotool: it starts, Enter presses
// the focused Continue, frames are logged, and Exit ends it with exit code 0. And the binary
// without any display.
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

class XvfbGame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test_support::xdotoolInstalled())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        server.emplace(test_support::XvfbServer::start());
        if (!server->isRunning() && server->failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << server->failure();
        ASSERT_TRUE(server->isRunning()) << server->failure();
        env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(server->displayName()));
        env.remove("QT_QPA_PLATFORM"); // the real X platform, as a player's desktop has it
        env.remove("WAYLAND_DISPLAY");
    }

    // Runs xdotool and gives its output; fails the test when it does not finish.
    QString xdotool(const QStringList& arguments, int timeoutMs = 10000) {
        std::vector<std::string> words;
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        const auto out =
            test_support::xdotool(server->displayName(), words, std::chrono::milliseconds(timeoutMs));
        EXPECT_TRUE(out) << arguments.join(' ').toStdString();
        return QString::fromStdString(out.value_or(std::string{}));
    }

    std::optional<test_support::XvfbServer> server;
    QProcessEnvironment env;
};

TEST_F(XvfbGame, StartsPlaysOnEnterLogsFramesAndExitsWithCodeZero) {
    QTemporaryDir folder; // the game's working directory, for its high-score file
    QProcess game;
    QProcessEnvironment gameEnv = env;
    gameEnv.insert("QT_LOGGING_RULES", "glim.frame.debug=true");
    gameEnv.insert("QT_MESSAGE_PATTERN", "%{category} %{message}");
    gameEnv.insert("SDL_AUDIODRIVER", "dummy");
    game.setProcessEnvironment(gameEnv);
    game.setWorkingDirectory(folder.path());
    game.start(QStringLiteral(GLIM_BINARY), {});
    ASSERT_TRUE(game.waitForStarted(5000));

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
    QByteArray log;
    test_support::waitUntil(
        [&] {
            if (log.count("glim.frame") >= 20 || game.state() != QProcess::Running)
                return true;
            game.waitForReadyRead(200);
            log += game.readAllStandardError();
            return false;
        },
        std::chrono::seconds(20), "the level's frames", std::chrono::milliseconds(0));
    EXPECT_GE(log.count("glim.frame"), 20) << log.toStdString();

    // Exit, at (512, 144) and 113 x 25 on the screen.
    xdotool({"mousemove", "568", "156", "click", "1"});
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

// Without any display Qt would abort with a core dump; the game says why in one line instead.
TEST(NoDisplay, WithoutADisplayTheGameSaysSoInOneLineAndExitsWithCodeOne) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(GLIM_BINARY), {});
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 1);
    const QString message = QString::fromLocal8Bit(game.readAllStandardError());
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
    QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("out"));
    QProcess glim;
    if (c.output == OutputCase::Output::FullDisk)
        glim.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (c.output == OutputCase::Output::File)
        glim.setStandardOutputFile(written);
    else
        glim.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    glim.start(QStringLiteral(GLIM_BINARY), {QString::fromLatin1(c.argument)});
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
