// WAV images made from samples, read back as the layer reads every file: where the file ends, how
// long it lasts, and the samples in the order and byte order the file keeps them.
#include "sound/WaveImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sound {
namespace {

TEST(WaveImage, SamplesMadeIntoAFileReadBackAsThatFile) {
    const struct {
        const char* name;
        std::size_t samples;
        int rate;
        std::chrono::milliseconds length;
    } cases[] = {
        {"no samples", 0, 22050, std::chrono::milliseconds(0)},
        {"one second at the device's rate", 22050, 22050, std::chrono::milliseconds(1000)},
        {"a short word at 16 kHz", 4000, 16000, std::chrono::milliseconds(250)},
        {"an odd count", 333, 11025, std::chrono::milliseconds(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int16_t> samples(c.samples);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(i % 2 ? -static_cast<int>(i) : static_cast<int>(i));
        const std::vector<std::byte> image = waveImage(samples, c.rate);
        EXPECT_EQ(image.size(), 44 + 2 * c.samples);
        // A trailing byte, as the controls keep their images, is not part of the file.
        std::vector<std::byte> withZero = image;
        withZero.push_back(std::byte{0});
        EXPECT_EQ(waveFile(withZero).size(), image.size());
        EXPECT_EQ(waveLength(image), c.length);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::int16_t read = 0;
            const std::byte little[2] = {image[44 + 2 * i], image[44 + 2 * i + 1]};
            read = static_cast<std::int16_t>(std::to_integer<int>(little[0]) | std::to_integer<int>(little[1])
                                                                                   << 8);
            ASSERT_EQ(read, samples[i]) << "sample " << i;
        }
    }
}

} // namespace
} // namespace sound
