// The real game killed with kill -9 just after OK is clicked, a few rounds, in a writable directory
// and in one that takes no new file (the table itself writable): every kill leaves the old table
// or the new one, never an empty or broken file, and at most one temporary file of the game's own.
#include "highscores/NrzFormat.h"
#include "tests/support/TableFolder.h"
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <random>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

inline constexpr int kRounds = 5;
// The game saves within a few milliseconds of the release: the kill comes before, during or after.
inline constexpr int kLatestKillMicroseconds = 40000;

// Every score is 0, so the final score (0 unless a level was won by chance) enters at rank 1.
const highscores::TableLines kOld{"Ann", " 0", "Bob", " 0", "Cid", " 0", "Dan", " 0", "Eve", " 0"};

struct KillPlace {
    const char* label;
    bool lockDirectory;
};

void PrintTo(const KillPlace& c, std::ostream* out) {
    *out << c.label;
}

class RealGameKilledAfterOk : public GameOnServer, public ::testing::WithParamInterface<KillPlace> {};

// The table OK saves: the typed name on top with the final score, the old entries moved down.
bool isNewTable(const QByteArray& bytes) {
    const highscores::TableLines lines = highscores::readTable(bytes);
    if (lines[0] != QStringLiteral("Kim") || !lines[1].startsWith(u' '))
        return false;
    for (int i = 2; i < highscores::kLines; ++i) {
        if (lines[i] != kOld[i - 2])
            return false;
    }
    const QByteArray table = highscores::tableBytes(lines);
    // In place, a kill before the cut leaves the new table followed by the old one's tail.
    return bytes == table || bytes == table + highscores::tableBytes(kOld).mid(table.size());
}

TEST_P(RealGameKilledAfterOk, EveryKillLeavesTheOldTableOrTheNewOne) {
    const QString table = filePath(QStringLiteral("Glim.nrz"));
    const QString folder = QFileInfo(table).absolutePath();
    const QByteArray old = highscores::tableBytes(kOld);
    const auto plantOld = [&] {
        QFile file(table); // written in place: the directory may take no new file
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(old), old.size());
    };
    ASSERT_NO_FATAL_FAILURE(plantOld());
    std::optional<bool> lockedByFlag;
    if (GetParam().lockDirectory) {
        lockedByFlag = test_support::makeUnwritable(folder.toStdString());
        if (!lockedByFlag)
            GTEST_SKIP()
                << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    }
    struct Unlock {
        std::optional<bool> byFlag;
        QString folder;
        ~Unlock() {
            if (byFlag)
                test_support::makeWritableAgain(folder.toStdString(), *byFlag);
        }
    } unlock{lockedByFlag, folder};

    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delay(0, kLatestKillMicroseconds);
    std::string delays;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(plantOld());
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(playUntilLost());
        ASSERT_EQ(QFile(table).size(), old.size()) << "a lost game does not write a table it found";
        xdotool({"type", "--delay", "40", "Kim"});

        const int after = delay(random);
        const QString pid = QString::number(gameProcessId());
        // OK takes effect on the release; the kill follows it by `after`, as xdotool times it.
        xdotool({"mousemove", QString::number(kOkCentre.x()), QString::number(kOkCentre.y()), "mousedown",
                 "1", "sleep", "0.1", "mouseup", "1", "sleep", QString::number(after / 1e6, 'f', 6), "exec",
                 "kill", "-9", pid});
        ASSERT_TRUE(waitUntil([this] { return !gameRunning(); }, kGenerousWait))
            << "round " << round << ": not killed";

        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "round " << round << ": no table";
        const QByteArray bytes = file.readAll();
        ASSERT_FALSE(bytes.isEmpty()) << "round " << round << ": an empty table";
        const char* outcome = bytes == old ? "old table" : isNewTable(bytes) ? "new table" : nullptr;
        ASSERT_TRUE(outcome) << "round " << round << ": a broken table "
                             << bytes.toPercentEncoding(" ").toStdString();
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // A save killed half-way leaves at most its own temporary file ("Glim.nrz.<letters>.tmp").
        static const QRegularExpression temporary(QStringLiteral("^Glim\\.nrz\\.[A-Za-z0-9]+\\.tmp$"));
        ASSERT_TRUE(names == QStringList{"Glim.nrz"} ||
                    (names.size() == 2 && names[0] == "Glim.nrz" && temporary.match(names[1]).hasMatch()))
            << "round " << round << ": " << names.join(' ').toStdString();
        delays += " " + std::to_string(after / 1000.0).substr(0, 4) + " ms: " + outcome +
                  (names.size() > 1 ? " and a temporary file," : ",");
    }
    std::printf("%s: %d kills after OK;%s\n", GetParam().label, kRounds, delays.c_str());
}

INSTANTIATE_TEST_SUITE_P(HighScoreFile, RealGameKilledAfterOk,
                         ::testing::Values(KillPlace{"WritableDirectory", false},
                                           KillPlace{"ReadOnlyDirectoryWritableFile", true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace ui::test
