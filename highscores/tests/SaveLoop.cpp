// Saves the high-score table over and over in the current directory, alternating two tables, until
// it is killed: the test that kills it looks at what each kill left. It writes "r" to its output
// before the first save and the table's letter after each save, so the test can count the saves.
#include "SaveLoopTables.h"

#include "highscores/FileLayer.h"

#include <unistd.h>

namespace {

void say(char c) {
    if (::write(STDOUT_FILENO, &c, 1) != 1)
        ::_exit(6);
}

// One save of the ten texts through the numbered files, as SaveHighScores makes it (which would
// take in the table on the disk first, and so never alternate).
bool save(highscores::FileLayer& files, const highscores::TableLines& lines) {
    using highscores::FileStatus;
    const std::int16_t n = files.nextFreeNumber();
    bool ok = files.openForWriting(n, highscores::kFileName) == FileStatus::Ok;
    for (const QString& line : lines)
        ok = files.writeLine(n, line) == FileStatus::Ok && ok;
    return files.close(n) == FileStatus::Ok && ok;
}

} // namespace

int main() {
    using namespace highscores::testing;
    highscores::FileLayer files;
    say('r');
    for (bool first = false;; first = !first) {
        if (!save(files, first ? kLoopTableA : kLoopTableB))
            return 5; // a loop that cannot save tests nothing
        say(first ? 'a' : 'b');
    }
}
