// Saves the high-score table over and over in the current directory, alternating two tables, until
// it is killed: the test that kills it looks at what each kill left. It writes "r" to its output
// before the first save and the table's letter after each save, so the test can count the saves.
#include "SaveLoopTables.h"

#include "highscores/HighScores.h"

#include <unistd.h>

namespace {

// The panel as the window holds it: the ten texts of one table.
class TablePanel : public highscores::Panel {
  public:
    void show(const highscores::TableLines& lines) { lines_ = lines; }
    QString name(int k) const override { return lines_[2 * k]; }
    void setName(int k, const QString& text) override { lines_[2 * k] = text; }
    QString score(int k) const override { return lines_[2 * k + 1]; }
    void setScore(int k, const QString& text) override { lines_[2 * k + 1] = text; }
    void setNameEnabled(int, bool) override {}
    void setNameColor(int, QRgb) override {}
    void focusName(int) override {}
    void setPanelVisible(bool) override {}
    void tellSaveFailed(const QString&) override {}

  private:
    highscores::TableLines lines_;
};

void say(char c) {
    if (::write(STDOUT_FILENO, &c, 1) != 1)
        ::_exit(6);
}

} // namespace

int main() {
    using namespace highscores::testing;
    TablePanel panel;
    std::int16_t FileNo = 0;
    say('r');
    for (bool first = false;; first = !first) {
        panel.show(first ? kLoopTableA : kLoopTableB);
        if (highscores::SaveHighScores(panel, FileNo))
            return 5; // a loop that cannot save tests nothing
        say(first ? 'a' : 'b');
    }
}
