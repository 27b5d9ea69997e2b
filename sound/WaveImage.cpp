// The RIFF header, read byte by byte.
#include "sound/WaveImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sound {

namespace {

inline constexpr std::size_t kRiffHeader = 12; // "RIFF", length, "WAVE"
inline constexpr std::size_t kChunkHeader = 8; // tag, length
inline constexpr std::size_t kByteRateAt = 8;  // in the "fmt " chunk's body

std::uint32_t littleEndian32(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

bool startsWith(const std::byte* p, const char (&tag)[5]) {
    return std::memcmp(p, tag, 4) == 0;
}

void append(std::vector<std::byte>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
}

void appendLittleEndian(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::span<const std::byte> waveFile(std::span<const std::byte> image) {
    if (image.size() < kRiffHeader || !startsWith(image.data(), "RIFF") ||
        !startsWith(image.data() + 8, "WAVE"))
        return {};
    // The header's own length says where the file ends; whatever follows (the control keeps one
    // extra 0 byte) is not part of the sound. A header that claims more than there is gets what
    // there is, and SDL decides whether a truncated file plays.
    const std::uint64_t declared = std::uint64_t{littleEndian32(image.data() + 4)} + 8;
    return image.first(declared < image.size() ? static_cast<std::size_t>(declared) : image.size());
}

std::chrono::milliseconds waveLength(std::span<const std::byte> file) {
    std::uint64_t byteRate = 0;
    std::uint64_t dataBytes = 0;
    bool dataSeen = false;
    for (std::size_t at = kRiffHeader; at + kChunkHeader <= file.size() && !dataSeen;) {
        const std::byte* chunk = file.data() + at;
        const std::uint64_t size = littleEndian32(chunk + 4);
        const std::size_t body = at + kChunkHeader;
        const std::uint64_t present = std::min<std::uint64_t>(size, file.size() - body);
        if (startsWith(chunk, "fmt ") && present >= kByteRateAt + 4)
            byteRate = littleEndian32(chunk + kChunkHeader + kByteRateAt);
        else if (startsWith(chunk, "data")) {
            dataBytes = present;
            dataSeen = true;
        }
        // Chunks are padded to an even length.
        const std::uint64_t next = body + size + (size & 1);
        if (next > file.size())
            break;
        at = static_cast<std::size_t>(next);
    }
    if (byteRate == 0 || !dataSeen)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(static_cast<std::int64_t>(dataBytes * 1000 / byteRate));
}

std::vector<std::byte> waveImage(std::span<const std::int16_t> samples, int rate) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    append(out, "RIFF");
    appendLittleEndian(out, 36 + dataBytes, 4);
    append(out, "WAVE");
    append(out, "fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2); // PCM
    appendLittleEndian(out, 1, 2); // mono
    appendLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(rate) * kBytesPerSample, 4); // byte rate
    appendLittleEndian(out, kBytesPerSample, 2);                                    // block alignment
    appendLittleEndian(out, 16, 2);                                                 // bits per sample
    append(out, "data");
    appendLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples)
        appendLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

} // namespace sound
