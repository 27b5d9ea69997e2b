// Glim's entry point: the application object, the fonts, and the launcher window, which does the
// rest in its handlers.
#include "display/ScreenModule.h"
#include "ui/DisplayCheck.h"
#include "ui/FontConfigLoad.h"
#include "ui/Fonts.h"
#include "ui/Form2.h"
#include "ui/LanguageChoice.h"
#include "ui/Look.h"
#include "ui/OneGame.h"
#include "ui/StartLog.h"
#include "ui/Translations.h"
#include "ui/X11Time.h"

#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

ui::OneGame claimDesktop(const std::string& platform) {
    const auto desktop = ui::desktopName(platform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    const auto folder = desktop ? ui::lockFolder(std::getenv("XDG_RUNTIME_DIR")) : std::nullopt;
    if (!folder)
        return ui::OneGame::alone();
    return ui::OneGame::claim(*folder, *desktop);
}

// --lang CODE (or --lang=CODE) names the language of the texts in place of the system's.
std::optional<std::string> wantedLanguage(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--lang") && i + 1 < arguments.size())
            return arguments[i + 1].toStdString();
        if (arguments[i].startsWith(QStringLiteral("--lang=")))
            return arguments[i].mid(7).toStdString();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    ui::startClock();
    ui::DisplayCheck displayCheck(ui::DisplayEnvironment::current());
    if (const auto& problem = displayCheck.problem()) {
        std::fprintf(stderr, "glim: %s\n", problem->c_str());
        return 1;
    }
    ui::FontConfigLoad fontConfig; // read while the application connects to the display
    QApplication app(argc, argv);
    displayCheck.release(); // the application's own connection now keeps the server up
    ui::startStage("application");
    // One game per desktop, settled before the main window records and switches the screen's
    // mode: a second start brings the first game to the front and ends.
    ui::OneGame desktop = claimDesktop(QGuiApplication::platformName().toStdString());
    if (desktop.role() == ui::OneGame::Role::SecondAnswered)
        return 0;
    if (desktop.role() == ui::OneGame::Role::SecondSilent) {
        std::fprintf(stderr, "glim: a game already runs on this desktop but does not answer\n");
        return 1;
    }
    ui::startStage("one game claimed");
    // Only the launcher ends the program; hiding the main window does not.
    QApplication::setQuitOnLastWindowClosed(false);
    fontConfig.wait();
    ui::installFontSubstitutes();
    ui::useGameStyle();
    ui::startStage("fonts and style");
    // Before any window: the windows read their texts as they make their controls.
    ui::useLanguage(ui::chooseLanguage(ui::LocaleEnvironment::current(),
                                       wantedLanguage(QCoreApplication::arguments()), ui::gameCatalogues()));
    ui::startStage("language");
    // --no-mode-switch leaves the desktop's mode alone; the game then draws its scene larger.
    const bool modeSwitch = !QCoreApplication::arguments().contains(QStringLiteral("--no-mode-switch"));
    display::usePlatform(QGuiApplication::platformName().toStdString(), modeSwitch);
    ui::startStage("platform");

    ui::Form2 launcher;
    ui::startStage("launcher made");
    launcher.Form_Load();
    launcher.show();
    ui::startStage("windows shown");
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [](QWindow* focused) {
        if (focused)
            ui::startStage("a window has the focus");
    });
    // A later start on this desktop acts as the launcher's resize does: the main window is shown
    // (loaded again if it was closed on its own) and takes the focus back from whatever program
    // has it now.
    desktop.serve([&launcher] {
        ui::takeTheServersTimeNow();
        launcher.Form_Resize();
    });
    return QApplication::exec();
}
