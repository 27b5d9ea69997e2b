// The file's bytes: how lines are cut, how ten values are taken, what a save writes, the code page.
#include "highscores/NrzFormat.h"
#include "highscores/Windows1250.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace highscores {
namespace {

// Checks the table's byte format in both directions: LineCursor cuts bytes into lines, readTable
// makes ten texts of them, tableBytes turns ten texts back into bytes, and the Windows-1250
// functions convert characters. Labelled cases run through shared test bodies, while the plain
// tests build their own input, such as seeded random bytes that are read, saved and read again.
// The bytes built here are the designed table, used as input for reading and as the expected
// result of writing.
QByteArray designedFile() {
    QByteArray bytes;
    // A round adds a name line of 3 bytes and a score line of 4, so five entries make the 35 bytes
    // that the TableBytes test counts.
    for (int k = 0; k < kEntries; ++k)
        bytes += QByteArrayLiteral(" \r\n 0\r\n");
    return bytes;
}

struct CursorCase {
    // The label becomes part of the test's name, so within one instantiation it must be unique and
    // hold only letters, digits and underscores.
    const char* label;
    QByteArray bytes;
    std::vector<QByteArray> lines;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay in the same
// one as CursorCase; otherwise a failure would not show the label.
void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.label;
}

class LineCursorCutsLines : public ::testing::TestWithParam<CursorCase> {};

TEST_P(LineCursorCutsLines, AtCarriageReturnWithOptionalLineFeed) {
    LineCursor cursor(GetParam().bytes);
    std::vector<QByteArray> got;
    // The loop ends when next() has no line to give, not when a line is empty: the EmptyLines case
    // must yield four empty lines before the end.
    while (const auto line = cursor.next())
        got.push_back(*line);
    EXPECT_EQ(got, GetParam().lines);
    EXPECT_FALSE(cursor.next()) << "a cursor past the end stays there";
}

// A CR takes only the one LF right after it, so "a\r\n\nb" has an empty line in the middle. Length
// never splits a line in two: of kLineMaxBytes x's followed by 1000 y's, the y's are dropped up to
// the line end and the next line is "b". The NUL case passes its length, 5, because a bare literal
// would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineCursorCutsLines,
    ::testing::Values(CursorCase{"Empty", "", {}}, CursorCase{"LastLineWithoutEnd", "abc", {"abc"}},
                      CursorCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, CursorCase{"CrAlone", "a\rb", {"a", "b"}},
                      CursorCase{"LfAlone", "a\nb\n", {"a", "b"}},
                      CursorCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      CursorCase{"OnlyOneLfBelongsToCr", "a\r\n\nb", {"a", "", "b"}},
                      CursorCase{"EmptyLines", QByteArray("\r\r\n\r\n\n"), {"", "", "", ""}},
                      CursorCase{"LfThenCrAreTwoEnds", "a\n\r", {"a", ""}},
                      // Two line feeds in a row are two ends: the empty line between them is kept.
                      CursorCase{"TwoLfAreTwoEnds", "a\n\nb\n\n", {"a", "", "b", ""}},
                      CursorCase{"NulBytesAreText", QByteArray("a\0b\r\n", 5), {QByteArray("a\0b", 3)}},
                      CursorCase{"LineOfTheLongestKeptLengthIsWhole",
                                 QByteArray(kLineMaxBytes, 'x') + "\r\nb",
                                 {QByteArray(kLineMaxBytes, 'x'), "b"}},
                      CursorCase{"LongerLineIsCutAndItsRestSkipped",
                                 QByteArray(kLineMaxBytes, 'x') + QByteArray(1000, 'y') + "\nb\r\nc",
                                 {QByteArray(kLineMaxBytes, 'x'), "b", "c"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct TableCase {
    const char* label;
    QByteArray bytes;
    TableLines values;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.label;
}

class ReadTableTakesTenValues : public ::testing::TestWithParam<TableCase> {};

// When the lines run out, the remaining values repeat the last line read; with no line at all they
// stay empty.
TEST_P(ReadTableTakesTenValues, WithTheLineBufferRule) {
    EXPECT_EQ(readTable(GetParam().bytes), GetParam().values);
}

// A line as long as the whole read: nothing after it is read, so every later value repeats its start.
const QByteArray kHugeLine = "7" + QByteArray(kReadMaxBytes, '0');
// Must stay below kHugeLine, since variables at namespace level are initialized in the order they
// are written here.
const QString kHugeLineKept = QString::fromLatin1(kHugeLine.first(kLineMaxBytes));

// MixedLineEnds shows the repeat rule: its bytes hold eight lines, two of them empty, so the last
// one, " 1", also fills the ninth and tenth values. In the longest-read case the limit falls
// inside the huge line, so "Bob" is never reached. The code page literal is split before "d"
// because a hex escape takes every hex digit that follows, and "\xf3d" would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTableTakesTenValues,
    ::testing::Values(
        TableCase{"Designed", designedFile(), {" ", " 0", " ", " 0", " ", " 0", " ", " 0", " ", " 0"}},
        TableCase{"NoBytesGiveEmptyTexts", "", {}},
        TableCase{"ThreeLinesRepeatTheThird",
                  "Ann\r\n 9\r\nBob\r\n",
                  {"Ann", " 9", "Bob", "Bob", "Bob", "Bob", "Bob", "Bob", "Bob", "Bob"}},
        TableCase{"LinesAfterTheTenthIgnored",
                  "a\r\n1\r\nb\r\n2\r\nc\r\n3\r\nd\r\n4\r\ne\r\n5\r\nf\r\n6\r\n",
                  {"a", "1", "b", "2", "c", "3", "d", "4", "e", "5"}},
        TableCase{"LineFeedsAloneEndLines",
                  "Ann\n 5\nBob\n 3\nCid\n 2\nDan\n 1\nEve\n 0\n",
                  {"Ann", " 5", "Bob", " 3", "Cid", " 2", "Dan", " 1", "Eve", " 0"}},
        TableCase{"MixedLineEnds",
                  "Ann\r\n 5\nBob\r 3\r\n\nCid\n\r 1",
                  {"Ann", " 5", "Bob", " 3", "", "Cid", "", " 1", " 1", " 1"}},
        TableCase{"ReadingStopsAfterTheLongestRead",
                  "Ann\r\n" + kHugeLine + "\r\nBob\r\n",
                  {"Ann", kHugeLineKept, kHugeLineKept, kHugeLineKept, kHugeLineKept, kHugeLineKept,
                   kHugeLineKept, kHugeLineKept, kHugeLineKept, kHugeLineKept}},
        TableCase{"EmptyNameInALineFeedTableKeepsItsPlace",
                  "Ann\n 5\n\n 3\nCid\n 2\nDan\n 1\nEve\n 0\n",
                  {"Ann", " 5", "", " 3", "Cid", " 2", "Dan", " 1", "Eve", " 0"}},
        TableCase{"EmptyLineIsAValue", "\r\n 7\r\n\r\n", {"", " 7", "", "", "", "", "", "", "", ""}},
        TableCase{"CodePageDecoded",
                  "\xa3\xf3"
                  "d\x9f\r\n\x80 1\r\n",
                  {QString::fromUtf8("Łódź"), QString::fromUtf8("€ 1"), QString::fromUtf8("€ 1"),
                   QString::fromUtf8("€ 1"), QString::fromUtf8("€ 1"), QString::fromUtf8("€ 1"),
                   QString::fromUtf8("€ 1"), QString::fromUtf8("€ 1"), QString::fromUtf8("€ 1"),
                   QString::fromUtf8("€ 1")}}),
    [](const auto& info) { return std::string(info.param.label); });

// Ten lines of the longest kept length with their CR LF are exactly the most the game reads: the
// tenth comes whole, its last byte included.
TEST(ReadTableLimit, TenLinesOfTheLongestKeptLengthReadWhole) {
    QByteArray bytes;
    TableLines expected;
    for (int k = 0; k < kLines; ++k) {
        // A different letter for each line exposes swapped or repeated lines, and the closing Z
        // exposes a lost last byte.
        const QByteArray line = QByteArray(kLineMaxBytes - 1, char('a' + k)) + 'Z';
        expected[k] = QString::fromLatin1(line);
        bytes += line + "\r\n";
    }
    // Ten lines of 65,536 bytes plus 2 for CR LF make 655,380. If either limit changes alone, this
    // stops the test before it compares texts that could no longer match.
    ASSERT_EQ(bytes.size(), kReadMaxBytes);
    EXPECT_EQ(kLineMaxBytes, 64 * 1024);
    // Compared as a plain truth value, so a failure does not print ten texts of 65,536 characters
    // each.
    EXPECT_TRUE(readTable(bytes) == expected);
    EXPECT_EQ(readTable(bytes)[kLines - 1].size(), kLineMaxBytes);
}

TEST(TableBytes, DesignedContentsAreThirtyFiveBytes) {
    const TableLines designed{" ", " 0", " ", " 0", " ", " 0", " ", " 0", " ", " 0"};
    const QByteArray bytes = tableBytes(designed);
    EXPECT_EQ(bytes.size(), 35);
    EXPECT_EQ(bytes, designedFile());
}

// Nothing is trimmed, quoted or escaped. The text "a\nb" goes out with its bare LF and would come
// back as two lines, which is why the round trip below keeps to texts without line ends.
TEST(TableBytes, EveryTextExactlyAsHeldThenCrLf) {
    const TableLines lines{"", " 125", "  x  ", "abc", "a\nb", "", "\"q\"", "0", "Zoë", " 0"};
    EXPECT_EQ(tableBytes(lines),
              QByteArray("\r\n 125\r\n  x  \r\nabc\r\na\nb\r\n\r\n\"q\"\r\n0\r\nZo\xeb\r\n 0\r\n"));
}

TEST(TableBytes, ReadBackGivesTheSameTexts) {
    // Texts without CR or LF survive a save and a read unchanged, the code page's whole range included.
    QString every;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    // Leaving out CR and LF gives a text of 254 characters.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            every += fromWindows1250(QByteArray(1, char(b)));
    }
    const TableLines lines{"Ann", " 500", "", " 0", every, " 12", "x\ty", "&H10", QString::fromUtf8("Šárka"),
                           ""};
    EXPECT_EQ(readTable(tableBytes(lines)), lines);
}

TEST(ReadTable, ASavedTableReadsBackTheSameForAnyBytes) {
    // Seeded, so a failure repeats; the alphabet leans on the bytes the format cares about.
    const QByteArray alphabet("\r\n \t0a&H.E-\x1a\x81\x8a\xff", 15);
    std::mt19937 generator(20261218);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        // The length is drawn once, as the loop starts, and may be 0, so empty input is tried as
        // well.
        for (int n = length(generator); n > 0; --n)
            bytes += alphabet.at(pick(generator));
        const TableLines values = readTable(bytes);
        for (const QString& value : values)
            ASSERT_FALSE(value.contains(u'\r') || value.contains(u'\n')) << "a value never holds a line end";
        // The values are compared, not the bytes, because the first read already settles the
        // input: a lone "a" becomes ten values "a" and is saved as ten lines. From then on, saving
        // and reading must change nothing.
        ASSERT_EQ(readTable(tableBytes(values)), values) << bytes.toPercentEncoding().toStdString();
    }
}

struct EncodeCase {
    const char* label;
    QString text;
    QByteArray bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.label;
}

class ToWindows1250 : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ToWindows1250, WritesOneBytePerCharacterAndQuestionMarkForTheRest) {
    EXPECT_EQ(toWindows1250(GetParam().text), GetParam().bytes);
}

// The question marks count characters, not QChars: the emoji is a surrogate pair but gives one,
// and so does a lone surrogate. U+0081 has no printable character in the code page, yet goes out
// as byte 0x81, so such bytes are not lost when a table is saved again.
INSTANTIATE_TEST_SUITE_P(Texts, ToWindows1250,
                         ::testing::Values(EncodeCase{"Ascii", "Ann 125", "Ann 125"},
                                           EncodeCase{"CentralEuropean", QString::fromUtf8("Łódź Šárka ůň"),
                                                      "\xa3\xf3"
                                                      "d\x9f \x8a\xe1rka \xf9\xf2"},
                                           EncodeCase{"Euro", QString::fromUtf8("€"), "\x80"},
                                           EncodeCase{"NotInCodePage", QString::fromUtf8("ñ日本"), "???"},
                                           EncodeCase{"PairIsOneCharacter", QString::fromUtf8("a😀b"), "a?b"},
                                           EncodeCase{"LoneSurrogate", QString(QChar(0xd800)) + u'x', "?x"},
                                           EncodeCase{"SubCharacterKept", QString(QChar(0x1a)), "\x1a"},
                                           EncodeCase{"UndefinedBytesControlsKept", QString(QChar(0x81)),
                                                      "\x81"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FromWindows1250, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromWindows1250(all);
    // An assertion rather than an expectation, because the lines below index into the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x8a), QChar(0x160)); // Š
    EXPECT_EQ(text.at(0xb9), QChar(0x105)); // ą
    EXPECT_EQ(toWindows1250(text), all);
}

} // namespace
} // namespace highscores
