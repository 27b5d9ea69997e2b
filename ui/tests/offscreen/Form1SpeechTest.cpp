// Spoken goals on the real main window, offscreen, with a recording synthesizer and player: V and
// its sign, what Continue has said and where it is played, the sound off, a newer utterance over
// an older one, the game's own sound first, a missing voice, and the close.
#include "tests/support/windows/WindowInput.h"
#include "sound/SoundFlags.h"
#include "speech/Speaker.h"
#include "speech/tests/RecordingVoice.h"
#include "tests/support/WaitUntil.h"
#include "widgets/HighScorePanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using speech::testing::RecordingVoice;

// Generous: the recording synthesizer answers in microseconds.
inline constexpr auto kWithin = 20s;

class Form1Speech : public ::testing::Test {
  protected:
    // The requests on the speech channel so far.
    std::vector<RecordingPlayer::Request> speech() const {
        std::vector<RecordingPlayer::Request> out;
        for (const auto& r : player.requests)
            if (r.channel == sound::Channel::Speech)
                out.push_back(r);
        return out;
    }
    // Lets the event loop run until the speech channel has had count requests.
    ::testing::AssertionResult speechRequests(std::size_t count) {
        return test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return speech().size() >= count;
            },
            kWithin, std::to_string(count) + " requests on the speech channel", 1ms);
    }
    // Everything said so far has been carried out: the speaker's thread has answered a start.
    void settle() {
        QSignalSpy ready(&speaker, &speech::Speaker::ready);
        speaker.start();
        ASSERT_TRUE(test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return !ready.isEmpty();
            },
            kWithin, "the speaker's answer"));
        QCoreApplication::processEvents();
    }
    // The number of samples the recording synthesizer makes of what is said for text.
    static qsizetype samplesOf(const std::string& text) { return static_cast<qsizetype>(text.size()); }

    RecordingVoice::Record voice;
    speech::Speaker speaker{[this] { return std::make_unique<RecordingVoice>(voice); }};
    RecordingPlayer player;
    ShownForm1 shown{11, &player, &speaker};
    Form1& form = *shown.form;
};

TEST_F(Form1Speech, VSwitchesSpokenGoalsAndTheirSignAtAnyTimeButInANameBox) {
    EXPECT_FALSE(form.isVoiceOnSignShown());
    pressKey(form, Qt::Key_V);
    EXPECT_TRUE(form.game().spokenGoals());
    EXPECT_TRUE(form.isVoiceOnSignShown());
    EXPECT_FALSE(form.game().state.Running) << "V is no Continue";
    pressKey(form, Qt::Key_F1); // under the help, as M does
    pressKey(form, Qt::Key_V);
    EXPECT_FALSE(form.game().spokenGoals());
    EXPECT_FALSE(form.isVoiceOnSignShown());
    pressKey(form, Qt::Key_F1);

    widgets::HighScorePanel& panel = *form.controls().Frame1;
    panel.buildControls();
    panel.setPanelVisible(true);
    QLineEdit* box = panel.Text1(0);
    box->clear();
    box->setFocus();
    pressKey(form, Qt::Key_V);
    EXPECT_EQ(box->text(), QStringLiteral("v"));
    EXPECT_FALSE(form.game().spokenGoals()) << "a letter in a name box switched the voice";
}

TEST_F(Form1Speech, ContinueSaysTheGoalOnTheSpeechChannelAndNothingWhileOff) {
    const struct {
        const char* name;
        bool on;
    } cases[] = {{"off", false}, {"on", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.setSpokenGoals(c.on);
        const QString goal = form.controls().Label5->text();
        clickOn(form.controls().Command2);
        form.game().state.Running = false; // the level ends at its first frame
        if (c.on) {
            ASSERT_TRUE(speechRequests(1));
            const std::string text = "Collect " + goal.toStdString() + ".";
            EXPECT_EQ(voice.said(), std::vector<std::string>{text});
            const auto request = speech().back();
            EXPECT_EQ(request.flags, sound::SND_MEMORY | sound::SND_NODEFAULT | sound::SND_ASYNC);
            EXPECT_EQ(request.image.size(), 44 + 2 * samplesOf(text)) << "not the synthesizer's samples";
        } else {
            settle();
            EXPECT_TRUE(voice.said().empty());
            EXPECT_TRUE(speech().empty());
        }
        QTest::qWait(0);
        clickOn(form.controls().Command3); // New Game, for the next case
    }
}

TEST_F(Form1Speech, WithTheSoundOffNothingIsSaid) {
    form.setSpokenGoals(true);
    pressKey(form, Qt::Key_M);
    form.speak({game::Utterance::Kind::Praise});
    settle();
    EXPECT_TRUE(voice.said().empty());
    EXPECT_TRUE(speech().empty());
    EXPECT_TRUE(form.isVoiceOnSignShown()) << "the setting stays, silent";
}

// A newer utterance stops the one heard at once and is the only one played once synthesized.
TEST_F(Form1Speech, ANewerUtteranceReplacesTheOlder) {
    form.setSpokenGoals(true);
    form.speak({game::Utterance::Kind::GoalNumber, 20});
    form.speak({game::Utterance::Kind::RemainingNumber, 15});
    ASSERT_TRUE(speechRequests(1));
    settle();
    const auto played = speech();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().image.size(), 44 + 2 * samplesOf("15 more."));
    for (const auto& r : played)
        EXPECT_NE(r.image.size(), 44 + 2 * samplesOf("Collect 20.")) << "the older was played";
    EXPECT_GE(std::count(player.stops.begin(), player.stops.end(), sound::Channel::Speech), 2)
        << "each utterance stops what is heard";
}

// The praise comes after the level-complete sound, which the player says plays for a while yet.
TEST_F(Form1Speech, SpeechWaitsForTheGamesSoundToEnd) {
    form.setSpokenGoals(true);
    player.effectsUntil = std::chrono::steady_clock::now() + 300ms;
    form.speak({game::Utterance::Kind::Praise});
    ASSERT_TRUE(speechRequests(1));
    EXPECT_GE(speech().front().at, player.effectsUntil) << "spoken over the game's sound";
    EXPECT_EQ(voice.said(), std::vector<std::string>{"Well done!"});
}

TEST_F(Form1Speech, AMissingVoiceTurnsTheSettingOffAgain) {
    {
        const std::lock_guard lock(voice.mutex);
        voice.refusal = "no voice for this language";
    }
    pressKey(form, Qt::Key_V);
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return !form.game().spokenGoals();
        },
        kWithin, "the setting turning off"));
    EXPECT_FALSE(form.isVoiceOnSignShown());
    form.game().setSpokenGoals(true); // as if the rules still asked: the window says nothing
    form.speak({game::Utterance::Kind::Praise});
    EXPECT_TRUE(voice.said().empty());
}

TEST_F(Form1Speech, TheCloseStopsTheSpeech) {
    form.setSpokenGoals(true);
    player.stops.clear();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(std::count(player.stops.begin(), player.stops.end(), sound::Channel::Speech), 1);
}

} // namespace
} // namespace ui::test
