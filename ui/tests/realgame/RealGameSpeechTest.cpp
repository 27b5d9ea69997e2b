// Spoken goals on the real binary, heard through SDL's disk driver: speech after Continue with
// --speak, none without it, none with --mute or after M; the goal's words in each language the
// game speaks, from the glim.speech log, and heard in that language's voice; a finished level's
// praise after the level-complete sound and not over it; and a synthesizer that cannot read its
// voices turns the setting off with one line while the game plays on.
#include "texts/LanguageChoice.h"
#include "texts/Translations.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/realgame/SoundCapture.h"
#include "tests/support/realgame/SteeredGame.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <chrono>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// Generous: none of these is what the tests measure.
inline constexpr auto kAnswer = kGenerousWait;
inline constexpr auto kLevelWithin = 240s;
inline constexpr int kGames = 3;
// Output heard after Continue before the capture is read: a goal is said in under two seconds.
inline constexpr double kListen = 3.0;
// A spoken goal is longer than this, and its words are apart by less than kBetweenWords.
inline constexpr double kSpeechLength = 0.4;
inline constexpr double kBetweenWords = 0.3;

const QStringList kLogging{
    "QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true;glim.speech.debug=true"};

// The "Voice on" sign on the cyan: dark green letters, right-aligned, in this rectangle.
inline constexpr QRect kVoiceOnSign{440, 424, 97, 17};

int signPixels(const QImage& shot) {
    return pixelsWhere(shot, kVoiceOnSign,
                       [](QRgb p) { return qGreen(p) > 64 && qRed(p) < 60 && qBlue(p) < 60; });
}

class RealSpeech : public SteeredGame {
  protected:
    QString capture() const { return filePath(QStringLiteral("capture.raw")); }
    double captured() const { return QFileInfo(capture()).size() / kCapturedBytesPerSecond; }

    // Starts the game on the disk driver and waits for its device (and, with --speak unless told
    // otherwise, for the synthesizer to be ready).
    void start(const QStringList& arguments, const QStringList& environment = {}, bool ready = true) {
        ASSERT_NO_FATAL_FAILURE(startGame(
            QStringList{"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture()} + kLogging + environment,
            arguments));
        ASSERT_TRUE(waitUntil([&] { return captured() > 0; }, kAnswer)) << "the disk driver wrote nothing";
        if (arguments.contains("--speak") && ready)
            ASSERT_TRUE(waitUntil([&] { return log().contains("glim.speech ready to speak"); }, kAnswer))
                << "the synthesizer never got ready:\n"
                << log().toStdString();
    }
    // Continue, then P at once: the level stands paused, with nothing falling to be heard.
    double continueAndPause() {
        const double mark = captured();
        xdotool({"key", "Return", "p"});
        return mark;
    }
    // The capture once the game has ended.
    Samples heard() {
        const auto samples = readCapture16(capture(), kDeviceRate, kDeviceChannels);
        EXPECT_TRUE(samples) << "not a capture of one mono sound";
        return samples.value_or(Samples{});
    }
    // The lines of the glim.speech log that say what was said.
    QStringList said() const {
        QStringList lines;
        for (const QByteArray& line : log().split('\n'))
            if (line.startsWith("glim.speech say at "))
                lines << QString::fromUtf8(line);
        return lines;
    }
};

// Sounds from the given second on; pauses shorter than gap (between a goal's words) are joined.
std::vector<Burst> burstsFrom(const Samples& samples, double from, double gap = kBetweenWords) {
    std::vector<Burst> out;
    for (const Burst& b : bursts(samples, 0.012, gap))
        if (b.start >= from - 0.05)
            out.push_back(b);
    return out;
}

std::string listed(const std::vector<Burst>& found) {
    std::ostringstream out;
    for (const Burst& b : found)
        out << " " << b;
    return out.str();
}

struct SwitchCase {
    const char* name;
    QStringList arguments;
    bool pressM; // M before Continue
    bool heard;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

const SwitchCase kSwitches[] = {
    {"Speak", {"--speak"}, false, true},
    {"NoSpeak", {}, false, false},
    {"SpeakAndMute", {"--speak", "--mute"}, false, false},
    {"SpeakThenM", {"--speak"}, true, false},
};

class RealSpeechSwitch : public RealSpeech, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RealSpeechSwitch, ContinueIsFollowedBySpeechOnlyWithSpeakAndTheSoundOn) {
    const SwitchCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.arguments));
    const bool on = c.arguments.contains("--speak");
    EXPECT_TRUE(waitUntil([&] { return (signPixels(screen()) > 0) == on; }, kAnswer))
        << "the sign \"Voice on\" does not say whether the voice is on";
    if (c.pressM)
        xdotool({"key", "m"});
    pause(300ms);
    const double mark = continueAndPause();
    ASSERT_TRUE(waitUntil([&] { return captured() > mark + kListen; }, kAnswer)) << "the disk driver stopped";
    ASSERT_NO_FATAL_FAILURE(exitGame());

    const Samples samples = heard();
    const std::vector<Burst> after = burstsFrom(samples, mark);
    const auto speech =
        std::count_if(after.begin(), after.end(), [](const Burst& b) { return b.seconds >= kSpeechLength; });
    if (c.heard) {
        EXPECT_GE(speech, 1) << "no speech after Continue; heard:" << listed(after);
        EXPECT_EQ(said().size(), 1) << log().toStdString();
    } else {
        EXPECT_TRUE(after.empty()) << "sound after Continue:" << listed(after);
        EXPECT_TRUE(said().isEmpty()) << said().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RealSpeechSwitch, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> languages() {
    std::vector<std::string> all{texts::kEnglish};
    for (const std::string& code : texts::gameCatalogues())
        all.push_back(code);
    return all;
}

class RealSpeechLanguage : public RealSpeech, public ::testing::WithParamInterface<std::string> {};

// The first level of "Mixed" is a digits level: Continue says its goal in the catalogue's words,
// in the language's voice, and it is heard.
TEST_P(RealSpeechLanguage, TheGoalIsSaidInTheLanguagesWords) {
    const std::string language = GetParam();
    QTranslator catalogue;
    if (language != texts::kEnglish)
        ASSERT_TRUE(
            catalogue.load(QStringLiteral(":/i18n/glim_%1.qm").arg(QString::fromStdString(language))));
    QString words = catalogue.translate("Speech", "Collect %1.");
    if (words.isEmpty())
        words = QStringLiteral("Collect %1.");
    QStringList parts = words.split(QStringLiteral("%1"));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression expected(
        QStringLiteral("^glim\\.speech say at \\d+ in %1: %2$")
            .arg(QString::fromStdString(language), parts.join(QStringLiteral("[1-9][0-9]?"))));

    ASSERT_NO_FATAL_FAILURE(start({"--speak", "--lang", QString::fromStdString(language)}));
    EXPECT_TRUE(log().contains(("glim.speech ready to speak " + language).c_str()));
    const double mark = continueAndPause();
    ASSERT_TRUE(waitUntil([&] { return !said().isEmpty() && captured() > mark + kListen; }, kAnswer))
        << "nothing said after Continue:\n"
        << log().toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());

    ASSERT_EQ(said().size(), 1);
    EXPECT_TRUE(expected.match(said().first()).hasMatch())
        << said().first().toStdString() << " is not " << expected.pattern().toStdString();
    const std::vector<Burst> after = burstsFrom(heard(), mark);
    EXPECT_TRUE(
        std::any_of(after.begin(), after.end(), [](const Burst& b) { return b.seconds >= kSpeechLength; }))
        << "no speech heard:" << listed(after);
}

INSTANTIATE_TEST_SUITE_P(Languages, RealSpeechLanguage, ::testing::ValuesIn(languages()),
                         [](const auto& info) { return info.param; });

// A digits level won with spoken goals on: the level-complete sound is heard whole, and the praise
// after it, with silence between the two.
TEST_F(RealSpeech, AFinishedLevelsPraiseComesAfterTheLevelCompleteSound) {
    const auto levelComplete = soundOf(QStringLiteral("skupio.wav"));
    ASSERT_TRUE(levelComplete);
    ASSERT_NO_FATAL_FAILURE(start({"--speak"}));
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kSightLevelStarts)) << "no level on Enter";
    const WonLevel level = winDigitsLevel(kLevelWithin, kGames);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(level.won) << "no level won within " << kLevelWithin.count() << " s";
    const double wonAt = captured();
    ASSERT_TRUE(waitUntil(
        [&] { return said().last().endsWith(": Well done!") && captured() > wonAt + kListen; }, kAnswer))
        << "no praise said:\n"
        << said().join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());

    // The level-complete sound starts in the frame that won, shortly before Continue came back;
    // speech from before it may run into its start, not past its end, and the catches' speech of a
    // quick level may run on for seconds before it as one burst. The praise waits a quarter of a
    // second after it: sounds apart by less than that are one.
    const std::vector<Burst> found = burstsFrom(heard(), 0.0, 0.15);
    bool praiseAfter = false;
    std::vector<Burst> near; // for the failure's message
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Burst& sound = found[i];
        const double soundEnd = sound.start + sound.seconds;
        if (soundEnd >= wonAt - 3.0)
            near.push_back(sound);
        if (i + 1 == found.size())
            break;
        const Burst& praise = found[i + 1];
        const double gap = praise.start - soundEnd;
        if (sound.start <= wonAt + 0.5 && soundEnd >= wonAt - 0.5 + levelComplete->seconds * 0.9 &&
            gap >= 0.15 && gap <= 1.0 && praise.seconds >= 0.3)
            praiseAfter = true;
    }
    EXPECT_TRUE(praiseAfter) << "no praise after the level-complete sound (" << levelComplete->seconds
                             << " s) around " << wonAt << " s:" << listed(near);
}

// espeak-ng without its voices (an empty data folder where it looks): one line says why, the
// sign goes away, and a level plays as without the voice.
TEST_F(RealSpeech, ASynthesizerWithoutItsVoicesTurnsTheSettingOffWithOneLine) {
    ScratchFolder empty;
    ASSERT_TRUE(empty.isValid());
    const QString emptyPath = QString::fromStdString(empty.path());
    ASSERT_TRUE(QDir(emptyPath).mkdir(QStringLiteral("espeak-ng-data")));
    ASSERT_NO_FATAL_FAILURE(start({"--speak"}, {"ESPEAK_DATA_PATH=" + emptyPath}, false));
    ASSERT_TRUE(waitUntil([&] { return log().contains("glim: spoken goals are off: "); }, kAnswer))
        << log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return signPixels(screen()) == 0; }, kAnswer)) << "the sign stayed";
    const qsizetype before = framesLogged();
    const double mark = continueAndPause();
    xdotool({"key", "p"}); // and on again
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > before + 20; }, kAnswer)) << "the level did not play";
    ASSERT_TRUE(waitUntil([&] { return captured() > mark + 1.0; }, kAnswer));
    ASSERT_NO_FATAL_FAILURE(exitGame());
    EXPECT_EQ(log().count("spoken goals"), 1) << log().toStdString();
    EXPECT_TRUE(said().isEmpty());
}

} // namespace
} // namespace ui::test
