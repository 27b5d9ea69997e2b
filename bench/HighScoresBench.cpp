// What reading and writing "Glim.nrz" costs, through the procedures a lost game and OK run.
#include "highscores/HighScores.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

class BenchPanel : public highscores::Panel {
  public:
    QString name(int k) const override { return names_[k]; }
    void setName(int k, const QString& text) override { names_[k] = text.left(20); }
    QString score(int k) const override { return scores_[k]; }
    void setScore(int k, const QString& text) override { scores_[k] = text; }
    void setNameEnabled(int, bool) override {}
    void setNameColor(int, QRgb) override {}
    void focusName(int) override {}
    void setPanelVisible(bool) override {}
    void setNewEntry(std::optional<highscores::NewEntry>) override {}
    std::optional<highscores::NewEntry> newEntry() const override { return std::nullopt; }
    void setUnreadableShown(bool) override {}
    void tellSaveFailed(const QString&) override {}

  private:
    std::array<QString, 5> names_{"Ana", "Bob", "Cid", "Dora", "Ema"};
    std::array<QString, 5> scores_{" 500", " 400", " 300", " 200", " 100"};
};

// Runs in a directory of its own, since the file lives in the current directory.
struct InTemporaryDirectory {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    InTemporaryDirectory() { QDir::setCurrent(dir.path()); }
    ~InTemporaryDirectory() { QDir::setCurrent(previous); }
};

void BM_SaveHighScores(benchmark::State& state) {
    InTemporaryDirectory here;
    BenchPanel panel;
    std::int16_t fileNo = 0;
    for (auto _ : state) {
        highscores::SaveHighScores(panel, fileNo);
    }
}
BENCHMARK(BM_SaveHighScores);

void BM_ShowHighScores(benchmark::State& state) {
    InTemporaryDirectory here;
    BenchPanel panel;
    std::int16_t fileNo = 0;
    highscores::SaveHighScores(panel, fileNo);
    for (auto _ : state) {
        highscores::ShowHighScores(panel, 50, fileNo); // below all five: the file stays as it is
    }
}
BENCHMARK(BM_ShowHighScores);

} // namespace
