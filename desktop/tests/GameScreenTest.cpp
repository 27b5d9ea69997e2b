// How many times larger the 640 x 480 scene is drawn on an output whose mode was not switched.
#include "desktop/GameScreen.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

struct FactorCase {
    const char* name;
    QSize output;
    int factor;
};

void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << c.name;
}

const FactorCase kFactorCases[] = {
    {"TheGamesOwnSize", {640, 480}, 1},
    {"Xga", {1024, 768}, 1},
    // Twice as wide fits, twice as high (960) does not: the whole scene must show.
    {"LaptopWide", {1366, 768}, 1},
    {"JustTwiceTheScene", {1280, 960}, 2},
    {"FullHd", {1920, 1080}, 2},
    {"Qhd", {2560, 1440}, 3},
    {"FourK", {3840, 2160}, 4},
    {"TurnedFullHd", {1080, 1920}, 1},
    {"SmallerThanTheScene", {320, 200}, 1},
    {"NoOutput", {0, 0}, 1},
};

class SceneFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(SceneFactor, IsTheLargestWholeFactorThatFitsBothWays) {
    EXPECT_EQ(sceneFactor(GetParam().output), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Outputs, SceneFactor, ::testing::ValuesIn(kFactorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktop
