// How long PlaySound holds the caller with the stored settings (async): the frame loop calls it
// in the middle of a frame. Also what opening the device costs, which the sound thread pays once.
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null glim_sound_bench --benchmark_repetitions=15
#include "sound/SoundLayer.h"
#include "ui/embedsound/EmbedSound.h"

#include "sound/tests/WaveFiles.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

inline constexpr auto kSettle = std::chrono::seconds(30);

// The size and format of the level-complete sound: 16 764 samples at 14 925 per second.
QByteArray levelCompleteLike() {
    return sound::testing::withTrailingZero(sound::testing::toneFile(14925, 880, 16764.0 / 14925));
}

void BM_PlaySoundAsync(benchmark::State& state) {
    sound::SoundLayer::instance().close();
    sound::SoundLayer::instance().open(); // as main does once the window has the focus
    embedsound::EmbedSound control;
    embedsound::PropBag bag;
    bag.WriteProperty(QStringLiteral("MemWav"), levelCompleteLike(), 0);
    control.UserControl_ReadProperties(bag); // prepares the sound, as the main window's load does
    sound::SoundLayer::instance().settle(kSettle);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.PlaySound());
    state.SetLabel(sound::SoundLayer::instance().isOpen() ? "device open" : "no device");
}
BENCHMARK(BM_PlaySoundAsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the first request of a file would cost if the control did not prepare it at load: each
// iteration plays a file that differs from the last in one sample, so it is decoded anew.
void BM_PlaySoundAsyncUndecoded(benchmark::State& state) {
    sound::SoundLayer::instance().close();
    sound::SoundLayer::instance().open();
    sound::SoundLayer::instance().settle(kSettle);
    embedsound::EmbedSound control;
    QByteArray image = levelCompleteLike();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        image[100] = static_cast<char>(n++);
        embedsound::PropBag bag;
        bag.WriteProperty(QStringLiteral("MemWav"), image, 0);
        control.setUserMode(false); // loaded without preparing
        control.UserControl_ReadProperties(bag);
        control.setUserMode(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(control.PlaySound());
        state.PauseTiming();
        sound::SoundLayer::instance().settle(kSettle); // the decoding is the sound thread's now
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaySoundAsyncUndecoded)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenDevice(benchmark::State& state) {
    for (auto _ : state) {
        sound::SoundLayer::instance().close();
        sound::SoundLayer::instance().open();
        sound::SoundLayer::instance().settle(kSettle);
    }
    sound::SoundLayer::instance().close();
    sound::SoundLayer::instance().settle(kSettle);
}
BENCHMARK(BM_OpenDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
