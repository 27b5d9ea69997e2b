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
    // The display module's guardian, which puts the desktop's mode back should the game end
    // without doing so, is this program started again: it must not touch Qt at all.
    if (const int status = display::guardianMainIfAsked(argc, argv); status != -1)
        return status;
    if (const auto problem = ui::displayProblem(ui::DisplayEnvironment::current())) {
        std::fprintf(stderr, "glim: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // Only the launcher ends the program; hiding the main window does not.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::installFontSubstitutes();
    ui::useGameStyle();
    display::usePlatform(QGuiApplication::platformName().toStdString());

    ui::Form2 launcher;
    launcher.Form_Load();
    launcher.show();
    return QApplication::exec();
}
