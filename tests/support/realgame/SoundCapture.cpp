// WAV and capture reading for the real-game sound test, and the burst finder both share.
#include "tests/support/realgame/SoundCapture.h"

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace test_support {

namespace {

// Builds the value from the highest byte down: 22 56 00 00 in hex gives 0x5622, which is 22050.
// The cast matters where char is signed, since a byte of 0x80 or more would otherwise fill the
// higher bits with ones.
std::uint32_t le32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(p[i]);
    return v;
}

std::uint16_t le16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[1]) << 8);
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::optional<Samples> readWave8Mono(const QString& path) {
    const auto bytes = readAll(path);
    if (!bytes || bytes->size() < 12 || !bytes->startsWith("RIFF") || bytes->mid(8, 4) != "WAVE")
        return std::nullopt;
    Samples out;
    bool formatSeen = false;
    // Each chunk is a four-letter name, a 32-bit size and a body. The loop needs a whole 8-byte
    // header to go on, and chunks it does not know are stepped over.
    for (qsizetype at = 12; at + 8 <= bytes->size();) {
        const char* chunk = bytes->constData() + at;
        const qsizetype size = le32(chunk + 4);
        const qsizetype body = at + 8;
        if (body + size > bytes->size())
            return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const char* fmt = bytes->constData() + body;
            if (le16(fmt) != 1 || le16(fmt + 2) != 1 || le16(fmt + 14) != 8)
                return std::nullopt; // not 8-bit mono PCM
            out.rate = static_cast<int>(le32(fmt + 4));
            // A data chunk found before the format is passed over like an unknown one, as its rate
            // and sample size are not known yet.
            formatSeen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && formatSeen) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
            // becomes about 0.992.
            for (qsizetype i = 0; i < size; ++i)
                out.values.push_back((static_cast<std::uint8_t>(bytes->at(body + i)) - 128) / 128.0f);
            return out;
        }
        // A chunk at 12 with 5 bytes has its body at 20, and the next chunk starts at 26, not 25.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

std::optional<Samples> readCapture16(const QString& path, int rate, int channels) {
    const auto bytes = readAll(path);
    if (!bytes || channels < 1)
        return std::nullopt;
    const qsizetype frameBytes = 2 * channels;
    Samples out{rate, {}};
    out.values.reserve(static_cast<std::size_t>(bytes->size() / frameBytes));
    // Bytes short of a whole frame at the end are left out: 10 bytes of two channels give two
    // frames.
    for (qsizetype at = 0; at + frameBytes <= bytes->size(); at += frameBytes) {
        std::int16_t first = 0;
        std::memcpy(&first, bytes->constData() + at, 2);
        for (int c = 1; c < channels; ++c) {
            std::int16_t other = 0;
            std::memcpy(&other, bytes->constData() + at + 2 * c, 2);
            if (other != first)
                return std::nullopt;
        }
        out.values.push_back(first / 32768.0f);
    }
    return out;
}

// One pass over the samples. A burst is closed only when a loud sample arrives after too long a
// gap, or at the end, so its length stops at its last loud sample and never takes in the quiet
// that follows.
std::vector<Burst> bursts(const Samples& samples, double floor, double gapSeconds) {
    std::vector<Burst> found;
    // In samples, rounded down: 0.05 s at 22050 Hz is 1102.
    const auto gap = static_cast<std::size_t>(gapSeconds * samples.rate);
    std::size_t first = 0, last = 0;
    bool open = false;
    double peak = 0;
    auto close = [&] {
        // Both ends count: loud samples from 100 to 149 make 50 samples.
        found.push_back({double(first) / samples.rate, double(last - first + 1) / samples.rate, peak});
    };
    for (std::size_t i = 0; i < samples.values.size(); ++i) {
        const double level = std::fabs(samples.values[i]);
        if (level <= floor)
            continue;
        if (open && i - last > gap) {
            close();
            open = false;
        }
        if (!open) {
            first = i;
            peak = 0;
            open = true;
        }
        last = i;
        peak = std::max(peak, level);
    }
    if (open)
        close();
    return found;
}

std::optional<Burst> soundOf(const QString& name) {
    const auto wave = readWave8Mono(QStringLiteral(GLIM_SOUNDS_DIR "/") + name);
    if (!wave)
        return std::nullopt;
    const auto found = bursts(*wave);
    // A file with no burst, or several, gives nothing, as there would be no single one to compare
    // with.
    return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
}

bool sameSound(const Burst& heard, const Burst& file) {
    constexpr double kLengthSlack = 0.02; // seconds
    constexpr double kPeakSlack = 0.1;    // of the file's own peak
    return std::abs(heard.seconds - file.seconds) <= kLengthSlack &&
           std::abs(heard.peak - file.peak) <= file.peak * kPeakSlack;
}

} // namespace test_support
