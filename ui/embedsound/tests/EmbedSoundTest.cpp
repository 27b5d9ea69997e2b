// The control with a recording player: defaults, flags, saved properties, run-mode errors,
// the yield before playing, stopping, size and visibility.
#include "ui/embedsound/EmbedSound.h"
#include "sound/SoundFlags.h"
#include "ui/embedsound/ControlError.h"

#include "sound/tests/RecordingPlayer.h"
#include "sound/tests/WaveFiles.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace embedsound {
namespace {

using sound::SND_ASYNC;
using sound::SND_MEMORY;
using sound::SND_NODEFAULT;
using sound::testing::RecordingPlayer;

// Checks the control through what it hands to a recording player, so no audio device is needed. A
// test loads a property store, changes settings, calls PlaySound or StopSound and then reads the
// recorded requests: flags, channel and sound bytes. Two rules shape the order of calls: loading a
// store overwrites the settings, so setters come after it, and SndFile can be read only in design
// mode, so tests that look at it leave run mode first. The later tests cover what may happen while
// PlaySound yields to the event loop, and how the widget keeps its size and stays hidden in run
// mode.
QByteArray someSound() {
    return sound::testing::withTrailingZero(sound::testing::toneFile(8000, 400, 0.01));
}

// MemWav is written against the integer 0 as its default. Bytes never equal that, so even an empty
// array is stored and stays distinct from a store without a sound.
PropBag storeWithSound(const QByteArray& memWav) {
    PropBag bag;
    bag.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("../assets/sounds/skupio.wav"), QString());
    bag.WriteProperty(QStringLiteral("MemWav"), memWav, 0);
    return bag;
}

// The control sits in a unique_ptr so that a test can end it early, with reset or release, and
// still look at what the player recorded.
class EmbedSoundTest : public ::testing::Test {
  protected:
    RecordingPlayer player; // outlives the control, whose end stops the sound
    std::unique_ptr<EmbedSound> control = std::make_unique<EmbedSound>(nullptr, &player);
};

TEST_F(EmbedSoundTest, ANewControlHasTheDefaultsAndNoSound) {
    // A new control starts in run mode, where reading SndFile raises an error.
    control->setUserMode(false);
    EXPECT_EQ(control->SndFile(), QString());
    EXPECT_FALSE(control->LoopSnd());
    EXPECT_FALSE(control->SyncSnd());
    EXPECT_TRUE(control->StopSnd());
    EXPECT_FALSE(control->MemWav().has_value());
    EXPECT_FALSE(control->PlaySound());
    EXPECT_TRUE(player.requests.empty()); // nothing handed over, so nothing heard
}

// Only the four settings go back to their defaults; MemWav is left alone, so initialising does not
// clear a sound that was loaded before.
TEST_F(EmbedSoundTest, InitPropertiesRestoresTheDefaultsAndKeepsTheSound) {
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    control->setLoopSnd(true);
    control->setSyncSnd(true);
    control->setStopSnd(false);
    control->setUserMode(false);
    control->UserControl_InitProperties();
    EXPECT_EQ(control->SndFile(), QString());
    EXPECT_FALSE(control->LoopSnd());
    EXPECT_FALSE(control->SyncSnd());
    EXPECT_TRUE(control->StopSnd());
    EXPECT_EQ(control->MemWav(), someSound());
}

// sync and stop work in reverse: async is added when sync is false, and no stop when stop is
// false. With loop true and the other two false the sum is 6 + 8 + 16 + 1 = 31.
struct FlagCase {
    bool loop, sync, stop;
    std::uint32_t flags;
};

class PlaySoundFlags : public EmbedSoundTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PlaySoundFlags, SettingsGiveTheRequestsFlags) {
    const FlagCase c = GetParam();
    // Loading comes before the setters because it would put the settings back to what the store
    // holds, here the defaults.
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    control->setLoopSnd(c.loop);
    control->setSyncSnd(c.sync);
    control->setStopSnd(c.stop);
    EXPECT_TRUE(control->PlaySound());
    // Loading adds no request of its own: the player records a prepared sound in a separate list.
    ASSERT_EQ(player.requests.size(), 1u);
    EXPECT_EQ(player.requests[0].flags, c.flags);
    EXPECT_EQ(player.requests[0].channel, sound::Channel::Effects); // one game sound at a time
    EXPECT_EQ(player.requests[0].image, someSound());               // MemWav itself, trailing 0 included
}

// 6 = memory | no default, + 8 loop, + 16 no stop, + 1 async.
INSTANTIATE_TEST_SUITE_P(AllSettings, PlaySoundFlags,
                         ::testing::Values(FlagCase{false, false, true, 7}, FlagCase{false, false, false, 23},
                                           FlagCase{false, true, true, 6}, FlagCase{false, true, false, 22},
                                           FlagCase{true, false, true, 15}, FlagCase{true, false, false, 31},
                                           FlagCase{true, true, true, 14}, FlagCase{true, true, false, 30}));

TEST_F(EmbedSoundTest, AStoreWithOnlySndFileAndMemWavLoadsTheDefaultsAndPlaysWithFlags7) {
    control->setLoopSnd(true); // whatever the control held before, the store's defaults win
    control->setSyncSnd(true);
    control->setStopSnd(false);
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    EXPECT_FALSE(control->LoopSnd());
    EXPECT_FALSE(control->SyncSnd());
    EXPECT_TRUE(control->StopSnd());
    EXPECT_TRUE(control->PlaySound());
    ASSERT_EQ(player.requests.size(), 1u);
    // 1 for async and 6 for the other two make the 7 of the test's name, although loop, sync and
    // no stop were all set before the load.
    EXPECT_EQ(player.requests[0].flags, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    // Readied at load, so that the first sound does not wait for the device or for decoding.
    EXPECT_EQ(player.prepared, std::vector<QByteArray>{someSound()});
}

TEST_F(EmbedSoundTest, ReadPropertiesTreatsAnythingButBytesAsNoSound) {
    const struct {
        const char* name;
        QVariant memWav;
    } cases[] = {{"not stored", QVariant()}, {"text", QStringLiteral("RIFF")}, {"a number", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a good sound loaded, so the checks below show that the second load
        // clears it and not merely that none was there.
        control->UserControl_ReadProperties(storeWithSound(someSound()));
        PropBag bag;
        // An invalid variant stands for the case in which the key is left out of the store
        // altogether.
        if (c.memWav.isValid())
            bag.WriteProperty(QStringLiteral("MemWav"), c.memWav, 0);
        control->UserControl_ReadProperties(bag);
        EXPECT_FALSE(control->MemWav().has_value());
        EXPECT_FALSE(control->PlaySound());
    }
    EXPECT_TRUE(player.requests.empty());
}

// An empty array counts as a value, unlike the cases above, yet PlaySound must still return false
// and hand nothing over.
TEST_F(EmbedSoundTest, AnEmptyArrayHasNoElementZeroAndPlaysNothing) {
    control->UserControl_ReadProperties(storeWithSound(QByteArray()));
    ASSERT_TRUE(control->MemWav().has_value());
    EXPECT_FALSE(control->PlaySound());
    EXPECT_TRUE(player.requests.empty());
}

TEST_F(EmbedSoundTest, SavingStoresOnlyWhatDiffersFromTheDefaults) {
    // The key lists are in alphabetical order to match the sort below. SndFile is x.wav in each
    // row and so appears in each list; a setting appears only where it differs from its default.
    const struct {
        const char* name;
        bool loop, sync, stop, sound;
        QStringList keys;
    } cases[] = {
        {"defaults, no sound", false, false, true, false, {QStringLiteral("SndFile")}},
        {"defaults with a sound",
         false,
         false,
         true,
         true,
         {QStringLiteral("MemWav"), QStringLiteral("SndFile")}},
        {"all three changed",
         true,
         true,
         false,
         false,
         {QStringLiteral("LoopSnd"), QStringLiteral("SndFile"), QStringLiteral("StopSnd"),
          QStringLiteral("SyncSnd")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropBag source;
        source.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("x.wav"), QString());
        if (c.sound)
            source.WriteProperty(QStringLiteral("MemWav"), someSound(), 0);
        control->UserControl_ReadProperties(source);
        control->setLoopSnd(c.loop);
        control->setSyncSnd(c.sync);
        control->setStopSnd(c.stop);
        PropBag saved;
        control->UserControl_WriteProperties(saved);
        QStringList keys = saved.keys();
        keys.sort();
        EXPECT_EQ(keys, c.keys);

        // A second control loads the saved bytes, so a setting left out of the store has to come
        // back through its default. It shares the player, which outlives it.
        EmbedSound reloaded(nullptr, &player);
        reloaded.UserControl_ReadProperties(PropBag::fromBytes(saved.toBytes()));
        reloaded.setUserMode(false);
        EXPECT_EQ(reloaded.SndFile(), QStringLiteral("x.wav"));
        EXPECT_EQ(reloaded.LoopSnd(), c.loop);
        EXPECT_EQ(reloaded.SyncSnd(), c.sync);
        EXPECT_EQ(reloaded.StopSnd(), c.stop);
        // Without a sound both sides are empty optionals, which compare equal.
        EXPECT_EQ(reloaded.MemWav(), control->MemWav());
    }
}

TEST_F(EmbedSoundTest, EachBooleanWriteNotifiesTheHostEvenWithTheSameValue) {
    // The values written below are the ones a new control already has, so the four signals can't
    // stem from a change.
    QSignalSpy spy(control.get(), &EmbedSound::propertyChanged);
    control->setLoopSnd(false);
    control->setSyncSnd(false);
    control->setStopSnd(true);
    control->setStopSnd(true);
    ASSERT_EQ(spy.count(), 4);
    const QStringList names = {spy[0][0].toString(), spy[1][0].toString(), spy[2][0].toString(),
                               spy[3][0].toString()};
    EXPECT_EQ(names, (QStringList{QStringLiteral("LoopSnd"), QStringLiteral("SyncSnd"),
                                  QStringLiteral("StopSnd"), QStringLiteral("StopSnd")}));
}

TEST_F(EmbedSoundTest, SndFileInRunModeRaisesItsErrorAndChangesNothing) {
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    QSignalSpy spy(control.get(), &EmbedSound::propertyChanged);
    bool messageShown = false;
    control->setMessageHandler([&](const ControlMessage&) { messageShown = true; });

    // The two directions carry different numbers, 393 for reading and 382 for writing. The path
    // written does not exist, so an attempt to embed it would show up in the message handler.
    const struct {
        const char* name;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"read", [&] { (void)control->SndFile(); }, 393},
        {"write", [&] { control->setSndFile(QStringLiteral("/nonexistent/other.wav")); }, 382},
    };
    QStringList descriptions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control->userMode());
        try {
            c.call();
            // Reached only when the call returned normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const ControlError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_FALSE(error.description().isEmpty());
            descriptions << error.description();
        }
    }
    // value() gives an empty text for an index out of range, so if neither call raised an error
    // the two sides are equal and this check fails too.
    EXPECT_NE(descriptions.value(0), descriptions.value(1)); // each number has a description of its own
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(messageShown);
    EXPECT_EQ(control->MemWav(), someSound());
    // In design mode the path can be read again, which shows that the refused write left it as it
    // was.
    control->setUserMode(false);
    EXPECT_EQ(control->SndFile(), QStringLiteral("../assets/sounds/skupio.wav"));
}

// A stop is an ordinary request whose sound is a single zero byte. It goes out with or without a
// sound loaded, and its result is false both times.
TEST_F(EmbedSoundTest, StopSoundHandsOverTheEmptyTextWithFlags7AndReturnsFalse) {
    EXPECT_FALSE(control->StopSound());
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    control->setLoopSnd(true); // the settings have no say in a stop
    control->setStopSnd(false);
    EXPECT_FALSE(control->StopSound());
    ASSERT_EQ(player.requests.size(), 2u);
    for (const auto& request : player.requests) {
        EXPECT_EQ(request.flags, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
        EXPECT_EQ(request.image, QByteArray(1, '\0'));
        EXPECT_EQ(request.channel, sound::Channel::Effects); // speech is not the control's to stop
    }
}

TEST_F(EmbedSoundTest, DestroyingTheControlStopsTheSound) {
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    control->PlaySound();
    // The first request is the sound, the second the stop sent by the destructor.
    control.reset();
    ASSERT_EQ(player.requests.size(), 2u);
    EXPECT_EQ(player.requests[1].image, QByteArray(1, '\0'));
    EXPECT_EQ(player.requests[1].flags, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
}

TEST_F(EmbedSoundTest, PlaySoundYieldsToPendingEventsEvenWithoutASound) {
    bool ran = false;
    // A zero timer fires only when events are processed, and the test itself never does so; ran
    // can turn true only inside PlaySound.
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_FALSE(control->PlaySound());
    EXPECT_TRUE(ran);
}

TEST_F(EmbedSoundTest, PlaySoundLooksAtMemWavOnlyAfterTheYield) {
    // A handler running in the yield loads the sound: the request goes out with it.
    QTimer::singleShot(0, [&] { control->UserControl_ReadProperties(storeWithSound(someSound())); });
    // The control has no sound when the call begins. The true result and the recorded bytes both
    // come from what the timer loaded during the yield.
    EXPECT_TRUE(control->PlaySound());
    ASSERT_EQ(player.requests.size(), 1u);
    EXPECT_EQ(player.requests[0].image, someSound());
}

TEST_F(EmbedSoundTest, PlaySoundBuildsItsFlagsBeforeTheYield) {
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    // Had the flags been built after the yield, these two changes would give 31; the request must
    // still carry 7, from the settings at the time of the call.
    QTimer::singleShot(0, [&] {
        control->setLoopSnd(true);
        control->setStopSnd(false);
    });
    EXPECT_TRUE(control->PlaySound());
    ASSERT_EQ(player.requests.size(), 1u);
    EXPECT_EQ(player.requests[0].flags, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
}

// Regression: a handler in the yield that destroys the control (its window closing) must not
// leave PlaySound reading a control that is gone.
TEST_F(EmbedSoundTest, PlaySoundSurvivesItsControlBeingDestroyedDuringTheYield) {
    control->UserControl_ReadProperties(storeWithSound(someSound()));
    // Ownership passes to the timer's lambda, since the unique_ptr would otherwise delete the
    // control a second time. After PlaySound returns, raw points to a destroyed object and must
    // not be used.
    EmbedSound* raw = control.release();
    QTimer::singleShot(0, [raw] { delete raw; });
    EXPECT_FALSE(raw->PlaySound());
    ASSERT_EQ(player.requests.size(), 1u); // only the stop of its destruction
    EXPECT_EQ(player.requests[0].image, QByteArray(1, '\0'));
}

struct ResizeCase {
    const char* name;
    std::function<void(EmbedSound&)> resize;
    bool onlyWhenShown; // a hidden widget hears nothing of a change of its own limits
};

const ResizeCase kResizes[] = {
    {"resize larger", [](EmbedSound& c) { c.resize(100, 80); }, false},
    {"resize smaller", [](EmbedSound& c) { c.resize(1, 1); }, false},
    {"resize to nothing", [](EmbedSound& c) { c.resize(0, 0); }, false},
    {"setGeometry", [](EmbedSound& c) { c.setGeometry(10, 20, 64, 16); }, false},
    {"a host's fixed size", [](EmbedSound& c) { c.setFixedSize(200, 200); }, true},
    {"a host's minimum size",
     [](EmbedSound& c) {
         // The minimum goes first, so that 50 by 50 is within the limits when the resize asks for
         // it.
         c.setMinimumSize(50, 50);
         c.resize(50, 50);
     },
     true},
};

TEST_F(EmbedSoundTest, AnyResizeEndsAt32By32) {
    for (const bool design : {true, false}) {
        QWidget host;
        host.resize(400, 300);
        // Declared after host, so it is destroyed first and takes itself off the host's list of
        // children. In the other order the host would delete an object on the stack.
        EmbedSound control(&host, &player);
        control.setUserMode(!design);
        control.show(); // seen in design mode only
        host.show();
        for (const auto& c : kResizes) {
            // In run mode the control stays hidden even after show(), so these cases do not apply
            // there.
            if (c.onlyWhenShown && !design)
                continue;
            SCOPED_TRACE(std::string(c.name) + (design ? " in design mode" : " in run mode"));
            c.resize(control);
            // Events the change has queued are handled before the size is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(control.size(), QSize(32, 32));
        }
    }
}

TEST_F(EmbedSoundTest, InRunModeTheControlIsNeverShown) {
    QWidget host;
    control->setParent(&host);
    host.show();
    EXPECT_FALSE(control->isVisible());
    // Both ways of showing a widget are tried, as either could get past the run-mode rule on its
    // own.
    control->show();
    control->setVisible(true);
    EXPECT_FALSE(control->isVisible());

    control->setUserMode(false);
    control->show();
    EXPECT_TRUE(control->isVisible());
    control->setUserMode(true); // back to run mode: hidden again
    EXPECT_FALSE(control->isVisible());
    // The host would delete its children at the end of the test, and the fixture's unique_ptr
    // would then delete the control again. Taking the control back leaves it one owner.
    control->setParent(nullptr);
}

TEST_F(EmbedSoundTest, TheFaceIsPaintedOnlyInDesignMode) {
    // grab() renders a widget without showing it, so the run-mode half works although the control
    // is hidden. Two points inside the 32 by 32 area stand for the whole picture.
    const QImage face(QString::fromLatin1(kFacePicture));
    ASSERT_FALSE(face.isNull()) << "the tests carry a face picture of their own";
    control->setUserMode(false);
    QImage design = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(design.pixel(4, 4), face.pixel(4, 4));
    EXPECT_EQ(design.pixel(20, 27), face.pixel(20, 27));

    control->setUserMode(true);
    QImage run = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(run.pixel(4, 4), face.pixel(4, 4));
    EXPECT_NE(run.pixel(20, 27), face.pixel(20, 27));
}

} // namespace
} // namespace embedsound
