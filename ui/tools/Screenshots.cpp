// Renders the main window as the player sees it right after start and during play, into two PNG
// files: screenshot-start.png and screenshot-play.png in the folder given as the first argument.
// Runs on Qt's offscreen platform, with a seeded game so the pictures come out the same each time.
#include "game/Random.h"
#include "ui/Form1.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {
inline constexpr int kFramesBeforePlayShot = 90;

// The 640 x 480 scene, wherever it lies in the window (offscreen the switch is refused and the
// window is larger than the scene).
bool save(ui::Form1& window, const QString& path) {
    const bool ok = window.grab(window.controls().Scene->geometry()).save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::installFontSubstitutes();
    widgets::useGameStyle();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    game::SeededRandom random(2026);
    ui::Form1 form1(&random);
    form1.load();
    form1.showOnGameMonitor();
    QApplication::processEvents();
    bool ok = save(form1, out.filePath(QStringLiteral("screenshot-start.png")));

    // During play: a few seconds into the first level, the ship moved two columns left.
    int frames = 0;
    std::int32_t lastFrame = 0;
    QTimer shooter;
    QObject::connect(&shooter, &QTimer::timeout, [&] {
        // Counts the frames the loop has started: the timer also fires before the loop begins.
        const auto& state = form1.game().state;
        if (!state.Running || state.FrameStart == lastFrame)
            return;
        lastFrame = state.FrameStart;
        if (++frames == 20 || frames == 40)
            form1.game().Form_keydown(game::kKeyLeft, 0);
        if (frames == kFramesBeforePlayShot) {
            ok = save(form1, out.filePath(QStringLiteral("screenshot-play.png"))) && ok;
            form1.controls().Command3->click(); // New Game ends the level
        }
    });
    shooter.start(0); // fires once in every yield of the frame loop
    form1.controls().Command2->click();
    QTimer::singleShot(std::chrono::seconds(20), &app, &QApplication::quit);
    QObject::connect(&shooter, &QTimer::timeout, &app, [&] {
        if (frames >= kFramesBeforePlayShot)
            QApplication::quit();
    });
    QApplication::exec();
    return ok && frames >= kFramesBeforePlayShot ? 0 : 1;
}
