// Names typed in the alphabets of the languages beyond the first eight, on the real game: the file
// saves the nearest letters Windows-1250 holds, as the name box shows them, and a restarted game
// reads them back and saves them again byte for byte.
#include "tests/support/realgame/GameOnServer.h"

#include <vector>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// A name per alphabet, with its small letters the file lacks; the capitals' nearest letters are in
// AlphabetsTest.cpp.
struct TypedName {
    const char* language;
    const char* typed; // UTF-8, as xdotool types it
    QByteArray saved;  // the name's line in the file, without its line end
};

const TypedName kNames[] = {
    {"Swedish", "Lars Håkansson", QByteArray("Lars Hakansson")},
    {"Danish", "Søren Kærgård", QByteArray("Soren Kaergard")},
    {"Norwegian", "Bjørn Håkon", QByteArray("Bjorn Hakon")},
    {"Spanish", "Begoña Núñez", QByteArray("Begona N\xFAnez")},
    {"Portuguese", "João Conceição",
     QByteArray("Joao Concei\xE7"
                "ao")},
    {"French", "Léa Cœur Hélène",
     QByteArray("L\xE9"
                "a Coeur H\xE9lene")},
    {"Romanian", "Ionuț Mureșan",
     QByteArray("Ionu\xFE Mure\xBA"
                "an")},
    {"Turkish", "Ayşe Işık Doğan",
     QByteArray("Ay\xBA"
                "e I\xBAik Dogan")},
    {"Dutch", "Chloë van Rĳn", QByteArray("Chlo\xEB van Rijn")},
    {"Italian", "Niccolò Cantù", QByteArray("Niccolo Cantu")},
    {"Finnish", "Väinö Båsk", QByteArray("V\xE4in\xF6 Bask")},
};

// Whether the file holds `line` as one of its lines.
bool holdsLine(const QByteArray& file, const QByteArray& line) {
    return file.split('\n').contains(line + '\r');
}

// The names a game session types, one lost game each; five entries of the table in all with the
// restarted game's.
struct Session {
    const char* label;
    std::vector<TypedName> names;
};

void PrintTo(const Session& s, std::ostream* os) {
    *os << s.label;
}

const Session kSessions[] = {
    {"Nordic", {kNames[0], kNames[1], kNames[2], kNames[10]}},
    {"Romance", {kNames[3], kNames[4], kNames[5], kNames[9]}},
    {"RomanianTurkishDutch", {kNames[6], kNames[7], kNames[8]}},
};

class RealGameNames : public GameOnServer, public ::testing::WithParamInterface<Session> {
  protected:
    // Lets a game be lost and saves `name` into its new entry with Enter.
    void loseAndSave(const char* name) {
        ASSERT_NO_FATAL_FAILURE(playUntilLost());
        typeText(QString::fromUtf8(name), 60ms);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "the name was not saved: " << name;
    }
};

TEST_P(RealGameNames, SavesTheNearestLettersAndARestartReadsThemBackUnchanged) {
    const Session& session = GetParam();
    ASSERT_NO_FATAL_FAILURE(startGame());
    for (const TypedName& n : session.names)
        ASSERT_NO_FATAL_FAILURE(loseAndSave(n.typed));
    const QByteArray saved = highScoreFile();
    for (const TypedName& n : session.names)
        EXPECT_TRUE(holdsLine(saved, n.saved))
            << n.language << ": " << saved.toPercentEncoding(" ").toStdString();
    EXPECT_FALSE(saved.contains('?')) << saved.toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());

    // Read back by the next start's lost game and written again with its own entry.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(loseAndSave("Ok"));
    const QByteArray again = highScoreFile();
    EXPECT_TRUE(holdsLine(again, "Ok")) << again.toStdString();
    for (const TypedName& n : session.names)
        EXPECT_TRUE(holdsLine(again, n.saved))
            << n.language << " after the restart: " << again.toPercentEncoding(" ").toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

INSTANTIATE_TEST_SUITE_P(Alphabets, RealGameNames, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) { return info.param.label; });

} // namespace
} // namespace ui::test
