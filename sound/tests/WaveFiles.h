// WAV images made by the tests: 8-bit unsigned mono PCM with the plain 44-byte header, the layout
// of the game's own sounds.
#pragma once

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound::testing {

inline void appendLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// samples: unsigned bytes, 128 = silence.
inline QByteArray waveFile(int rate, const QByteArray& samples) {
    QByteArray out("RIFF");
    appendLittleEndian(out, 36 + samples.size(), 4);
    out.append("WAVEfmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2); // PCM
    appendLittleEndian(out, 1, 2); // mono
    appendLittleEndian(out, rate, 4);
    appendLittleEndian(out, rate, 4); // byte rate
    appendLittleEndian(out, 1, 2);    // block alignment
    appendLittleEndian(out, 8, 2);    // bits per sample
    out.append("data");
    appendLittleEndian(out, samples.size(), 4);
    out.append(samples);
    return out;
}

// A sine tone at a large, steady amplitude, so that it stands well out of the silence around it.
inline QByteArray toneFile(int rate, double frequency, double seconds) {
    const int count = static_cast<int>(rate * seconds);
    QByteArray samples(count, '\0');
    for (int i = 0; i < count; ++i)
        samples[i] =
            static_cast<char>(128 + std::lround(100 * std::sin(2 * std::numbers::pi * frequency * i / rate)));
    return waveFile(rate, samples);
}

// The image as the control keeps it: the file and one trailing 0.
inline QByteArray withTrailingZero(QByteArray file) {
    file.append('\0');
    return file;
}

} // namespace sound::testing
