// The choices the real binary keeps between starts, in Glim/Glim.conf of its configuration
// folder: what it starts with from a file or none, the command line over the file (--mute and
// --lang win for that start and are not kept), a file it cannot take (one line on its standard
// error, the file left as it is until a change), and a Skill picked in one game that stands
// selected in the next, with as many objects falling.
#include "tests/support/realgame/SteeredGame.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <optional>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// Generous: none of these is what the test measures.
inline constexpr auto kAnswer = kGenerousWait;

// The "Sound off" sign on the cyan: dark red letters in this rectangle of the 640 x 480 screen.
inline constexpr QRect kSoundOffSign{544, 424, 89, 17};
// The Skill list, menu2 at (16, 32) in its frame at (512, 280).
inline constexpr QRect kSkillList{528, 312, 81, 23};
inline constexpr QPoint kSkillListCentre{568, 323};
// Where the pointer rests while the screen is looked at: on the sky, over nothing that answers it.
inline constexpr QPoint kRest{100, 100};

const QByteArray kLineAboutTheFile = "glim: the settings file ";

int signPixels(const QImage& shot) {
    return pixelsWhere(shot, kSoundOffSign,
                       [](QRgb p) { return qRed(p) > 64 && qGreen(p) < 100 && qBlue(p) < 100; });
}

class KeptChoices : public SteeredGame {
  protected:
    QString settingsFile() const { return configFolder() + QStringLiteral("/Glim/Glim.conf"); }
    void plant(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(configFolder() + QStringLiteral("/Glim")));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    std::optional<QByteArray> settingsBytes() const {
        QFile file(settingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    bool signShown() { return signPixels(screen()) > 0; }
    QImage skillList() {
        xdotool({"mousemove", QString::number(kRest.x()), QString::number(kRest.y())});
        pause(300ms); // the pointer's way off the controls is drawn
        return screen().copy(kSkillList);
    }
};

struct StartCase {
    const char* name;
    std::optional<QByteArray> file; // none: no file
    QStringList arguments;
    bool soundOff;      // the sign shows from the start
    bool lineAboutFile; // one line about the file on standard error
    bool pressM;        // M pressed once during the game
    // The file after the game: none for no file; the planted bytes when empty.
    std::optional<QByteArray> after;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

const QByteArray kSoundOffFile = "[General]\nsoundOff=true\n";
const QByteArray kSoundOnFile = "[General]\nsoundOff=false\n";
const QByteArray kBrokenFile = "[General]\nlevels=Banana\n";
const QByteArray kSame = "";

const StartCase kStarts[] = {
    {"NoFileSoundOn", std::nullopt, {}, false, false, false, std::nullopt},
    {"SoundOffKept", kSoundOffFile, {}, true, false, false, kSame},
    {"MuteOverAFileWithTheSoundOn", kSoundOnFile, {"--mute"}, true, false, false, kSame},
    {"MuteIsNotKept", std::nullopt, {"--mute"}, true, false, false, std::nullopt},
    {"BrokenFileLeftAlone", kBrokenFile, {}, false, true, false, kSame},
    {"BrokenFileReplacedByM", kBrokenFile, {}, false, true, true, QByteArray("[General]\nsoundOff=true\n")},
    {"MKeptUnderAnotherLanguage",
     kSoundOffFile,
     {"--lang", "cs"},
     true,
     false,
     true,
     QByteArray("[General]\nsoundOff=false\n")},
};

class KeptAtStart : public KeptChoices, public ::testing::WithParamInterface<StartCase> {};

TEST_P(KeptAtStart, TheGameStartsWithTheFileAndTheCommandLineOverIt) {
    const StartCase& c = GetParam();
    if (c.file)
        ASSERT_NO_FATAL_FAILURE(plant(*c.file));
    ASSERT_NO_FATAL_FAILURE(startGame({}, c.arguments));
    pause(1000ms); // the window settles; a sign is shown with it
    EXPECT_EQ(signShown(), c.soundOff) << "the sound-off sign";
    EXPECT_EQ(log().count(kLineAboutTheFile), c.lineAboutFile ? 1 : 0) << log().toStdString();
    EXPECT_EQ(settingsBytes(), c.file) << "the start wrote the file";
    if (c.pressM) {
        xdotool({"key", "m"});
        EXPECT_TRUE(waitUntil([&] { return signShown() != c.soundOff; }, kAnswer)) << "M did nothing";
    }
    ASSERT_NO_FATAL_FAILURE(exitGame());
    if (c.after == kSame)
        EXPECT_EQ(settingsBytes(), c.file);
    else
        EXPECT_EQ(settingsBytes(), c.after);
    EXPECT_EQ(log().count("glim: the settings cannot be kept"), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, KeptAtStart, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// A player picks Hard from the Skill list: the next start shows it selected, as a start from a file
// that says so does, and ten objects of each kind fall.
TEST_F(KeptChoices, ASkillPickedInOneGameIsSelectedInTheNext) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QImage medium = skillList();
    // The list's entries open under it (or over it), Medium marked: Down and Enter pick Hard.
    const QRect aroundTheList(440, 200, 200, 280);
    const QImage closed = screen().copy(aroundTheList);
    click(kSkillListCentre);
    ASSERT_TRUE(waitUntil([&] { return screen().copy(aroundTheList) != closed; }, kAnswer))
        << "the click did not open the list";
    pause(500ms);
    xdotool({"key", "Down", "Return"});
    pause(500ms);
    xdotool({"key", "Tab"}); // on to Continue, where the focus is at a start
    const QImage picked = skillList();
    EXPECT_NE(picked, medium) << "the pick did not change the list";
    ASSERT_NO_FATAL_FAILURE(exitGame());
    EXPECT_EQ(settingsBytes(), QByteArray("[General]\nskill=Hard\n"));

    const auto startLog = log().size();
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"}));
    const QImage next = skillList();
    EXPECT_EQ(next, picked) << "the next start shows another entry than the one picked";
    EXPECT_EQ(log().mid(startLog).count(kLineAboutTheFile), 0);
    xdotool({"key", "Return"}); // Continue has the focus
    const std::optional<SightFrame> frame = nextFrame(kAnswer);
    ASSERT_TRUE(frame) << "no level on Enter";
    EXPECT_EQ(frame->pictures.size(), 30u) << "ten objects of each of the three kinds fall";
    ASSERT_NO_FATAL_FAILURE(exitGame());
    EXPECT_EQ(settingsBytes(), QByteArray("[General]\nskill=Hard\n"));
}

} // namespace
} // namespace ui::test
