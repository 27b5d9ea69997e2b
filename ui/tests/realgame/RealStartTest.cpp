// The real glim binary's start, on Xorg's dummy driver where a switch of the mode shows: what the
// command line answers without touching any screen, the one line a display it cannot reach gets,
// and the display every part acts on when Qt's -display names another than $DISPLAY.
#include "tests/support/TopLevelWindows.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/XrandrQuery.h"
#include "tests/support/realgame/RunningGame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace ::test_support;

// A start that cannot open its display ends within this, the hung server's case included.
inline constexpr auto kGivesUpWithin = 5s;

// A start of the binary in `folder` with the test's own environment without any display, plus
// `extra`; core dumps allowed as far as the system lets them, so that an abort would leave its
// core file there.
GameLaunch launchIn(const std::string& folder, const QStringList& arguments, const QStringList& extra) {
    GameLaunch launch;
    launch.folder = folder;
    launch.coreDumps = true;
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
    launch.environment["SDL_AUDIODRIVER"] = "dummy";
    for (const QString& setting : extra)
        launch.environment[setting.section('=', 0, 0).toStdString()] = setting.section('=', 1).toStdString();
    for (const QString& argument : arguments)
        launch.arguments.push_back(argument.toLocal8Bit().toStdString());
    return launch;
}

GameEnd runToEnd(const QStringList& arguments, const QStringList& environment, const std::string& folder) {
    return runGameToEnd(launchIn(folder, arguments, environment));
}

QStringList entriesOf(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool clickAt(const std::string& display, int x, int y) {
    return xdotoolSucceeds(display, {"mousemove", std::to_string(x), std::to_string(y), "click", "1"},
                           kGenerousWait);
}

// An Xorg with the dummy driver at 1024 x 768 for each test, and a runtime folder of its own for
// the one-game lock.
class RealStart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xdotoolInstalled())
            GTEST_SKIP() << "xdotool is needed (scripts/deps --test installs it)";
        server_.emplace(XorgServer::start(dummyConfig()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
        ASSERT_TRUE(runtime_.isValid() && folder_.isValid()); // each readable by its owner alone
    }

    std::string display() const { return server_->displayName(); }
    std::optional<XrandrState> screen() const { return queryXrandr(display()); }
    QStringList onTheServer(const std::string& display) const {
        return {QStringLiteral("DISPLAY=") + QString::fromStdString(display),
                QStringLiteral("QT_QPA_PLATFORM=xcb"),
                QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(runtime_.path())};
    }

    // The game started in its folder with these arguments on `display`.
    std::unique_ptr<RunningGame> startGame(const QStringList& arguments, const std::string& display) const {
        return std::make_unique<RunningGame>(launchIn(folder_.path(), arguments, onTheServer(display)));
    }

    // Waits for the game's main window at the screen's corner with the keyboard focus.
    bool mainWindowShown(const std::string& display, RunningGame& game) {
        TopLevelWindows windows(display);
        return windows.isOpen() &&
               waitUntil(
                   [&] {
                       if (!game.isRunning())
                           return true;
                       const auto window = windows.mappedAt("Glim", 0, 0);
                       return window && windows.hasFocus(*window);
                   },
                   kGenerousWait, "the main window with the focus") &&
               game.isRunning();
    }

    std::optional<XorgServer> server_;
    ScratchFolder runtime_;
    ScratchFolder folder_; // the game's working directory
};

// Arguments that end the program before it starts: the answer on its stream and exit code, in a
// desktop session and without any display at all, and nothing opened on the way.
struct AnswerCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    bool onStandardError;
    const char* answerStart;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

const AnswerCase kAnswerCases[] = {
    {"LongHelp", {"--help"}, 0, false, "Usage: glim [options]\n"},
    {"ShortHelp", {"-h"}, 0, false, "Usage: glim [options]\n"},
    {"Version", {"--version"}, 0, false, "Glim " GLIM_VERSION "\n"},
    {"UnknownOption", {"--mute-all"}, 2, true, "glim: Unknown option 'mute-all'.\nUsage: glim [options]\n"},
    {"StrayArgument",
     {"Glim.nrz"},
     2,
     true,
     "glim: Unexpected argument 'Glim.nrz'.\nUsage: glim [options]\n"},
    {"QtOptionMissingItsValue",
     {"--no-mode-switch", "-platform"},
     2,
     true,
     "glim: Missing value after '-platform'."},
};

class CommandLineAnswer : public RealStart, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CommandLineAnswer, AnswersOnItsStreamWithItsExitCodeAndOpensNothing) {
    const AnswerCase& c = GetParam();
    for (const bool inASession : {true, false}) {
        SCOPED_TRACE(inASession ? "in a desktop session" : "without any display");
        const GameEnd run =
            runToEnd(c.arguments, inASession ? onTheServer(display()) : QStringList{}, folder_.path());
        ASSERT_TRUE(run.finished) << "the answer never came";
        EXPECT_TRUE(run.exitedNormally());
        EXPECT_EQ(run.exitCode(), c.exitCode) << run.errors;
        const std::string& answer = c.onStandardError ? run.errors : run.output;
        EXPECT_EQ(answer.rfind(c.answerStart, 0), 0u) << answer;
        EXPECT_TRUE((c.onStandardError ? run.output : run.errors).empty())
            << "the other stream: " << (c.onStandardError ? run.output : run.errors);
    }
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(guardiansOf(display()).empty()) << "a guardian was started";
    EXPECT_TRUE(entriesOf(runtime_.path()).isEmpty())
        << "the one-game lock was taken: " << entriesOf(runtime_.path()).join(' ').toStdString();
    EXPECT_TRUE(entriesOf(folder_.path()).isEmpty())
        << "written in the working folder: " << entriesOf(folder_.path()).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, CommandLineAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Arguments the game starts with: the game's own option and Qt's, each doing what it says, and the
// game ending with Exit as always.
struct PlayCase {
    const char* name;
    QStringList arguments; // "@" stands for the server's display name
    bool switches;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

const PlayCase kPlayCases[] = {
    {"NoModeSwitch", {"--no-mode-switch"}, false},
    {"QtsOwnOptions", {"-platform", "xcb", "-display", "@", "-style", "fusion", "-nograb"}, true},
    {"QtsOptionsWithTheGames", {"--display=@", "--no-mode-switch", "-style=fusion"}, false},
};

class CommandLinePlay : public RealStart, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(CommandLinePlay, TheGameStartsSwitchingAsAskedAndExitEndsIt) {
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("@"), QString::fromStdString(display()));
    const auto game = startGame(arguments, display());
    ASSERT_TRUE(game->isStarted());
    ASSERT_TRUE(mainWindowShown(display(), *game)) << game->log();

    const int width = GetParam().switches ? 640 : 1024;
    const int height = GetParam().switches ? 480 : 768;
    const auto shown = waitForScreen(display(), width, height, kGenerousWait);
    EXPECT_TRUE(shows(shown, width, height)) << describe(shown);
    EXPECT_EQ(guardiansOf(display()).size(), GetParam().switches ? 1u : 0u);

    // Exit, at (568, 156) of the scene, which an unswitched screen shows in its middle.
    const int left = (width - 640) / 2, top = (height - 480) / 2;
    ASSERT_TRUE(clickAt(display(), left + 568, top + 156));
    const auto status = game->wait(kGenerousWait);
    ASSERT_TRUE(status) << "Exit did not end the game";
    EXPECT_EQ(describeStatus(*status), "exit code 0") << game->log();
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

INSTANTIATE_TEST_SUITE_P(Plays, CommandLinePlay, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A local X socket that takes connections and never answers them: a hung server.
class SilentServer {
  public:
    SilentServer() {
        for (int number = 7000 + getpid() % 500; number < 7600 && display_.empty(); ++number) {
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(name.c_str(), F_OK) == 0)
                continue;
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, name.data(), name.size()); // abstract: no file left
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 8) == 0) {
                display_ = ":" + std::to_string(number);
            } else {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    ~SilentServer() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    const std::string& display() const { return display_; }

  private:
    int fd_ = -1;
    std::string display_;
};

// A Wayland compositor's socket that takes connections and never answers them: a hung desktop.
class SilentCompositor {
  public:
    SilentCompositor() {
        if (!folder_.isValid())
            return;
        const std::string path = folder_.filePath("wayland-silent");
        sockaddr_un address{};
        if (path.size() >= sizeof(address.sun_path))
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 8) == 0)
            path_ = path;
    }
    ~SilentCompositor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    const std::string& socketPath() const { return path_; }

  private:
    ScratchFolder folder_;
    int fd_ = -1;
    std::string path_;
};

// Displays and platforms that cannot open: Qt would abort with a core dump or, for the hung server
// and the hung compositor, wait for good. Each ends soon with exit code 1 and one line that names
// what could not open.
struct UnreachableCase {
    const char* name;
    // "@" stands for the silent server's display name, "%" for the silent compositor's socket
    QStringList environment;
    QStringList arguments;
    const char* named; // what the line names
};

void PrintTo(const UnreachableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnreachableCase kUnreachableCases[] = {
    {"NotADisplayName", {"DISPLAY=garbage"}, {}, "garbage"},
    {"UnknownHost", {"DISPLAY=nosuchhost.invalid:0"}, {}, "nosuchhost.invalid:0"},
    {"NoServerOnThePort", {"DISPLAY=127.0.0.1:999"}, {}, "127.0.0.1:999"},
    {"AskedForXOnAnUnknownHost",
     {"DISPLAY=nosuchhost.invalid:0", "QT_QPA_PLATFORM=xcb"},
     {},
     "nosuchhost.invalid:0"},
    {"QtsDisplayArgument", {"DISPLAY=:0"}, {"-display", "garbage"}, "garbage"},
    {"MissingWaylandDisplay",
     {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-glim-none", "XDG_RUNTIME_DIR=/tmp"},
     {},
     "wayland-glim-none"},
    {"UnknownPlatform", {"QT_QPA_PLATFORM=nosuchplatform", "DISPLAY=garbage"}, {}, "nosuchplatform"},
    {"UnknownPlatformArgument", {"DISPLAY=garbage"}, {"-platform", "nosuchplatform"}, "nosuchplatform"},
    {"ServerThatNeverAnswers", {"DISPLAY=@"}, {}, "@"},
    // Named only by WAYLAND_DISPLAY, Qt tries the compositor first and would wait on it for good.
    {"CompositorThatNeverAnswers", {"WAYLAND_DISPLAY=%", "DISPLAY=@"}, {}, "%"},
    {"CompositorAskedForThatNeverAnswers", {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=%"}, {}, "%"},
};

class UnreachableDisplay : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableDisplay, EndsWithinSecondsWithOneLineNamingItExitCodeOneAndNothingWritten) {
    const UnreachableCase& c = GetParam();
    SilentServer silent;
    ASSERT_FALSE(silent.display().empty()) << "no free display number for the silent server";
    const QString silentName = QString::fromStdString(silent.display());
    SilentCompositor compositor;
    ASSERT_FALSE(compositor.socketPath().empty()) << "the silent compositor has no socket";
    const QString compositorPath = QString::fromStdString(compositor.socketPath());
    QStringList environment = c.environment;
    environment.replaceInStrings(QStringLiteral("@"), silentName);
    environment.replaceInStrings(QStringLiteral("%"), compositorPath);
    ScratchFolder folder; // the working folder, where a core dump would land
    ASSERT_TRUE(folder.isValid());

    const GameEnd run = runToEnd(c.arguments, environment, folder.path());
    const QByteArray err = QByteArray::fromStdString(run.errors);
    ASSERT_TRUE(run.finished) << "still waiting after " << kGenerousWait.count() << " ms";
    EXPECT_LT(run.took, kGivesUpWithin) << run.errors;
    EXPECT_TRUE(run.exitedNormally()) << "ended by a signal";
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(err.startsWith("glim: ")) << run.errors;
    EXPECT_EQ(err.count('\n'), 1) << run.errors;
    EXPECT_TRUE(err.endsWith('\n')) << run.errors;
    const QString named = QString::fromLatin1(c.named)
                              .replace(QStringLiteral("@"), silentName)
                              .replace(QStringLiteral("%"), compositorPath);
    EXPECT_TRUE(QString::fromLocal8Bit(err).contains(named)) << run.errors;
    EXPECT_TRUE(run.output.empty()) << run.output;
    EXPECT_TRUE(entriesOf(folder.path()).isEmpty())
        << "a core dump or a table was left: " << entriesOf(folder.path()).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, UnreachableDisplay, ::testing::ValuesIn(kUnreachableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt's -display :B with DISPLAY=:A: the windows go to B, and so do the mode switch, the guardian
// and the one-game guard; A is left as it was.
class TwoServers : public RealStart {
  protected:
    void SetUp() override {
        RealStart::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        other_.emplace(XorgServer::start(dummyConfig()));
        if (!other_->isRunning())
            GTEST_SKIP() << other_->failure();
    }
    std::optional<XorgServer> other_;
};

TEST_F(TwoServers, TheDisplayArgumentIsTheScreenTheGameSwitchesGuardsAndShowsOn) {
    const std::string a = other_->displayName(); // $DISPLAY
    const std::string b = display();             // -display
    const auto game = startGame({"-display", QString::fromStdString(b)}, a);
    ASSERT_TRUE(game->isStarted());
    ASSERT_TRUE(mainWindowShown(b, *game)) << "no main window on " << b << "; the game said:\n"
                                           << game->log();
    const auto switched = waitForScreen(display(), 640, 480, kGenerousWait);
    EXPECT_TRUE(shows(switched, 640, 480)) << describe(switched);
    EXPECT_EQ(guardiansOf(b).size(), 1u) << "the guardian holds B's mode";

    // A start on B finds the first game and ends; the guard is B's.
    const GameEnd second = runToEnd({}, onTheServer(b), folder_.path());
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode(), 0) << second.errors;
    EXPECT_TRUE(game->isRunning());

    // A shows no window of the game's and kept its mode; no guardian holds it.
    const auto onA = queryXrandr(a);
    EXPECT_TRUE(shows(onA, 1024, 768)) << describe(onA);
    EXPECT_EQ(onA ? onA->modeName : "", "1024x768");
    EXPECT_TRUE(guardiansOf(a).empty());
    TopLevelWindows windowsOnA(a);
    ASSERT_TRUE(windowsOnA.isOpen());
    EXPECT_FALSE(windowsOnA.mappedAt("Glim", 0, 0)) << "a window of the game's went to A";

    ASSERT_TRUE(clickAt(b, 568, 156)); // Exit
    const auto status = game->wait(kGenerousWait);
    ASSERT_TRUE(status) << "Exit did not end the game";
    EXPECT_EQ(describeStatus(*status), "exit code 0") << game->log();
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(shows(queryXrandr(a), 1024, 768));
}

} // namespace
