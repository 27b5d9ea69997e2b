// Files under the table's name that are no table at all and never end, block or fill the memory:
// each lost game runs in a child process with a time and a memory limit, so a game that hangs or
// grows fails the case instead of the test run.
#include "FakePanel.h"
#include "tests/support/TableFolder.h"

#include "highscores/HighScores.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace highscores::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Limits that tell a hang or a runaway from an answer; the game takes a few milliseconds.
inline constexpr auto kChildLimit = 10s;
inline constexpr auto kPanelWithin = 2s;
inline constexpr long kResidentLimitKiB = 100 * 1024;
// Room above what the test program already maps: reading /dev/zero to its end would pass it.
inline constexpr rlim_t kAddressSpaceRoom = rlim_t{512} << 20;
inline constexpr std::int64_t kFinalScore = 125;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// What the child sends back through its pipe.
struct ChildReport {
    long residentAtStartKiB = 0; // what the child shares with the test program when it starts
    double showSeconds = -1;
    bool panelVisible = false;
    int failuresTold = -1;
};

struct ChildOutcome {
    bool ended = false; // false: killed at the time limit
    int status = 0;
    long maxResidentKiB = 0;
    ChildReport report;
};

long residentKiB() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
            pages = 0;
        std::fclose(statm);
    }
    return pages * (::sysconf(_SC_PAGESIZE) / 1024);
}

void limitAddressSpace() {
    if (kAddressSanitizer)
        return; // the sanitizer's shadow memory needs terabytes of address space
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + kAddressSpaceRoom;
    const rlimit both{limit, limit};
    ::setrlimit(RLIMIT_AS, &both);
}

// Runs body in a forked child under the memory limit; kills it at the time limit.
ChildOutcome runInChild(const std::function<ChildReport()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const long residentAtStart = residentKiB();
        limitAddressSpace();
        int code = 0;
        ChildReport report;
        try {
            report = body();
        } catch (...) {
            code = 2;
        }
        report.residentAtStartKiB = residentAtStart;
        if (::write(fds[1], &report, sizeof report) != ssize_t(sizeof report))
            code = 4;
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    rusage usage{};
    outcome.ended = static_cast<bool>(
        test_support::waitUntil([&] { return ::wait4(pid, &outcome.status, WNOHANG, &usage) == pid; },
                                kChildLimit, "the child's end", 5ms));
    if (!outcome.ended) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &outcome.status, 0, &usage);
    }
    outcome.maxResidentKiB = usage.ru_maxrss;
    if (outcome.ended &&
        ::read(fds[0], &outcome.report, sizeof outcome.report) != ssize_t(sizeof outcome.report))
        outcome.report = {};
    ::close(fds[0]);
    return outcome;
}

ChildReport lostGame(bool pressOk) {
    FakePanel panel;
    std::int16_t FileNo = 0;
    const auto start = Clock::now();
    ShowHighScores(panel, kFinalScore, FileNo);
    ChildReport report;
    report.showSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    report.panelVisible = panel.visible;
    if (pressOk) {
        panel.type(QStringLiteral("Ann"));
        Command1_Click(panel, FileNo, [] {});
        report.failuresTold = int(panel.failuresTold.size());
    }
    return report;
}

// Enough of the file's identity to tell that nothing wrote to it or replaced it.
struct Fingerprint {
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Fingerprint& o) const {
        return mode == o.mode && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

Fingerprint fingerprint() {
    struct stat st {};
    if (::lstat(QFile::encodeName(kFileName).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_ino, st.st_size, st.st_mtim};
}

// A file of `size` bytes that takes no room on the disk: only `head` and `tail` hold bytes.
void plantSparse(const QByteArray& head, off_t size, const QByteArray& tail) {
    const int fd = ::open(QFile::encodeName(kFileName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.constData(), head.size()), head.size());
    ASSERT_EQ(::ftruncate(fd, size - tail.size()), 0);
    ASSERT_EQ(::lseek(fd, 0, SEEK_END), size - tail.size());
    ASSERT_EQ(::write(fd, tail.constData(), tail.size()), tail.size());
    ::close(fd);
}

struct Hostile {
    const char* label;
    std::function<void()> plant;
};

void PrintTo(const Hostile& c, std::ostream* os) {
    *os << c.label;
}

class HostileFile : public test_support::TableFolderTest, public ::testing::WithParamInterface<Hostile> {
  protected:
    void SetUp() override {
        test_support::TableFolderTest::SetUp();
        if (!HasFatalFailure())
            GetParam().plant();
    }

    void expectHealthy(const ChildOutcome& outcome, const char* phase) {
        ASSERT_TRUE(outcome.ended) << phase << ": the game did not answer within " << kChildLimit.count()
                                   << " s";
        ASSERT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
            << phase << ": the game died (status " << outcome.status << ")";
        EXPECT_TRUE(outcome.report.panelVisible) << phase;
        EXPECT_LT(outcome.report.showSeconds, std::chrono::duration<double>(kPanelWithin).count()) << phase;
        // Under the sanitizers the test program alone is resident with more than that, and the child
        // starts with all of it: there the child's own growth is what counts.
        const long counted = kAddressSanitizer ? outcome.maxResidentKiB - outcome.report.residentAtStartKiB
                                               : outcome.maxResidentKiB;
        EXPECT_LT(counted, kResidentLimitKiB) << phase << ": resident memory in KiB";
        std::printf("%s, %s: panel shown in %.2f ms, peak resident %.1f MiB (%.1f MiB at the start)\n",
                    GetParam().label, phase, outcome.report.showSeconds * 1000,
                    outcome.maxResidentKiB / 1024.0, outcome.report.residentAtStartKiB / 1024.0);
    }
};

TEST_P(HostileFile, PanelShowsAtOnceInLittleMemoryAndOnlyOkReplacesTheFile) {
    const Fingerprint before = fingerprint();
    ASSERT_NE(before.mode, 0u);

    expectHealthy(runInChild([] { return lostGame(false); }), "lost game");
    EXPECT_TRUE(fingerprint() == before) << "a lost game leaves the file as it was";

    const ChildOutcome ok = runInChild([] { return lostGame(true); });
    expectHealthy(ok, "lost game and OK");
    EXPECT_EQ(ok.report.failuresTold, 0);
    // OK saved a table of the kept lines, the new entry at the top: a few hundred KiB at most.
    const QFileInfo saved(kFileName);
    ASSERT_TRUE(saved.isFile() && !saved.isSymLink()) << "the test itself must not open a FIFO";
    EXPECT_LE(saved.size(), kReadMaxBytes);
    const std::optional<QByteArray> bytes = fileBytes();
    ASSERT_TRUE(bytes);
    const TableLines lines = readTable(*bytes);
    bool entered = false;
    for (int k = 0; k < kEntries; ++k)
        entered =
            entered || (lines[2 * k] == QStringLiteral("Ann") && lines[2 * k + 1] == QStringLiteral(" 125"));
    EXPECT_TRUE(entered) << "the new entry is in the saved table";
    EXPECT_TRUE(tableBytes(lines) == *bytes) << "the saved file is exactly a table";
    EXPECT_EQ(entries(), QStringList{kFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    ::testing::Values(
        Hostile{"Fifo", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(kFileName).constData(), 0644), 0); }},
        Hostile{"LinkToDevZero", [] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), kFileName)); }},
        Hostile{"LinkToDevUrandom",
                [] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), kFileName)); }},
        Hostile{"SparseOneLineOf256MB", [] { plantSparse("Ann", 256'000'000, "x"); }},
        Hostile{"SparseLineOf600MiB",
                [] { plantSparse("Ann\r\n 900\r\n", off_t{600} << 20, "\r\nBob\r\n 5\r\n"); }}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace highscores::testing
