// Glim's entry point: the application object, the fonts, and the launcher window, which does the
// rest in its handlers.
#include "display/ScreenModule.h"
#include "ui/DisplayCheck.h"
#include "ui/Fonts.h"
#include "ui/Form2.h"
#include "ui/Look.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (const auto problem = ui::displayProblem(ui::DisplayEnvironment::current())) {
        std::fprintf(stderr, "glim: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // Only the launcher ends the program; hiding the main window does not.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::installFontSubstitutes();
    ui::useGameStyle();
    // --no-mode-switch leaves the desktop's mode alone; the game then draws its scene larger.
    const bool modeSwitch = !QCoreApplication::arguments().contains(QStringLiteral("--no-mode-switch"));
    display::usePlatform(QGuiApplication::platformName().toStdString(), modeSwitch);

    ui::Form2 launcher;
    launcher.Form_Load();
    launcher.show();
    return QApplication::exec();
}
