// The real game with a FIFO or a link to an endless device under the table's name: the lost game
// still shows its panel (with the empty entries of an unreadable file), Exit still ends the game,
// and nothing was written to or through the name.
#include "tests/support/realgame/GameOnServer.h"

#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace ui::test {
namespace {

using namespace ::test_support;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct HostileName {
    const char* label;
    const char* linkTo; // nothing: a FIFO
};

void PrintTo(const HostileName& c, std::ostream* out) {
    *out << c.label;
}

class RealGameHostileName : public GameOnServer, public ::testing::WithParamInterface<HostileName> {};

// The game's peak resident memory so far, in KiB, from the kernel's account of the process.
long peakResidentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

TEST_P(RealGameHostileName, LostGameShowsThePanelAndExitEndsTheGame) {
    const QString name = filePath(QStringLiteral("Glim.nrz"));
    if (GetParam().linkTo)
        ASSERT_TRUE(QFile::link(QString::fromLatin1(GetParam().linkTo), name));
    else
        ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);

    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost()); // a game held in open() or read() never shows it
    const long peak = peakResidentKiB(gameProcessId());
    std::printf("%s: the real game's peak resident memory with the panel shown: %.1f MiB\n", GetParam().label,
                peak / 1024.0);
    if (!kSanitized) // the sanitizers' own bookkeeping is resident too
        EXPECT_LT(peak, 100 * 1024) << "KiB";
    ASSERT_NO_FATAL_FAILURE(exitGame());

    const QFileInfo after(name);
    if (GetParam().linkTo) {
        EXPECT_TRUE(after.isSymLink());
        EXPECT_EQ(after.symLinkTarget(), QString::fromLatin1(GetParam().linkTo));
    } else {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(HighScoreFile, RealGameHostileName,
                         ::testing::Values(HostileName{"Fifo", nullptr},
                                           HostileName{"LinkToDevZero", "/dev/zero"},
                                           HostileName{"LinkToDevUrandom", "/dev/urandom"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace ui::test
