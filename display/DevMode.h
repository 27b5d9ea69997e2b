// The Windows DEVMODE record in its 124-byte single-byte form (dmDeviceName through
// dmDisplayFrequency), as the display-mode switch takes it, and its conversion to and from bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace display {

inline constexpr std::size_t kDevModeSize = 124;
inline constexpr std::size_t kDevModeNameSize = 32;

inline constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

using DevModeBytes = std::array<std::uint8_t, kDevModeSize>;

// Every field from dmDeviceName to dmDisplayFrequency, so that a record survives a round trip
// through the bytes unchanged. Bytes 44 to 59 hold the printer fields here; for a display the same
// bytes are dmPosition, dmDisplayOrientation and dmDisplayFixedOutput, which the game never sets.
struct DevMode {
    std::array<char, kDevModeNameSize> dmDeviceName{};
    std::uint16_t dmSpecVersion = 0;
    std::uint16_t dmDriverVersion = 0;
    std::uint16_t dmSize = 0;
    std::uint16_t dmDriverExtra = 0;
    std::uint32_t dmFields = 0;
    std::int16_t dmOrientation = 0;
    std::int16_t dmPaperSize = 0;
    std::int16_t dmPaperLength = 0;
    std::int16_t dmPaperWidth = 0;
    std::int16_t dmScale = 0;
    std::int16_t dmCopies = 0;
    std::int16_t dmDefaultSource = 0;
    std::int16_t dmPrintQuality = 0;
    std::int16_t dmColor = 0;
    std::int16_t dmDuplex = 0;
    std::int16_t dmYResolution = 0;
    std::int16_t dmTTOption = 0;
    std::int16_t dmCollate = 0;
    std::array<char, kDevModeNameSize> dmFormName{};
    std::uint16_t dmLogPixels = 0;
    std::uint32_t dmBitsPerPel = 0;
    std::uint32_t dmPelsWidth = 0;
    std::uint32_t dmPelsHeight = 0;
    std::uint32_t dmDisplayFlags = 0;
    std::uint32_t dmDisplayFrequency = 0;

    // Little-endian, each field at its Windows offset, in a buffer cleared to zero first.
    DevModeBytes toBytes() const;
    static DevMode fromBytes(std::span<const std::uint8_t, kDevModeSize> bytes);

    bool operator==(const DevMode&) const = default;
};

// Byte offsets of the fields the game sets, as Windows lays them out.
namespace devmode_offset {
inline constexpr std::size_t dmSize = 36;
inline constexpr std::size_t dmFields = 40;
inline constexpr std::size_t dmFormName = 70;
inline constexpr std::size_t dmBitsPerPel = 104;
inline constexpr std::size_t dmPelsWidth = 108;
inline constexpr std::size_t dmPelsHeight = 112;
inline constexpr std::size_t dmDisplayFrequency = 120;
} // namespace devmode_offset

} // namespace display
