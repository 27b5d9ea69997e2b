// Reading what SDL's disk audio driver wrote: signed 16-bit frames, cut into short windows with
// their loudness and a rough pitch, and the stretches of sound found in them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sound::testing {

inline constexpr double kWindowSeconds = 0.01;
inline constexpr double kLoud = 0.1;      // RMS, full scale 1: a test tone is near 0.55
inline constexpr double kAudible = 0.001; // the quietest tail of a real sound; silence is exactly 0

struct Window {
    double rms = 0;
    double frequency = 0; // from zero crossings; meaningful only for a loud window
};

struct Stretch {
    int first = 0; // window indices, last inclusive
    int last = 0;
    int windows() const { return last - first + 1; }
};

// channels interleaved, native-endian int16 (the layer opens AUDIO_S16SYS); the first channel is read.
inline std::vector<Window> readCapture(const QString& path, int rate, int channels) {
    QFile file(path);
    std::vector<Window> windows;
    if (!file.open(QIODevice::ReadOnly))
        return windows;
    const QByteArray raw = file.readAll();
    const int frameBytes = 2 * channels;
    const int frames = static_cast<int>(raw.size() / frameBytes);
    const int perWindow = static_cast<int>(rate * kWindowSeconds);
    for (int start = 0; start + perWindow <= frames; start += perWindow) {
        double sum = 0;
        int crossings = 0;
        std::int16_t previous = 0;
        for (int i = 0; i < perWindow; ++i) {
            std::int16_t sample;
            std::memcpy(&sample, raw.constData() + static_cast<qsizetype>(start + i) * frameBytes, 2);
            sum += double(sample) * sample;
            if (i > 0 && ((previous < 0) != (sample < 0)))
                ++crossings;
            previous = sample;
        }
        windows.push_back({std::sqrt(sum / perWindow) / 32768.0, crossings / (2 * kWindowSeconds)});
    }
    return windows;
}

// Runs of windows at least as loud as threshold.
inline std::vector<Stretch> loudStretches(const std::vector<Window>& windows, double threshold = kLoud) {
    std::vector<Stretch> stretches;
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
        if (windows[i].rms < threshold)
            continue;
        if (!stretches.empty() && stretches.back().last == i - 1)
            stretches.back().last = i;
        else
            stretches.push_back({i, i});
    }
    return stretches;
}

} // namespace sound::testing
