// One frame of play on the real playfield of a shown main window (Qt's offscreen platform unless
// another is asked for): clear, the ship, 30 objects, refresh.
#include "game/Random.h"
#include "ui/Form1.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

ui::Form1* form1 = nullptr;

void BM_PlayfieldFrame(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        form1->clearPlayfield();
        form1->drawAvion(224, 320);
        // Ten of each family, spread over the columns and heights as in a Hard level.
        for (int i = 1; i <= 10; ++i) {
            const int y = (frame * 2 + i * 37) % 352;
            form1->drawIkonice(3 + i % 6, (i * 3 % 15) * 32, y);
            form1->drawIkonice(2, (i * 7 % 15) * 32, (y + 120) % 352);
            form1->drawIkonice(1, (i * 11 % 15) * 32, (y + 240) % 352);
        }
        form1->refreshPlayfield();
        ++frame;
    }
}
BENCHMARK(BM_PlayfieldFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::installFontSubstitutes();
    widgets::useGameStyle();
    game::SeededRandom random(1);
    ui::Form1 form(&random);
    form.load();
    form.showMaximized();
    QApplication::processEvents();
    form1 = &form;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
