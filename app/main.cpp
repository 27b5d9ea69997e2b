// Glim's entry point: the application object, the fonts, and the launcher window, which does the
// rest in its handlers.
#include "app/CommandLine.h"
#include "desktop/Activation.h"
#include "desktop/ApplicationSettings.h"
#include "desktop/DisplayCheck.h"
#include "desktop/FontConfigLoad.h"
#include "desktop/OneGame.h"
#include "desktop/Platform.h"
#include "desktop/PlatformStart.h"
#include "display/ScreenModule.h"
#include "gamepad/Gamepad.h"
#include "input/PadKeys.h"
#include "settings/KeptSettings.h"
#include "sound/SoundLayer.h"
#include "speech/Speaker.h"
#include "texts/LanguageChoice.h"
#include "texts/Translations.h"
#include "ui/Form1.h"
#include "ui/Form2.h"
#include "ui/LaterStart.h"
#include "ui/StartLog.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// How long after a window first takes the keyboard the sound device opens.
inline constexpr auto kSoundAfterFocus = std::chrono::milliseconds(150);

desktop::OneGame claimDesktop(const desktop::Platform& platform, const desktop::StartActivation& activation) {
    const auto name = desktop::desktopName(platform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                           std::getenv("XDG_RUNTIME_DIR"));
    if (!name)
        return desktop::OneGame::alone();
    return desktop::OneGame::claim(desktop::guardName(geteuid(), *name), desktop::kFirstGameAnswerTimeout,
                                   [&] { return activation.toHandOn(platform); });
}

// Qt's -display names the display the windows go to; it becomes $DISPLAY for the rest of the
// process and the programs it starts, so that the one-game guard, the mode switch and the guardian
// act on the screen the game is seen on.
void exportDisplayArgument(const app::GameOptions& options) {
    if (!options.display.isEmpty())
        ::setenv("DISPLAY", options.display.toLocal8Bit().constData(), 1);
}

} // namespace

int main(int argc, char* argv[]) {
    desktop::reportUncaughtErrors();
    ui::startClock();
    const app::CommandLine commandLine = app::readCommandLine(app::argumentsOf(argc, argv));
    if (commandLine.answer)
        return app::writeAnswer(*commandLine.answer); // help, the version or a mistake: nothing is opened
    exportDisplayArgument(commandLine.options);       // before anything reads $DISPLAY or starts a thread
    desktop::DisplayCheck displayCheck(
        desktop::DisplayEnvironment::current(commandLine.options.platform.toStdString()));
    if (const auto& problem = displayCheck.problem()) {
        std::fprintf(stderr, "glim: %s\n", problem->c_str());
        return 1;
    }
    ui::startStage("display checked");
    // Before the application, which takes X11's startup id out of the environment.
    const desktop::StartActivation activation = desktop::StartActivation::fromEnvironment();
    desktop::prepareStartEnvironment(activation); // before any thread reads the environment
    desktop::FontConfigLoad fontConfig;           // read while the application connects to the display
    desktop::watchPlatformStart(displayCheck.target());
    QApplication app(argc, argv);
    desktop::platformStarted();
    // The platform is told once, here, and handed on; its application-wide settings come before
    // any window.
    const desktop::Platform platform = desktop::Platform::ofApplication();
    desktop::applyApplicationSettings(platform);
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
    widgets::installFontSubstitutes();
    widgets::useGameStyle();
    ui::startStage("fonts and style");
    // Before any window: the windows read their texts as they make their controls.
    const std::string language = texts::chooseLanguage(texts::LocaleEnvironment::current(),
                                                       commandLine.options.language, texts::gameCatalogues());
    texts::useLanguage(language);
    speech::Speaker::instance().setLanguage(language); // spoken goals speak the texts' language
    ui::startStage("language");
    // --no-mode-switch leaves the desktop's mode alone; the game then draws its scene larger. So
    // does a game without the guard: another game may have switched the screen already, and the
    // mode it shows now need not be the desktop's.
    const bool modeSwitch = commandLine.options.modeSwitch && oneGame.maySwitchMode();
    display::usePlatform(platform.qtName(), modeSwitch);
    ui::startStage("platform");

    // The choices kept from earlier games; --mute wins for this start and is not kept.
    settings::KeptSettings kept(settings::userSettingsPath());
    // --mute: the windows show the sign for a sound that is off from the start.
    sound::SoundLayer::instance().setSoundOff(commandLine.options.soundOff || kept.choices().soundOff);
    ui::Form2 launcher(nullptr, platform);
    launcher.keepChoicesIn(&kept);
    ui::startStage("launcher made");
    launcher.Form_Load();
    launcher.show();
    ui::startStage("windows shown");
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [](QWindow* focused) {
        if (focused)
            ui::startStage("a window has the focus");
    });
    // The pads are looked for, and the sound device opened, once a window has the focus: the first
    // window needs neither, and SDL loads on their own threads. The device waits a moment longer,
    // until the window has been drawn; the first sound (the end of a level) is more than a second
    // of play away.
    gamepad::Gamepad pad(input::keyboardPace());
    launcher.form1()->usePad(pad);
    // --speak, or spoken goals kept from an earlier game, turn them on then too: the synthesizer
    // loads on its own thread. --speak is not kept.
    bool soundAsked = false;
    const bool speak = commandLine.options.speak || kept.choices().speak;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &pad,
                     [&pad, &soundAsked, &launcher, speak](QWindow* focused) {
                         if (!focused)
                             return;
                         pad.start();
                         if (std::exchange(soundAsked, true))
                             return;
                         if (speak)
                             launcher.form1()->setSpokenGoals(true);
                         QTimer::singleShot(kSoundAfterFocus, qApp,
                                            [] { sound::SoundLayer::instance().open(); });
                     });
    // A later start on this desktop acts as the launcher's resize does: the main window is shown
    // (loaded again if it was closed on its own) and takes the focus back from whatever program
    // has it now, where the desktop lets it.
    oneGame.serve([&launcher, &platform](const std::string& handedOn) {
        ui::comeBackForLaterStart(launcher, platform, handedOn);
    });
    return QApplication::exec();
}
