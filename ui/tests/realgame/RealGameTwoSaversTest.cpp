// Two real games, each on a server of its own, in one folder with one "Glim.nrz": both lose, each
// player names an entry, and OK goes out on both at once. The table keeps both entries at their
// ranks among the ones it had, is whole whenever it is read, neither game says its save failed, and
// no temporary file stays behind.
#include "tests/support/Subprocess.h"
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>
#include <QFile>

#include <array>
#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

namespace ui::test {
namespace {

using namespace ::test_support;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr int kRounds = 3;
inline constexpr auto kOkAnswered = kGenerousWait; // both saves and the panels closing

// Five named entries worth 0: any final score reaches the first of them.
const QByteArray kSeeded =
    QByteArrayLiteral("Ann\r\n 0\r\nBen\r\n 0\r\nCid\r\n 0\r\nDot\r\n 0\r\nEve\r\n 0\r\n");

// One game on its own server, the fixture used as a part: the test drives two of them.
class Player final : public GameOnServer {
  public:
    void TestBody() override {}
    using GameOnServer::click;
    using GameOnServer::filePath;
    using GameOnServer::folder;
    using GameOnServer::highScoreFile;
    using GameOnServer::log;
    using GameOnServer::panelShown;
    using GameOnServer::pause;
    using GameOnServer::playUntilLost;
    using GameOnServer::SetUp;
    using GameOnServer::startGame;
    using GameOnServer::startXdotool;
    using GameOnServer::TearDown;
    using GameOnServer::waitUntil;
    using GameOnServer::workIn;
    using GameOnServer::xdotool;

    // The game's windows that show: the main window, the launcher, and a message box when one is up.
    qsizetype windowsShown() {
        return xdotool({"search", "--onlyvisible", "--class", "glim"}).split('\n', Qt::SkipEmptyParts).size();
    }
};

struct Entry {
    QByteArray name;
    QByteArray score;
    bool operator==(const Entry&) const = default;
};
using Table = std::vector<Entry>;

// The file's entries when it is exactly ten lines each ended by CR LF; nothing otherwise.
std::optional<Table> wholeTable(const QByteArray& bytes) {
    if (bytes.count("\r\n") != 10 || bytes.count('\r') != 10 || bytes.count('\n') != 10 ||
        !bytes.endsWith("\r\n"))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n'); // each with its CR, and an empty one after
    Table table;
    for (int k = 0; k < 5; ++k)
        table.push_back({lines[2 * k].chopped(1), lines[2 * k + 1].chopped(1)});
    return table;
}

// The table with this entry at its rank: above the first entry it reaches (an equal one moves down).
Table entered(Table table, const Entry& entry) {
    const qint64 score = entry.score.trimmed().toLongLong();
    for (auto at = table.begin(); at != table.end(); ++at)
        if (score >= at->score.trimmed().toLongLong()) {
            table.insert(at, entry);
            table.pop_back();
            break;
        }
    return table;
}

QByteArray fileBytes(const Table& table) {
    QByteArray bytes;
    for (const Entry& entry : table)
        bytes += entry.name + "\r\n" + entry.score + "\r\n";
    return bytes;
}

bool ended(test_support::Subprocess& process) {
    return !process.isStarted() || process.wait(std::chrono::milliseconds(0)).has_value();
}

std::string shown(const QByteArray& bytes) {
    return bytes.toPercentEncoding(" ").toStdString();
}

// Reads the table over and over on a thread of its own until stopped.
class TableReader {
  public:
    struct Seen {
        long reads = 0;
        std::vector<QByteArray> broken; // the first few reads that were not a whole table
        std::set<QByteArray> tables;    // every whole table read
    };
    explicit TableReader(QString path)
        : thread_([this, path = std::move(path)](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  QFile file(path);
                  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                  ++seen_.reads;
                  if (wholeTable(bytes))
                      seen_.tables.insert(bytes);
                  else if (seen_.broken.size() < 5)
                      seen_.broken.push_back(bytes);
              }
          }) {}
    Seen stop() {
        thread_.request_stop();
        thread_.join();
        return seen_;
    }

  private:
    Seen seen_; // the thread's alone until it is joined
    std::jthread thread_;
};

class RealGameTwoSavers : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& player : players_) {
            player = std::make_unique<Player>();
            player->SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
        }
        players_[1]->workIn(players_[0]->folder());
    }
    void TearDown() override {
        for (auto& player : players_)
            if (player)
                player->TearDown();
    }

    std::array<std::unique_ptr<Player>, 2> players_;
};

TEST_F(RealGameTwoSavers, OkOnBothAtOnceKeepsBothEntriesAtTheirRanksAndTellsNoFailure) {
    Player& a = *players_[0];
    Player& b = *players_[1];
    {
        QFile seed(a.filePath(QStringLiteral("Glim.nrz")));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        ASSERT_EQ(seed.write(kSeeded), kSeeded.size());
    }
    ASSERT_NO_FATAL_FAILURE(a.startGame());
    ASSERT_NO_FATAL_FAILURE(b.startGame());

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Both panels are open over the same table before either player presses OK.
        ASSERT_NO_FATAL_FAILURE(a.playUntilLost());
        ASSERT_NO_FATAL_FAILURE(b.playUntilLost());
        const QByteArray beforeBytes = a.highScoreFile();
        const std::optional<Table> before = wholeTable(beforeBytes);
        ASSERT_TRUE(before) << shown(beforeBytes);

        const Entry typedA{"Ada " + QByteArray::number(round), {}};
        const Entry typedB{"Bea " + QByteArray::number(round), {}};
        a.xdotool({"type", "--delay", "40", QString::fromLatin1(typedA.name)});
        b.xdotool({"type", "--delay", "40", QString::fromLatin1(typedB.name)});
        const qsizetype windowsA = a.windowsShown(), windowsB = b.windowsShown();
        // The pointers wait on OK, so the two clicks are all that goes out together.
        for (Player* player : {&a, &b})
            player->xdotool({"mousemove", QString::number(kOkCentre.x()), QString::number(kOkCentre.y())});
        // From just before the clicks until both panels have closed another reader reads the table
        // over and over: every read finds it whole.
        TableReader reader(a.filePath(QStringLiteral("Glim.nrz")));
        const std::unique_ptr<test_support::Subprocess> clickA = a.startXdotool({"click", "1"});
        const std::unique_ptr<test_support::Subprocess> clickB = b.startXdotool({"click", "1"});
        const bool closed = a.waitUntil(
            [&] { return ended(*clickA) && ended(*clickB) && !a.panelShown() && !b.panelShown(); },
            kOkAnswered);
        const TableReader::Seen seen = reader.stop();
        ASSERT_TRUE(closed) << "OK did not close both panels";
        std::cout << "round " << round << ": " << seen.reads << " reads of the table during the saves\n";
        EXPECT_GT(seen.reads, 0);
        for (const QByteArray& bytes : seen.broken)
            ADD_FAILURE() << "the table was read as: " << shown(bytes);

        // A box telling of a failed save would stand over the game and hold OK's handler, so the
        // panel would still show; and none came up.
        EXPECT_EQ(a.windowsShown(), windowsA) << "a window more on the first display";
        EXPECT_EQ(b.windowsShown(), windowsB) << "a window more on the second display";

        const QByteArray saved = a.highScoreFile();
        const std::optional<Table> after = wholeTable(saved);
        ASSERT_TRUE(after) << "not ten CR LF lines: " << shown(saved);
        // Each final score as the file gives it; where both names are there, the table must be the
        // one before with the two entries put in at their ranks, in one order or the other.
        Entry savedA = typedA, savedB = typedB;
        for (const Entry& entry : *after) {
            if (entry.name == typedA.name)
                savedA.score = entry.score;
            if (entry.name == typedB.name)
                savedB.score = entry.score;
        }
        ASSERT_FALSE(savedA.score.isNull()) << typedA.name.constData() << " is missing: " << shown(saved);
        ASSERT_FALSE(savedB.score.isNull()) << typedB.name.constData() << " is missing: " << shown(saved);
        const Table aFirst = entered(entered(*before, savedA), savedB);
        const Table bFirst = entered(entered(*before, savedB), savedA);
        EXPECT_TRUE(*after == aFirst || *after == bFirst)
            << "before: " << shown(beforeBytes) << "\nafter " << shown(saved);
        // Every table the reader saw is one the saves left, not a mixture of two.
        const std::set<QByteArray> written{beforeBytes, fileBytes(entered(*before, savedA)),
                                           fileBytes(entered(*before, savedB)), fileBytes(aFirst),
                                           fileBytes(bFirst)};
        for (const QByteArray& table : seen.tables)
            EXPECT_TRUE(written.contains(table)) << "the reader saw a table no save wrote: " << shown(table);

        const QStringList left =
            QDir(a.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList{"Glim.nrz"});
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace ui::test
