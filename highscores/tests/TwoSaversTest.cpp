// Two games saving the one table at the same moment, each in a process of its own, with a third
// process reading the file all the while: every entry that ranks survives, nobody is told of a
// failure that did not happen, and the reader never meets an empty or half-written file.
#include "ChildProcess.h"
#include "FakePanel.h"
#include "tests/support/TableFolder.h"

#include "highscores/HighScores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace highscores::testing {
namespace {

using namespace std::chrono_literals;

inline constexpr int kRounds = 24;
inline constexpr auto kChildLimit = 20s; // a save and a loaded machine; a hang fails the round

const QByteArray kTable("Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nEve\r\n 100\r\n");

// A game that loses with Score, waits for the start signal while its panel is shown, then names
// the entry and presses OK. Reports the number of failures it was told, OK's time in microseconds
// and a blank, then the panel's table.
QByteArray loseThenOkAtTheSignal(std::int64_t Score, const QString& name, const StartSignal& start,
                                 int ready) {
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, Score, FileNo);
    if (::write(ready, "r", 1) != 1)
        ::_exit(5);
    start.await();
    panel.type(name);
    const auto pressed = std::chrono::steady_clock::now();
    Command1_Click(panel, FileNo, [] {});
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - pressed);
    return QByteArray(1, char('0' + panel.failuresTold.size())) + QByteArray::number(qint64(took.count())) +
           ' ' + tableBytes(panel.lines());
}

// Reads the file over and over until the stop signal; reports "reads empty torn" as text.
QByteArray readAllTheWhile(const StartSignal& stop) {
    long reads = 0, empty = 0, torn = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    while (!stop.given()) {
        const int fd = ::open(kFileName.data(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ++empty; // gone for a moment counts as empty: the player would see no table
            continue;
        }
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        ::close(fd);
        ++reads;
        const QByteArray bytes = buffer.first(std::max<ssize_t>(n, 0));
        if (bytes.isEmpty())
            ++empty;
        else if (tableBytes(readTable(bytes)) != bytes)
            ++torn;
    }
    return QByteArray::number(reads) + ' ' + QByteArray::number(empty) + ' ' + QByteArray::number(torn);
}

struct Race {
    const char* label;
    std::int64_t first, second;      // the two final scores
    std::vector<QByteArray> allowed; // the table after both saves, in either order
};

void PrintTo(const Race& c, std::ostream* os) {
    *os << c.label;
}

class TwoSavers : public test_support::TableFolderTest, public ::testing::WithParamInterface<Race> {};

TEST_P(TwoSavers, KeepEveryRankingEntryAndTellNoFalseFailure) {
    const Race& race = GetParam();
    long reads = 0, empty = 0, torn = 0;
    std::vector<long> okTimes; // microseconds, both games of every round
    for (int round = 0; round < kRounds; ++round) {
        plant(kTable);
        StartSignal stop;
        ChildProcess reader([&] { return readAllTheWhile(stop); });
        StartSignal start;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ChildProcess one([&] { return loseThenOkAtTheSignal(race.first, "One", start, ready[1]); });
        ChildProcess two([&] { return loseThenOkAtTheSignal(race.second, "Two", start, ready[1]); });
        ::close(ready[1]);
        char said[2];
        const bool bothShown = ::read(ready[0], said, 1) == 1 && ::read(ready[0], said + 1, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(bothShown) << "round " << round << ": a game did not show its panel";
        start.give(2);
        const std::optional<QByteArray> oneSaw = one.wait(kChildLimit);
        const std::optional<QByteArray> twoSaw = two.wait(kChildLimit);
        stop.give(1);
        const std::optional<QByteArray> readerSaw = reader.wait(kChildLimit);
        ASSERT_TRUE(oneSaw && twoSaw && readerSaw) << "round " << round << ": a process died or hung";

        const std::optional<QByteArray> file = fileBytes();
        ASSERT_TRUE(file);
        EXPECT_NE(std::find(race.allowed.begin(), race.allowed.end(), *file), race.allowed.end())
            << "round " << round << ": an entry was lost: " << file->toStdString();
        EXPECT_EQ(oneSaw->at(0), '0') << "round " << round << ": the first game was told of a failure";
        EXPECT_EQ(twoSaw->at(0), '0') << "round " << round << ": the second game was told of a failure";
        const auto table = [](const QByteArray& saw) { return saw.mid(saw.indexOf(' ') + 1); };
        for (const QByteArray* saw : {&*oneSaw, &*twoSaw})
            okTimes.push_back(saw->mid(1, saw->indexOf(' ') - 1).toLong());
        EXPECT_TRUE(table(*oneSaw) == *file || table(*twoSaw) == *file)
            << "round " << round << ": the last saver's panel holds the table as saved";
        EXPECT_EQ(entries(), QStringList{kFileName}) << "round " << round;
        const QList<QByteArray> counts = readerSaw->split(' ');
        ASSERT_EQ(counts.size(), 3);
        reads += counts[0].toLong();
        empty += counts[1].toLong();
        torn += counts[2].toLong();
    }
    std::sort(okTimes.begin(), okTimes.end());
    std::printf("%s: %d rounds, %ld reads, %ld empty, %ld torn; OK took %ld us (median), %ld us (most)\n",
                race.label, kRounds, reads, empty, torn, okTimes.empty() ? 0 : okTimes[okTimes.size() / 2],
                okTimes.empty() ? 0 : okTimes.back());
    EXPECT_GT(reads, 0) << "the reader read nothing";
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(torn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, TwoSavers,
    ::testing::Values(Race{"DifferentRanks",
                           450,
                           350,
                           {"Ann\r\n 500\r\nOne\r\n 450\r\nBob\r\n 400\r\nTwo\r\n 350\r\nCid\r\n 300\r\n"}},
                      // An equal score takes the rank and pushes the other down: the later save is above.
                      Race{"EqualScores",
                           450,
                           450,
                           {"Ann\r\n 500\r\nOne\r\n 450\r\nTwo\r\n 450\r\nBob\r\n 400\r\nCid\r\n 300\r\n",
                            "Ann\r\n 500\r\nTwo\r\n 450\r\nOne\r\n 450\r\nBob\r\n 400\r\nCid\r\n 300\r\n"}},
                      // The first game's entry is pushed out of the table by the second's and the survivors.
                      Race{"OneAtTheBottom",
                           150,
                           600,
                           {"Two\r\n 600\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n",
                            "Two\r\n 600\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace highscores::testing
