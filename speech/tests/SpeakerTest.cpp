// The speaker's thread on a fake synthesizer: the samples of a text come back to the caller's
// thread; a newer text cuts the older one's synthesis short and only the newer is heard; a hush
// leaves nothing to hear; a synthesizer that cannot start says why; and one that hangs never
// holds the caller.
#include "speech/Speaker.h"

#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace speech {
namespace {

using namespace std::chrono_literals;

// Generous: what the fake does takes microseconds, and the machine may be loaded.
inline constexpr auto kWithin = 20s;
inline constexpr int kRate = 16000;
inline constexpr std::int16_t kLoud = 1000;

// Says each text as one sample per byte of it, in pieces of ten: a leading blank as silence,
// every other byte as a sample of kLoud; it can be held inside its start or between two pieces,
// as a synthesizer busy with a long text is.
class FakeVoice final : public Synthesizer {
  public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool holdStart = false;
        bool holdPieces = false;
        int piecesHeld = 0; // synthesis calls waiting between two pieces
        std::vector<std::string> begun;
        std::vector<std::string> cutShort; // texts whose take() said stop
        std::optional<std::string> refusal;
        std::string language;

        void release() {
            const std::lock_guard lock(mutex);
            holdStart = holdPieces = false;
            changed.notify_all();
        }
    };

    explicit FakeVoice(Shared& shared) : shared_(shared) {}

    std::optional<std::string> start(const std::string& language) override {
        std::unique_lock lock(shared_.mutex);
        shared_.changed.wait(lock, [&] { return !shared_.holdStart; });
        shared_.language = language;
        return shared_.refusal;
    }
    int sampleRate() const override { return kRate; }
    bool synthesize(const std::string& text, const Take& take) override {
        {
            const std::lock_guard lock(shared_.mutex);
            shared_.begun.push_back(text);
        }
        std::vector<std::int16_t> samples(text.size(), kLoud);
        for (std::size_t i = 0; i < text.size() && text[i] == ' '; ++i)
            samples[i] = static_cast<std::int16_t>(i % 2 ? 20 : -20); // below anything heard
        for (std::size_t at = 0; at < samples.size(); at += 10) {
            if (at > 0) {
                std::unique_lock lock(shared_.mutex);
                ++shared_.piecesHeld;
                shared_.changed.notify_all();
                shared_.changed.wait(lock, [&] { return !shared_.holdPieces; });
                --shared_.piecesHeld;
            }
            const auto piece = std::span(samples).subspan(at, std::min<std::size_t>(10, samples.size() - at));
            if (!take(piece)) {
                const std::lock_guard lock(shared_.mutex);
                shared_.cutShort.push_back(text);
                return true;
            }
        }
        return true;
    }

  private:
    Shared& shared_;
};

class SpeakerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        shared_.release();
        speaker_.reset();
    }

    // Runs the event loop until the spy has count signals.
    ::testing::AssertionResult heard(QSignalSpy& spy, int count) {
        return test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return spy.count() >= count;
            },
            kWithin, std::to_string(count) + " signals", 1ms);
    }
    // Starts the speaker and waits for ready().
    void startReady() {
        QSignalSpy ready(speaker_.get(), &Speaker::ready);
        speaker_->start();
        ASSERT_TRUE(heard(ready, 1));
    }
    // Whether anything more arrives while the speaker's thread finishes what it was given: a
    // request to start, answered after all the rest.
    void settle() {
        QSignalSpy ready(speaker_.get(), &Speaker::ready);
        speaker_->start();
        ASSERT_TRUE(heard(ready, 1));
        QCoreApplication::processEvents();
    }

    FakeVoice::Shared shared_;
    std::unique_ptr<Speaker> speaker_ =
        std::make_unique<Speaker>([this] { return std::make_unique<FakeVoice>(shared_); });
};

TEST_F(SpeakerTest, TheSamplesOfATextComeBackWithItsNumberAndRate) {
    speaker_->setLanguage("cs");
    startReady();
    EXPECT_EQ(shared_.language, "cs");
    QSignalSpy spoken(speaker_.get(), &Speaker::spoken);
    const std::uint64_t id = speaker_->say("twenty-five samples of it");
    ASSERT_TRUE(heard(spoken, 1));
    const auto args = spoken.takeFirst();
    EXPECT_EQ(args.at(0).value<quint64>(), id);
    const auto samples = args.at(1).value<QList<qint16>>();
    EXPECT_EQ(samples, QList<qint16>(25, kLoud));
    EXPECT_EQ(args.at(2).toInt(), kRate);
}

// The silence before a text's first sound, over more than one piece, is left out.
TEST_F(SpeakerTest, TheSamplesStartWithTheFirstSound) {
    startReady();
    QSignalSpy spoken(speaker_.get(), &Speaker::spoken);
    speaker_->say("                       said after a pause");
    ASSERT_TRUE(heard(spoken, 1));
    EXPECT_EQ(spoken.at(0).at(1).value<QList<qint16>>(),
              QList<qint16>(sizeof "said after a pause" - 1, kLoud));
}

TEST_F(SpeakerTest, ANewerTextCutsTheOlderShortAndOnlyItIsHeard) {
    startReady();
    QSignalSpy spoken(speaker_.get(), &Speaker::spoken);
    {
        const std::lock_guard lock(shared_.mutex);
        shared_.holdPieces = true;
    }
    speaker_->say("a long text that is still being said when the next comes");
    {
        std::unique_lock lock(shared_.mutex);
        ASSERT_TRUE(shared_.changed.wait_for(lock, kWithin, [&] { return shared_.piecesHeld == 1; }));
    }
    speaker_->say("a text waiting"); // replaced before it begins
    const std::uint64_t latest = speaker_->say("the newest");
    shared_.release();
    ASSERT_TRUE(heard(spoken, 1));
    settle();
    ASSERT_EQ(spoken.count(), 1);
    EXPECT_EQ(spoken.at(0).at(0).value<quint64>(), latest);
    EXPECT_EQ(spoken.at(0).at(1).value<QList<qint16>>().size(), 10);
    const std::lock_guard lock(shared_.mutex);
    EXPECT_EQ(shared_.begun, (std::vector<std::string>{
                                 "a long text that is still being said when the next comes", "the newest"}));
    EXPECT_EQ(shared_.cutShort,
              std::vector<std::string>{"a long text that is still being said when the next comes"});
}

TEST_F(SpeakerTest, AHushLeavesNothingToHear) {
    startReady();
    QSignalSpy spoken(speaker_.get(), &Speaker::spoken);
    {
        const std::lock_guard lock(shared_.mutex);
        shared_.holdPieces = true;
    }
    speaker_->say("being said when the hush comes");
    speaker_->hush();
    shared_.release();
    settle();
    EXPECT_EQ(spoken.count(), 0);
}

TEST_F(SpeakerTest, ASynthesizerThatCannotStartSaysWhyAndSaysNothing) {
    shared_.refusal = "no voice for xx";
    QSignalSpy unavailable(speaker_.get(), &Speaker::unavailable);
    QSignalSpy ready(speaker_.get(), &Speaker::ready);
    QSignalSpy spoken(speaker_.get(), &Speaker::spoken);
    speaker_->start();
    ASSERT_TRUE(heard(unavailable, 1));
    EXPECT_EQ(unavailable.at(0).at(0).toString(), QStringLiteral("no voice for xx"));
    speaker_->say("not heard");
    // Tried again once the voice is there: ready, and what is said from then on is heard.
    shared_.refusal.reset();
    speaker_->start();
    ASSERT_TRUE(heard(ready, 1));
    EXPECT_EQ(spoken.count(), 0);
    speaker_->say("heard");
    ASSERT_TRUE(heard(spoken, 1));
    const std::lock_guard lock(shared_.mutex);
    EXPECT_EQ(shared_.begun, std::vector<std::string>{"heard"});
}

TEST_F(SpeakerTest, ASynthesizerHeldInItsStartNeverHoldsTheCaller) {
    {
        const std::lock_guard lock(shared_.mutex);
        shared_.holdStart = true;
    }
    auto calls = std::async(std::launch::async, [&] {
        for (int i = 0; i < 50; ++i) {
            speaker_->start();
            speaker_->say("while the synthesizer loads");
            speaker_->hush();
        }
    });
    EXPECT_EQ(calls.wait_for(kWithin), std::future_status::ready) << "a call waited on the synthesizer";
    shared_.release();
    calls.wait();
}

} // namespace
} // namespace speech
