// Files that are no table at all: random bytes and a huge file. A lost game reads what it can,
// leaves the file as it was, and only OK replaces it, with exactly the table the panel shows.
#include "FakePanel.h"
#include "tests/support/TableFolder.h"

#include "highscores/HighScores.h"

#include <gtest/gtest.h>

#include <random>

namespace highscores::testing {
namespace {

QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(gen() & 0xFF);
    return bytes;
}

struct BadFile {
    const char* name;
    QByteArray bytes;
};

class BadFileTest : public test_support::TableFolderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LostGameLeavesItAloneAndOnlyOkReplacesIt) {
    plant(GetParam().bytes);
    FakePanel panel;
    std::int16_t fileNo = 0;

    ShowHighScores(panel, 125, fileNo);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(fileBytes(), GetParam().bytes) << "a lost game never writes over a file it found";
    for (int k = 0; k < kEntries; ++k)
        EXPECT_LE(panel.name(k).size(), kNameMaxLength);

    // New Game drops the panel's table; the next lost game reads the file again, still unchanged.
    ShowHighScores(panel, 0, fileNo);
    EXPECT_EQ(fileBytes(), GetParam().bytes);

    int newGames = 0;
    panel.type(QStringLiteral("Ana"));
    Command1_Click(panel, fileNo, [&] { ++newGames; });
    EXPECT_EQ(newGames, 1);
    TableLines shown;
    for (int k = 0; k < kEntries; ++k) {
        shown[2 * k] = panel.name(k);
        shown[2 * k + 1] = panel.score(k);
    }
    EXPECT_EQ(fileBytes(), tableBytes(shown)) << "OK saves exactly the table the panel shows";
    EXPECT_EQ(entries(), QStringList{QString(kFileName)});
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFile{"random_bytes", randomBytes(4096, 7)},
                                           BadFile{"random_bytes_with_line_ends",
                                                   randomBytes(600, 11) + "\r\n\r\n" + randomBytes(600, 12)},
                                           BadFile{"huge_single_line", QByteArray(16 << 20, 'x')},
                                           BadFile{"huge_many_lines", QByteArray("9\r\n").repeated(8 << 20)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace highscores::testing
