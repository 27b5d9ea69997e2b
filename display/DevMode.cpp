// Conversion of the DEVMODE record to its 124-byte single-byte form and back.
#include "display/DevMode.h"

#include <cassert>
#include <type_traits>

namespace display {

namespace {

// Walks the record's fields in their Windows order; the same walk writes and reads, so the two
// directions cannot disagree about an offset.
template <bool Writing> class Cursor {
  public:
    using Bytes = std::conditional_t<Writing, std::span<std::uint8_t, kDevModeSize>,
                                     std::span<const std::uint8_t, kDevModeSize>>;
    explicit Cursor(Bytes bytes) : bytes_(bytes) {}

    template <typename Int> void operator()(Int& value) {
        using U = std::make_unsigned_t<Int>;
        if constexpr (Writing) {
            const U u = static_cast<U>(value);
            for (std::size_t i = 0; i < sizeof(Int); ++i)
                bytes_[at_ + i] = static_cast<std::uint8_t>(u >> (8 * i));
        } else {
            U u = 0;
            for (std::size_t i = 0; i < sizeof(Int); ++i)
                u = static_cast<U>(u | static_cast<U>(bytes_[at_ + i]) << (8 * i));
            value = static_cast<Int>(u);
        }
        at_ += sizeof(Int);
    }

    // A name is already single-byte text here: one byte per character, no terminator added.
    void operator()(std::array<char, kDevModeNameSize>& text) {
        for (std::size_t i = 0; i < kDevModeNameSize; ++i) {
            if constexpr (Writing)
                bytes_[at_ + i] = static_cast<std::uint8_t>(text[i]);
            else
                text[i] = static_cast<char>(bytes_[at_ + i]);
        }
        at_ += kDevModeNameSize;
    }

    std::size_t offset() const { return at_; }

  private:
    Bytes bytes_;
    std::size_t at_ = 0;
};

template <bool Writing> void walk(DevMode& m, Cursor<Writing>& c) {
    c(m.dmDeviceName);
    c(m.dmSpecVersion);
    c(m.dmDriverVersion);
    c(m.dmSize);
    c(m.dmDriverExtra);
    c(m.dmFields);
    c(m.dmOrientation);
    c(m.dmPaperSize);
    c(m.dmPaperLength);
    c(m.dmPaperWidth);
    c(m.dmScale);
    c(m.dmCopies);
    c(m.dmDefaultSource);
    c(m.dmPrintQuality);
    c(m.dmColor);
    c(m.dmDuplex);
    c(m.dmYResolution);
    c(m.dmTTOption);
    c(m.dmCollate);
    c(m.dmFormName);
    c(m.dmLogPixels);
    c(m.dmBitsPerPel);
    c(m.dmPelsWidth);
    c(m.dmPelsHeight);
    c(m.dmDisplayFlags);
    c(m.dmDisplayFrequency);
    assert(c.offset() == kDevModeSize);
}

} // namespace

DevModeBytes DevMode::toBytes() const {
    DevModeBytes bytes{};
    DevMode copy = *this;
    Cursor<true> cursor{bytes};
    walk(copy, cursor);
    return bytes;
}

DevMode DevMode::fromBytes(std::span<const std::uint8_t, kDevModeSize> bytes) {
    DevMode mode;
    Cursor<false> cursor{bytes};
    walk(mode, cursor);
    return mode;
}

} // namespace display
