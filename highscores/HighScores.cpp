// The panel procedures, step by step in the order the game has always run them.
#include "highscores/HighScores.h"

#include "highscores/NrzFormat.h"
#include "highscores/ScoreValue.h"

#include <QCoreApplication>

#include <optional>

namespace highscores {

namespace {

// The first rank from the top whose score the final score reaches. The table is not assumed to
// be in order, and an equal score takes the rank and pushes the old entry down.
std::optional<int> rankFor(const Panel& panel, std::int64_t Score) {
    for (int rank = 1; rank <= kEntries; ++rank) {
        if (reaches(Score, scoreValue(panel.score(rank - 1))))
            return rank;
    }
    return std::nullopt;
}

// Entry `rank` becomes the new one: the lower entries move down and the former fifth is dropped.
void enterAt(Panel& panel, int rank, const QString& name, const QString& score) {
    for (int j = kEntries; j > rank; --j) {
        panel.setName(j - 1, panel.name(j - 2));
        panel.setScore(j - 1, panel.score(j - 2));
    }
    panel.setName(rank - 1, name);
    panel.setScore(rank - 1, score);
}

// Two games may have the panel open over the same file: at OK the panel takes the file as it is now,
// and the entry being named goes in again at its rank among those (it may have moved, or no longer
// rank at all).
void takeFileAsItIsNow(Panel& panel, const TableLines& now) {
    const std::optional<NewEntry> entry = panel.newEntry();
    QString name;
    QString score;
    if (entry) {
        name = panel.name(entry->k);
        score = panel.score(entry->k);
    }
    for (int k = 0; k < kEntries; ++k) {
        panel.setName(k, now[2 * k]);
        panel.setScore(k, now[2 * k + 1]);
    }
    if (!entry)
        return;
    const std::optional<int> rank = rankFor(panel, entry->Score);
    if (rank)
        enterAt(panel, *rank, name, score);
    panel.setNewEntry(rank ? std::optional(NewEntry{*rank - 1, entry->Score}) : std::nullopt);
}

} // namespace

QString scoreText(std::int64_t Score) {
    return QLatin1Char(' ') + QString::number(Score);
}

void ShowHighScores(Panel& panel, std::int64_t Score, std::int16_t& FileNo) {
    ShowHighScores(panel, Score, FileNo, FileLayer::global());
}

std::optional<QString> SaveHighScores(Panel& panel, std::int16_t& FileNo) {
    return SaveHighScores(panel, FileNo, FileLayer::global());
}

void Command1_Click(Panel& panel, std::int16_t& FileNo, const std::function<void()>& newGame) {
    Command1_Click(panel, FileNo, newGame, FileLayer::global());
}

void ShowHighScores(Panel& panel, std::int64_t Score, std::int16_t& FileNo, FileLayer& files) {
    const QString fileName = kFileName;
    panel.setNewEntry(std::nullopt);
    FileNo = files.nextFreeNumber();
    const FileStatus opened = files.openForReading(FileNo, fileName);
    panel.setUnreadableShown(opened == FileStatus::Unreadable);
    if (opened == FileStatus::NotFound) {
        files.close(FileNo); // nothing is open under it; harmless, and keeps the numbers tidy
        SaveHighScores(panel, FileNo, files);
    } else {
        // When the open failed every read fails too, and each control gets the empty buffer.
        QString line;
        for (int k = 0; k < kEntries; ++k) {
            files.readLine(FileNo, line);
            panel.setName(k, line);
            files.readLine(FileNo, line);
            panel.setScore(k, line);
        }
        files.close(FileNo);
    }

    panel.setPanelVisible(true);
    for (int k = 0; k < kEntries; ++k)
        panel.setNameEnabled(k, false);

    const std::optional<int> rank = rankFor(panel, Score);
    if (!rank)
        return;
    enterAt(panel, *rank, QString(), scoreText(Score));
    const int k = *rank - 1;
    panel.setNewEntry(NewEntry{k, Score});
    panel.setNameColor(k, kNewEntryColor);
    panel.setNameEnabled(k, true); // before the focus: a disabled box cannot take it
    panel.focusName(k);
}

std::optional<QString> SaveHighScores(Panel& panel, std::int16_t& FileNo, FileLayer& files) {
    // Every step runs even after a failed one; the first failure is the one to tell.
    std::optional<QString> failure;
    const auto note = [&](FileStatus status) {
        if (status != FileStatus::Ok && !failure) {
            const QString reason = files.lastError();
            //: shown below "The high scores could not be saved."; %1 is the file
            failure =
                reason.isEmpty()
                    ? QCoreApplication::translate("HighScores", "%1 could not be written").arg(kFileName)
                    : reason;
        }
    };
    FileNo = files.nextFreeNumber();
    note(files.openForWriting(FileNo, kFileName));
    if (const std::optional<QByteArray> now = files.replacedBytes(FileNo))
        takeFileAsItIsNow(panel, readTable(*now));
    for (int k = 0; k < kEntries; ++k) {
        note(files.writeLine(FileNo, panel.name(k)));
        note(files.writeLine(FileNo, panel.score(k)));
    }
    note(files.close(FileNo));
    // Saved: the entry is in the file now, and a later save must not put it in a second time.
    if (!failure)
        panel.setNewEntry(std::nullopt);
    return failure;
}

void Command1_Click(Panel& panel, std::int16_t& FileNo, const std::function<void()>& newGame,
                    FileLayer& files) {
    if (const std::optional<QString> failure = SaveHighScores(panel, FileNo, files))
        panel.tellSaveFailed(*failure);
    panel.setPanelVisible(false);
    if (newGame)
        newGame();
}

} // namespace highscores
