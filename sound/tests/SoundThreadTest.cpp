// The sound layer's own thread, on faked SDL functions: requests before the device opens are
// silent and later ones play; a driver that hangs (in its open, holding the device's lock, in its
// close) never holds the caller of play, stop or isPlaying; a synchronous request is held for its
// sound's length and then returns, whatever the device does.
#include "sound/SoundFlags.h"
#include "sound/SoundLayer.h"

#include "sound/tests/FakeSdl.h"
#include "sound/tests/WaveFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace sound {
namespace {

using namespace std::chrono_literals;
using testing::FakeSdl;
using Clock = std::chrono::steady_clock;

inline constexpr std::uint32_t kAsync = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;
inline constexpr std::uint32_t kSync = SND_MEMORY | SND_NODEFAULT;
// Generous bounds for what takes microseconds: a call that waits on the device never comes back
// within them, and the machine may be loaded.
inline constexpr auto kReturns = 20s;
inline constexpr auto kSettle = 20s;

class SoundThread : public ::testing::Test {
  protected:
    void SetUp() override { FakeSdl::instance().reset(); }
    void TearDown() override {
        FakeSdl::instance().release(); // so that the layer's thread can end with it
        layer_.reset();
    }

    SoundLayer& layer() { return *layer_; }
    static std::span<const std::byte> bytesOf(const QByteArray& a) {
        return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
    }

    // Runs calls on a thread of their own, as the game's UI thread would, and says whether they
    // came back within kReturns (they are left to finish once the fake is released).
    bool returns(std::function<void()> calls) {
        auto done = std::async(std::launch::async, std::move(calls));
        const bool back = done.wait_for(kReturns) == std::future_status::ready;
        FakeSdl::instance().release();
        done.wait();
        return back;
    }

    const QByteArray tone_ = testing::toneFile(22050, 440, 0.3);
    std::unique_ptr<SoundLayer> layer_ = std::make_unique<SoundLayer>(&FakeSdl::library);
};

TEST_F(SoundThread, RequestsBeforeTheDeviceOpensAreSilentAndLaterOnesPlay) {
    FakeSdl& sdl = FakeSdl::instance();
    sdl.hang(FakeSdl::Hang::OpenAudio);
    layer().open();
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(tone_), kAsync));
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(tone_), kSync)); // nothing to wait for
    EXPECT_FALSE(layer().isPlaying(Channel::Effects));
    layer().stop();
    EXPECT_FALSE(layer().settle(100ms)) << "the open went through the gate";
    EXPECT_FALSE(layer().isOpen());

    sdl.release();
    ASSERT_TRUE(layer().settle(kSettle));
    ASSERT_TRUE(layer().isOpen());
    EXPECT_TRUE(sdl.played().empty()) << "a request made before the open played once it was open";
    EXPECT_TRUE(layer().play(Channel::Effects, bytesOf(tone_), kAsync));
    EXPECT_TRUE(layer().isPlaying(Channel::Effects));
    ASSERT_TRUE(layer().settle(kSettle));
    EXPECT_EQ(sdl.played(), std::vector<std::size_t>{static_cast<std::size_t>(tone_.size())});
    EXPECT_EQ(sdl.opens(), 1);
    sdl.playOut();
    EXPECT_FALSE(layer().isPlaying(Channel::Effects));
}

// Where the driver hangs, and what brings the layer there.
struct StuckCase {
    const char* name;
    FakeSdl::Hang where;
    bool openFirst;  // the device opened before the driver hangs
    bool closeFirst; // then a close, which is held
};

void PrintTo(const StuckCase& c, std::ostream* os) {
    *os << c.name;
}

const StuckCase kStuck[] = {
    {"OpenNeverReturns", FakeSdl::Hang::OpenAudio, false, false},
    {"DeviceLockNeverGivenBack", FakeSdl::Hang::Mixer, true, false},
    {"CloseNeverReturns", FakeSdl::Hang::CloseAudio, true, true},
};

class StuckDevice : public SoundThread, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckDevice, PlayStopAndIsPlayingNeverWaitForIt) {
    const StuckCase& c = GetParam();
    FakeSdl& sdl = FakeSdl::instance();
    if (c.openFirst) {
        layer().open();
        ASSERT_TRUE(layer().settle(kSettle));
        ASSERT_TRUE(layer().isOpen());
    }
    sdl.hang(c.where);
    if (c.closeFirst)
        layer().close();
    else if (!c.openFirst)
        layer().open();
    // Something reaches the gate: the sound thread is held there from now on.
    layer().play(Channel::Effects, bytesOf(tone_), kAsync);
    ASSERT_FALSE(layer().settle(200ms)) << "the sound thread was not held";
    EXPECT_GE(sdl.held(), 1);

    const QByteArray other = testing::toneFile(22050, 880, 0.2);
    EXPECT_TRUE(returns([&] {
        for (int round = 0; round < 50; ++round) {
            layer().play(Channel::Effects, bytesOf(tone_), kAsync);
            layer().play(Channel::Effects, bytesOf(other), kAsync | SND_NOSTOP);
            layer().play(Channel::Effects, bytesOf(other), kAsync | SND_LOOP);
            (void)layer().isPlaying(Channel::Effects);
            layer().stop();
            layer().play(Channel::Effects, bytesOf(QByteArray(1, '\0')), kAsync); // StopSound's request
            layer().prepare(bytesOf(other));
        }
    })) << "a call waited on the device";
}

INSTANTIATE_TEST_SUITE_P(Driver, StuckDevice, ::testing::ValuesIn(kStuck),
                         [](const auto& info) { return std::string(info.param.name); });

// The device was open and then stopped taking data: either its lock is held, so the sound never
// starts, or the sound starts and never plays out. The caller is held for the sound's length and
// comes back.
TEST_F(SoundThread, ASynchronousRequestReturnsAfterItsLengthOnAStalledDevice) {
    const struct {
        const char* name;
        bool lockHeld;
    } cases[] = {{"the device's lock held", true}, {"the sound never plays out", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layer_ = std::make_unique<SoundLayer>(&FakeSdl::library);
        FakeSdl::instance().reset();
        layer().open();
        ASSERT_TRUE(layer().settle(kSettle));
        ASSERT_TRUE(layer().isOpen());
        if (c.lockHeld)
            FakeSdl::instance().hang(FakeSdl::Hang::Mixer);

        bool result = false;
        Clock::duration held{};
        auto sync = std::async(std::launch::async, [&] {
            const auto start = Clock::now();
            result = layer().play(Channel::Effects, bytesOf(tone_), kSync);
            held = Clock::now() - start;
        });
        ASSERT_EQ(sync.wait_for(kReturns), std::future_status::ready) << "the request never returned";
        EXPECT_TRUE(result);
        EXPECT_GE(held, 300ms) << "not held for the sound's length";
        EXPECT_FALSE(layer().isPlaying(Channel::Effects)) << "a sound past its length on a stalled device";
        FakeSdl::instance().release();
    }
}

// A healthy device: the request is held until the sound has played out there, not to its limit.
TEST_F(SoundThread, ASynchronousRequestReturnsWhenTheDevicePlaysTheSoundOut) {
    const QByteArray longTone = testing::toneFile(22050, 440, 30.0);
    layer().open();
    ASSERT_TRUE(layer().settle(kSettle));
    auto sync = std::async(std::launch::async,
                           [&] { return layer().play(Channel::Effects, bytesOf(longTone), kSync); });
    // Bounded: a request that never reaches the device fails here instead of hanging the program.
    ASSERT_TRUE(test_support::waitUntil([] { return !FakeSdl::instance().played().empty(); }, kReturns,
                                        "the sound reaching the device", 1ms));
    EXPECT_EQ(sync.wait_for(100ms), std::future_status::timeout) << "returned while the sound played";
    FakeSdl::instance().playOut();
    ASSERT_EQ(sync.wait_for(kReturns), std::future_status::ready) << "held after the sound played out";
    EXPECT_TRUE(sync.get());
}

} // namespace
} // namespace sound
