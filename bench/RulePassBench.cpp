// What one rule pass of the game costs: ten objects of each family tested against the ship, the
// ship drawn, on a window that does nothing.
#include "game/Game.h"

#include <benchmark/benchmark.h>

namespace {

class SilentWindow : public game::WindowOps {
  public:
    void clearPlayfield() override {}
    void drawAvion(int x, int y) override { benchmark::DoNotOptimize(x + y); }
    void drawIkonice(int index, int x, int y) override { benchmark::DoNotOptimize(index + x + y); }
    void refreshPlayfield() override {}
    void focusPlayfield() override {}
    void setVisible(game::Control, bool) override {}
    void setIkoniceVisible(int, bool) override {}
    void setEnabled(game::Control, bool) override {}
    int listIndex(game::Control list) override { return list == game::Control::Menu2 ? 2 : 0; }
    void setCaption(game::Label, const std::string&) override {}
    void doEvents() override {}
    void waitForEvents() override {}
    std::int32_t tickCount() override { return 0; }
    void sleepFor(std::chrono::milliseconds) override {}
    void beep() override {}
    bool playSound(int) override { return true; }
    void showHighScores() override {}
    void showPauseSign(bool) override {}
    void showHelp(bool) override {}
    void speak(const game::Utterance&) override {}
};

void BM_RulePass(benchmark::State& state) {
    SilentWindow window;
    game::SeededRandom random(1);
    game::Game g(window, random);
    g.NewGame(); // Hard: ten of each
    for (int i = 1; i <= g.state.ObjectCount; ++i) {
        // All in the ship's column, so every distance is worked out, but none near enough to touch.
        g.state.ItemX[i] = g.state.HazardAX[i] = g.state.HazardBX[i] = g.state.ShipX;
        g.state.ItemY[i] = g.state.HazardAY[i] = g.state.HazardBY[i] = 20.0 * i;
        g.state.ItemSpeed[i] = g.state.HazardASpeed[i] = g.state.HazardBSpeed[i] = 2;
    }
    for (auto _ : state) {
        g.Form_keydown(game::kRulePass, 0);
    }
}
BENCHMARK(BM_RulePass);

} // namespace
