// The pictures as the game draws them, decoded when the game is built.
//
// Reading the ICO, JPEG and GIF files at the start delays the first window (docs/performance.md,
// "What the start's choices saved"): Qt looks through its image plugins, loads three of them with
// their libraries, and decodes. The build therefore decodes each picture once
// (glim_decode_pictures) and the program carries its pixels, uncompressed, beside the original
// file: a 24-byte header and the rows as QImage holds them. The original files stay the pictures'
// source; the program falls back to them if the decoded copy is missing or does not read.
#pragma once

#include <QString>
#include <cstdint>

namespace assets {

struct DecodedPictureHeader {
    char magic[8]; // kDecodedPictureMagic
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format; // a QImage::Format with 32 bits per pixel
    std::uint32_t bytesPerLine;
};
static_assert(sizeof(DecodedPictureHeader) == 24);

inline constexpr char kDecodedPictureMagic[8] = {'G', 'L', 'I', 'M', 'P', 'I', 'X', '1'};

// ":/pictures/sky.jpg" -> ":/decoded/pictures/sky.jpg.pixels"
inline QString decodedPicturePath(const QString& originalPath) {
    return QStringLiteral(":/decoded/") + originalPath.mid(2) + QStringLiteral(".pixels");
}

} // namespace assets
