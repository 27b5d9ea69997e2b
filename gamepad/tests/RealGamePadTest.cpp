// The real binary with a virtual pad plugged in and played from a file of lines (GLIM_VIRTUAL_PAD):
// A on the focused Continue starts the level, Start pauses it (no frame comes) and goes on, and
// the pad pulled out pauses the level again; with SDL2_mixer and without it, which costs the sound
// (no sound device is opened) and nothing of the pad.
#include "ui/tests/RealGame.h"

#include <QFile>
#include <QFileInfo>
#include <ostream>

namespace gamepad::test {
namespace {

using namespace std::chrono_literals;

struct MixerCase {
    const char* name;
    bool mixer;
};

void PrintTo(const MixerCase& c, std::ostream* out) {
    *out << c.name;
}

class RealGamePad : public ui::test::RealGame, public ::testing::WithParamInterface<MixerCase> {
  protected:
    // The pad's lines; the game reads what is appended.
    void play(std::initializer_list<const char*> lines) {
        QFile file(filePath("pad-lines"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const char* line : lines) {
            file.write(line);
            file.write("\n");
        }
    }

    // The level stands still: no frame logged for a while, and no lost game either.
    bool standsStill() {
        return waitUntil(
            [this] {
                const qsizetype before = framesLogged();
                pause(400ms);
                return framesLogged() == before && !panelShown();
            },
            20s);
    }

    bool framesGoOn() {
        const qsizetype before = framesLogged();
        return waitUntil([&] { return framesLogged() >= before + 5; }, 20s);
    }
};

TEST_P(RealGamePad, SouthStartsALevelStartPausesAndGoesOnAndPullingThePadOutPauses) {
    QFile lines(filePath("pad-lines"));
    ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
    lines.close();
    // SDL's disk driver writes the device's output from the moment the sound device opens.
    const QString capture = filePath("capture.raw");
    QStringList environment{"GLIM_VIRTUAL_PAD=" + filePath("pad-lines"),
                            "QT_LOGGING_RULES=glim.frame.debug=true;glim.pad.debug=true",
                            "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture};
    if (!GetParam().mixer)
        environment << QStringLiteral("LD_LIBRARY_PATH=" GLIM_WITHOUT_MIXER_DIR);
    startGame(environment);
    ASSERT_TRUE(waitUntil([this] { return log().contains("glim.pad pad 0 added"); }, 30s))
        << log().toStdString();

    play({"a down", "a up"});
    ASSERT_TRUE(waitUntil([this] { return framesLogged() >= 3; }, 30s)) << "A did not press Continue";

    play({"start down", "start up"});
    EXPECT_TRUE(standsStill()) << "Start did not pause the level";
    play({"start down", "start up"});
    EXPECT_TRUE(framesGoOn()) << "Start did not go on";

    play({"out"});
    EXPECT_TRUE(waitUntil([this] { return log().contains("glim.pad pad 0 removed"); }, 30s));
    EXPECT_TRUE(standsStill()) << "pulling the pad out did not pause the level";
    EXPECT_TRUE(gameRunning());
    // The device opens 150 ms after the first focus: long past by now.
    EXPECT_EQ(QFileInfo::exists(capture) && QFileInfo(capture).size() > 0, GetParam().mixer)
        << (GetParam().mixer ? "the sound device never opened" : "a sound device opened without the mixer");
}

INSTANTIATE_TEST_SUITE_P(Mixer, RealGamePad,
                         ::testing::Values(MixerCase{"WithTheMixer", true},
                                           MixerCase{"WithoutTheMixer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gamepad::test
