// Glim's entry point: the application object, the fonts, and the launcher window, which does the
// rest in its handlers.
#include "desktop/Activation.h"
#include "desktop/ApplicationSettings.h"
#include "desktop/DisplayCheck.h"
#include "desktop/FontConfigLoad.h"
#include "desktop/OneGame.h"
#include "desktop/Platform.h"
#include "desktop/PlatformStart.h"
#include "display/ScreenModule.h"
#include "gamepad/Gamepad.h"
#include "sound/SoundLayer.h"
#include "ui/CommandLine.h"
#include "ui/Fonts.h"
#include "ui/Form1.h"
#include "ui/Form2.h"
#include "ui/LanguageChoice.h"
#include "ui/LaterStart.h"
#include "ui/Look.h"
#include "ui/PadKeys.h"
#include "ui/StartLog.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

desktop::OneGame claimDesktop(const desktop::Platform& platform, const desktop::StartActivation& activation) {
    const auto name = desktop::desktopName(platform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!name)
        return desktop::OneGame::alone();
    return desktop::OneGame::claim(desktop::guardName(geteuid(), *name), desktop::kFirstGameAnswerTimeout,
                                   [&] { return activation.toHandOn(platform); });
}

// Qt's -display names the display the windows go to; it becomes $DISPLAY for the rest of the
// process and the programs it starts, so that the one-game guard, the mode switch and the guardian
// act on the screen the game is seen on.
void settleDisplay(const ui::GameOptions& options) {
    if (!options.display.isEmpty())
        ::setenv("DISPLAY", options.display.toLocal8Bit().constData(), 1);
}

} // namespace

int main(int argc, char* argv[]) {
    ui::startClock();
    const ui::CommandLine commandLine = ui::readCommandLine(ui::argumentsOf(argc, argv));
    if (commandLine.answer)
        return ui::give(*commandLine.answer); // help, the version or a mistake: nothing is opened
    settleDisplay(commandLine.options);       // before anything reads $DISPLAY or starts a thread
    desktop::DisplayCheck displayCheck(
        desktop::DisplayEnvironment::current(commandLine.options.platform.toStdString()));
    if (const auto& problem = displayCheck.problem()) {
        std::fprintf(stderr, "glim: %s\n", problem->c_str());
        return 1;
    }
    ui::startStage("display checked");
    desktop::FontConfigLoad fontConfig; // read while the application connects to the display
    // Before the application, which takes X11's startup id out of the environment.
    const desktop::StartActivation activation = desktop::StartActivation::fromEnvironment();
    desktop::watchPlatformStart(displayCheck.target());
    QApplication app(argc, argv);
    desktop::platformStarted();
    // The platform is told once, here, and handed on; its application-wide settings come before
    // any window.
    const desktop::Platform platform = desktop::Platform::ofApplication();
    desktop::settleApplication(platform);
    displayCheck.release(); // the application's own connection now keeps the server up
    ui::startStage("application");
    // One game per desktop, settled before the main window records and switches the screen's
    // mode: a second start brings the first game to the front, handing it the activation the desktop
    // gave this start, and ends.
    desktop::OneGame oneGame = claimDesktop(platform, activation);
    if (!oneGame.plays())
        activation.finishWithoutWindow(platform);
    if (oneGame.role() == desktop::OneGame::Role::SecondAnswered)
        return 0;
    if (oneGame.role() == desktop::OneGame::Role::SecondSilent) {
        std::fprintf(stderr, "glim: a game already runs on this desktop but does not answer\n");
        return 1;
    }
    activation.useForThisStart(platform);
    if (!oneGame.maySwitchMode())
        std::fprintf(stderr, "glim: the one-game guard of this desktop cannot be had; the display's mode is "
                             "left as it is\n");
    ui::startStage("one game claimed");
    // Only the launcher ends the program; hiding the main window does not.
    QApplication::setQuitOnLastWindowClosed(false);
    fontConfig.wait();
    ui::installFontSubstitutes();
    ui::useGameStyle();
    ui::startStage("fonts and style");
    // Before any window: the windows read their texts as they make their controls.
    ui::useLanguage(ui::chooseLanguage(ui::LocaleEnvironment::current(), commandLine.options.language,
                                       ui::gameCatalogues()));
    ui::startStage("language");
    // --no-mode-switch leaves the desktop's mode alone; the game then draws its scene larger. So
    // does a game without the guard: another game may have switched the screen already, and the
    // mode it shows now need not be the desktop's.
    const bool modeSwitch = commandLine.options.modeSwitch && oneGame.maySwitchMode();
    display::usePlatform(platform.qtName(), modeSwitch);
    ui::startStage("platform");

    // --mute: the windows show the sign for a sound that is off from the start.
    sound::SoundLayer::instance().setSoundOff(commandLine.options.soundOff);
    ui::Form2 launcher(nullptr, platform);
    ui::startStage("launcher made");
    launcher.Form_Load();
    launcher.show();
    ui::startStage("windows shown");
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [](QWindow* focused) {
        if (focused)
            ui::startStage("a window has the focus");
    });
    // The pads are looked for once a window has the focus: the first window does not need them, and
    // SDL loads on the pad's own thread.
    gamepad::Gamepad pad(ui::keyboardPace());
    launcher.form1()->usePad(pad);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &pad, [&pad](QWindow* focused) {
        if (focused)
            pad.start();
    });
    // A later start on this desktop acts as the launcher's resize does: the main window is shown
    // (loaded again if it was closed on its own) and takes the focus back from whatever program
    // has it now, where the desktop lets it.
    oneGame.serve([&launcher, &platform](const std::string& handedOn) {
        ui::comeBackForLaterStart(launcher, platform, handedOn);
    });
    return QApplication::exec();
}
