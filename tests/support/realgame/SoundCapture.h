// Reading sounds as samples of full scale 1: the game's WAV files and what SDL's disk driver
// captured, and the bursts of sound found in them.
#pragma once

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace test_support {

struct Samples {
    int rate = 0;
    std::vector<float> values; // one channel, full scale 1
};

struct Burst {
    double start = 0;   // seconds from the first sample
    double seconds = 0; // from the first to the last sample louder than the floor
    double peak = 0;    // the loudest sample, full scale 1
};

inline std::ostream& operator<<(std::ostream& out, const Burst& b) {
    return out << "{at " << b.start << " s, " << b.seconds << " s long, peak " << b.peak << "}";
}

// An 8-bit unsigned mono PCM WAV file, as the game carries its two sounds.
std::optional<Samples> readWave8Mono(const QString& path);

// Raw interleaved native-endian signed 16-bit frames, as the disk driver writes them; the channels
// of every frame must agree (the game's sounds are mono), otherwise there is no result.
std::optional<Samples> readCapture16(const QString& path, int rate, int channels);

// Stretches of samples louder than floor, joined across quieter gaps of less than gapSeconds.
std::vector<Burst> bursts(const Samples& samples, double floor = 0.012, double gapSeconds = 0.05);

// What the sound layer asks of the device (sound/SoundDevice.cpp): 22 050 Hz, one channel, signed
// 16-bit samples; the disk driver takes that format as it is and writes it raw, in real time. With
// nothing playing SDL_mixer mixes zeros, so silence in the capture is samples that are exactly 0.
inline constexpr int kDeviceRate = 22050;
inline constexpr int kDeviceChannels = 1;
inline constexpr double kCapturedBytesPerSecond = kDeviceRate * kDeviceChannels * 2.0;

// The one burst of sound in one of the game's WAV files (assets/sounds), by its name.
std::optional<Burst> soundOf(const QString& name);

// Whether a burst heard is the sound of a file: resampling from the file's rate to the device's
// barely moves a sound's length or how loud it gets, and this allows for that and nothing more.
bool sameSound(const Burst& heard, const Burst& file);

} // namespace test_support
