// The game killed (kill -9) in the middle of saving the table, over and over: a small program saves
// two tables in turn and is killed at a random moment. Whatever the moment, the file afterwards is
// one of the two tables (or, written in place, the new one followed by the old one's tail, which
// reading ignores), never empty, and at most one temporary file of the game's own is left.
#include "SaveLoopTables.h"
#include "tests/support/TableFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace highscores::testing {
namespace {

using namespace std::chrono_literals;

inline constexpr int kRounds = 250;
inline constexpr auto kReadyWithin = 10s; // the program's start, on a loaded machine

struct Place {
    const char* label;
    bool lockDirectory; // no temporary file can be made: the table is written in place
};

void PrintTo(const Place& c, std::ostream* os) {
    *os << c.label;
}

class KillDuringSave : public test_support::TableFolderTest, public ::testing::WithParamInterface<Place> {};

// What a kill left: the name of the outcome, or nothing when the file is broken.
std::optional<std::string> classify(const QByteArray& bytes) {
    const QByteArray a = tableBytes(kLoopTableA);
    const QByteArray b = tableBytes(kLoopTableB);
    if (bytes == a)
        return "table A";
    if (bytes == b)
        return "table B";
    if (bytes == a + b.mid(a.size()) && readTable(bytes) == kLoopTableA)
        return "table A followed by the tail of B";
    return std::nullopt;
}

TEST_P(KillDuringSave, LeavesTheOldTableOrTheNewOneAndAtMostOneTemporaryFile) {
    plant(tableBytes(kLoopTableA));
    if (GetParam().lockDirectory && !lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";

    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    std::map<std::string, int> left;
    long saves = 0;
    int temporaryLeft = 0;
    for (int round = 0; round < kRounds; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char program[] = SAVE_LOOP_BINARY;
        char* argv[] = {program, nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        pollfd ready{out[0], POLLIN, 0};
        char said = 0;
        const bool started = ::poll(&ready, 1, int(std::chrono::milliseconds(kReadyWithin).count())) == 1 &&
                             ::read(out[0], &said, 1) == 1 && said == 'r';
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "round " << round << ": the save loop did not start";
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the save loop ended by itself, status " << status;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            saves += n;
        ::close(out[0]);

        const std::optional<QByteArray> bytes = fileBytes();
        ASSERT_TRUE(bytes) << "round " << round << ": no table";
        ASSERT_FALSE(bytes->isEmpty()) << "round " << round << ": an empty table";
        const std::optional<std::string> outcome = classify(*bytes);
        ASSERT_TRUE(outcome) << "round " << round << ": a broken table " << bytes->toStdString();
        ++left[*outcome];
        const QStringList names = entries();
        ASSERT_TRUE(names.size() <= 2 && names.value(0) == kFileName &&
                    (names.size() == 1 || isSaveTemporary(names[1])))
            << "round " << round << ": " << names.join(' ').toStdString();
        temporaryLeft += names.size() - 1;
    }
    std::printf("%s: %d kills during %ld saves; left:", GetParam().label, kRounds, saves);
    for (const auto& [outcome, count] : left)
        std::printf(" %s %d,", outcome.c_str(), count);
    std::printf(" a temporary file beside it after %d kills\n", temporaryLeft);
    if (GetParam().lockDirectory)
        EXPECT_EQ(temporaryLeft, 0) << "a directory that takes no new file gets none";
}

INSTANTIATE_TEST_SUITE_P(Places, KillDuringSave,
                         ::testing::Values(Place{"WritableDirectory", false},
                                           Place{"ReadOnlyDirectoryWritableFile", true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace highscores::testing
