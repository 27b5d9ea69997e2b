// The sky background (baseline JPEG) and the title logo (GIF89a) as the program carries them.
#include "assets/Assets.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// Reads the sky JPEG and the logo GIF out of the program's resources and checks each twice, first
// as raw bytes and then as Qt decodes it. The byte checks use small readers of their own, so a
// lenient decoder cannot hide a changed file. For the JPEG, jpegSegments splits the header and the
// quantisation tables are compared with tables computed here by scaledTable. For the GIF, walkGif
// steps from block to block and reports what it met. A resource that cannot be opened comes back
// as an empty array, which the size assertions turn into a failure.
QByteArray readResource(const char* path) {
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

int u8(const QByteArray& b, qsizetype at) {
    return quint8(b.at(at));
}
int be16(const QByteArray& b, qsizetype at) {
    return u8(b, at) << 8 | u8(b, at + 1);
}
int le16(const QByteArray& b, qsizetype at) {
    return u8(b, at) | u8(b, at + 1) << 8;
}

// The JPEG's marker segments up to the start of the scan: marker -> payload (after the length).
std::multimap<int, QByteArray> jpegSegments(const QByteArray& b) {
    // A multimap, because a marker such as DQT (0xDB) may occur more than once in one file.
    std::multimap<int, QByteArray> segments;
    // The first two bytes are the start-of-image marker, which has no length field, so the walk
    // begins after it.
    qsizetype at = 2;
    while (at + 4 <= b.size() && u8(b, at) == 0xFF) {
        const int marker = u8(b, at + 1);
        const int length = be16(b, at + 2);
        // The stored length counts its own two bytes but not the marker. With a length of 16 the
        // payload is 14 bytes, and the next segment starts 18 bytes after this one.
        segments.emplace(marker, b.mid(at + 4, length - 2));
        // Entropy-coded data follows the scan header without a length of its own, so the walk
        // cannot step any further.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// The example luminance and chrominance tables of the JPEG standard (Annex K), row by row.
constexpr std::array<int, 64> annexLuminance = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
constexpr std::array<int, 64> annexChrominance = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Position in the row-by-row table of each coefficient in the order a DQT segment stores them.
std::array<int, 64> zigzag() {
    std::array<int, 64> order{};
    int k = 0;
    // s is the diagonal, row + col, from 0 to 14. Even diagonals run upwards and odd ones
    // downwards, so the order starts 0, 1, 8, 16, 9, 2.
    for (int s = 0; s < 15; ++s)
        for (int i = 0; i <= s; ++i) {
            const int row = s % 2 == 0 ? s - i : i;
            const int col = s - row;
            // Diagonals past the seventh also produce cells outside the 8 x 8 block. Skipping them
            // leaves exactly 64 entries.
            if (row < 8 && col < 8)
                order[size_t(k++)] = row * 8 + col;
        }
    return order;
}

// The usual quality scaling of the example tables: quality q below 50 scales by 5000/q, above by 200-2q.
std::array<int, 64> scaledTable(const std::array<int, 64>& annex, int quality) {
    // Quality must be at least 1, since it is a divisor below 50. Quality 75 gives scale 50, so
    // the table entry 16 becomes (16 * 50 + 50) / 100 = 8, and 99 becomes 50.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<int, 64> out{};
    // The result is put in zigzag order, so entry k can be compared directly with byte k of a
    // stored table.
    const auto order = zigzag();
    for (size_t k = 0; k < 64; ++k)
        out[k] = std::clamp((annex[size_t(order[k])] * scale + 50) / 100, 1, 255);
    return out;
}

TEST(SkyBackground, IsBaselineJfif101WithTwoByTwoChromaSubsampling) {
    const QByteArray b = readResource(assets::skyPath);
    ASSERT_GT(b.size(), 4);
    EXPECT_EQ(be16(b, 0), 0xFFD8);
    ASSERT_EQ(be16(b, 2), 0xFFE0) << "JFIF segment must come first";
    const auto segments = jpegSegments(b);
    const QByteArray app0 = segments.find(0xE0)->second;
    // The explicit length 5 keeps the terminating zero byte, which is part of the identifier.
    EXPECT_EQ(app0.left(5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(u8(app0, 5), 1);
    EXPECT_EQ(u8(app0, 6), 1);
    ASSERT_EQ(segments.count(0xC0), 1u) << "one baseline frame header";
    // 0xC4, 0xC8 and 0xCC are left out of the list because they are not frame headers, although
    // they lie in the same range.
    for (int sof : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF})
        EXPECT_EQ(segments.count(sof), 0u) << "frame type " << std::hex << sof;
    const QByteArray sof = segments.find(0xC0)->second;
    // The frame payload is the sample precision, height and width in two bytes each, the component
    // count, and then three bytes per component: id, sampling factors and table number. That is
    // where the offsets 6 + 3c and 7 + 3c come from.
    EXPECT_EQ(u8(sof, 0), 8);
    EXPECT_EQ(be16(sof, 1), 372);
    EXPECT_EQ(be16(sof, 3), 514);
    ASSERT_EQ(u8(sof, 5), 3);
    const int sampling[3] = {0x22, 0x11, 0x11}; // Y at twice the resolution of Cb and Cr each way
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(u8(sof, 6 + 3 * c), c + 1) << "component id";
        EXPECT_EQ(u8(sof, 7 + 3 * c), sampling[c]) << "component " << c + 1;
    }
    // The end-of-image marker must be the last two bytes, so nothing may be appended to the
    // picture.
    EXPECT_EQ(be16(b, b.size() - 2), 0xFFD9);
}

TEST(SkyBackground, QuantisationIsTheExampleTablesAtQuality75) {
    const QByteArray b = readResource(assets::skyPath);
    std::map<int, QByteArray> tables;
    const auto segments = jpegSegments(b);
    for (auto [it, end] = segments.equal_range(0xDB); it != end; ++it) {
        const QByteArray& s = it->second;
        // One DQT segment may hold several tables, each a byte of precision and id followed by 64
        // values. The loop therefore works whether the two tables share a segment or not.
        for (qsizetype at = 0; at + 65 <= s.size(); at += 65) {
            ASSERT_EQ(u8(s, at) >> 4, 0) << "8-bit tables expected";
            tables[u8(s, at) & 0x0F] = s.mid(at + 1, 64);
        }
    }
    ASSERT_EQ(tables.size(), 2u);
    const auto luminance = scaledTable(annexLuminance, 75);
    const auto chrominance = scaledTable(annexChrominance, 75);
    for (size_t k = 0; k < 64; ++k) {
        EXPECT_EQ(u8(tables[0], qsizetype(k)), luminance[k]) << "luminance coefficient " << k;
        EXPECT_EQ(u8(tables[1], qsizetype(k)), chrominance[k]) << "chrominance coefficient " << k;
    }
}

TEST(SkyBackground, DecodesToALightBlueSkyOfTheFullSize) {
    const QImage sky = QImage(QString::fromLatin1(assets::skyPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sky.size(), QSize(514, 372));
    double sumR = 0, sumB = 0, sumLight = 0;
    int bluish = 0, cloudy = 0;
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x) {
            const QRgb p = sky.pixel(x, y);
            sumR += qRed(p);
            sumB += qBlue(p);
            sumLight += qGray(p);
            // The smallest channel decides, so a pixel counts as cloud only if all three channels
            // are at least 235.
            const bool white = std::min({qRed(p), qGreen(p), qBlue(p)}) >= 235;
            bluish += qRed(p) <= qBlue(p) + 12 ? 1 : 0; // blue sky, white and grey-blue cloud: nothing warm
            cloudy += white ? 1 : 0;
        }
    const double n = double(sky.width()) * sky.height();
    EXPECT_GT(sumB / n, sumR / n + 25) << "not blue";
    EXPECT_GT(sumLight / n, 150) << "not light";
    EXPECT_EQ(bluish, int(n)) << "warm pixels, neither sky nor cloud";
    // The picture has 514 * 372 = 191208 pixels, so more than 9560 of them must be near white.
    EXPECT_GT(cloudy, int(n / 20)) << "hardly any cloud";
}

// The logo's blocks after the header and palette, in file order.
struct GifBlocks {
    // The -1 defaults cannot come from the file, whose fields are unsigned, so a block that was
    // not met fails the comparisons. If a kind of block occurs twice, the later one overwrites the
    // values and the counter shows it.
    int graphicControls = 0, images = 0;
    int transparentFlag = -1, transparentIndex = -1;
    int imageLeft = -1, imageTop = -1, imageWidth = -1, imageHeight = -1, imageFlags = -1;
    bool endsWithTrailer = false;
};

GifBlocks walkGif(const QByteArray& b) {
    GifBlocks g;
    // Six signature bytes, seven of screen descriptor and a palette of 16 three-byte colours put
    // the first block at 61. The caller checks that the file is longer than that.
    qsizetype at = 13 + 3 * 16;
    // Data comes in runs of a length byte and that many bytes. A zero length ends the chain, and
    // the last increment steps over it.
    auto skipSubBlocks = [&] {
        while (at < b.size() && u8(b, at) != 0)
            at += 1 + u8(b, at);
        ++at;
    };
    while (at < b.size()) {
        const int tag = u8(b, at);
        if (tag == 0x3B) {
            g.endsWithTrailer = at == b.size() - 1;
            break;
        }
        if (tag == 0x21) {
            // A graphic control extension is 21 F9 04, flags, two delay bytes and the transparent
            // index, hence the offsets 3 and 6.
            if (u8(b, at + 1) == 0xF9) {
                ++g.graphicControls;
                g.transparentFlag = u8(b, at + 3) & 1;
                g.transparentIndex = u8(b, at + 6);
            }
            at += 2;
            skipSubBlocks();
        } else if (tag == 0x2C) {
            ++g.images;
            g.imageLeft = le16(b, at + 1);
            g.imageTop = le16(b, at + 3);
            g.imageWidth = le16(b, at + 5);
            g.imageHeight = le16(b, at + 7);
            g.imageFlags = u8(b, at + 9);
            // No local palette is skipped here; the test requires its flag to be clear.
            at += 10 + 1; // descriptor, then the LZW code size
            skipSubBlocks();
        } else {
            break; // unknown block: the walk stops without a trailer
        }
    }
    return g;
}

TEST(TitleLogo, IsOneFrameGif89aWithSixteenColoursAndWhiteIndex11Transparent) {
    const QByteArray b = readResource(assets::logoPath);
    ASSERT_GT(b.size(), 13 + 48);
    EXPECT_EQ(b.left(6), QByteArray("GIF89a"));
    EXPECT_EQ(le16(b, 6), 126);
    EXPECT_EQ(le16(b, 8), 85);
    const int flags = u8(b, 10);
    EXPECT_TRUE(flags & 0x80) << "no global palette";
    // The size field holds the exponent less one, so a value of 3 means 2 << 3 = 16 colours.
    EXPECT_EQ(2 << (flags & 0x07), 16) << "palette size";
    const qsizetype white = 13 + 3 * 11;
    EXPECT_EQ(b.mid(white, 3), QByteArray("\xFF\xFF\xFF", 3));
    const GifBlocks g = walkGif(b);
    EXPECT_EQ(g.images, 1);
    EXPECT_EQ(g.graphicControls, 1);
    EXPECT_EQ(g.transparentFlag, 1);
    EXPECT_EQ(g.transparentIndex, 11);
    EXPECT_EQ(g.imageLeft, 0);
    EXPECT_EQ(g.imageTop, 0);
    EXPECT_EQ(g.imageWidth, 126);
    EXPECT_EQ(g.imageHeight, 85);
    EXPECT_EQ(g.imageFlags & 0x40, 0) << "interlaced";
    EXPECT_EQ(g.imageFlags & 0x80, 0) << "local palette";
    EXPECT_TRUE(g.endsWithTrailer);
}

TEST(TitleLogo, DecodesToYellowLetteringSurroundedByTransparency) {
    const QByteArray b = readResource(assets::logoPath);
    ASSERT_GT(b.size(), 13 + 48);
    // Index 11 is left out because it is the transparent one. qRgb sets alpha to 255, so the
    // entries compare equal to opaque ARGB pixels as they stand.
    std::vector<QRgb> palette;
    for (int i = 0; i < 16; ++i)
        if (i != 11)
            palette.push_back(qRgb(u8(b, 13 + 3 * i), u8(b, 14 + 3 * i), u8(b, 15 + 3 * i)));
    QImageReader reader(QString::fromLatin1(assets::logoPath));
    EXPECT_EQ(reader.imageCount(), 1);
    const QImage logo = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(logo.size(), QSize(126, 85));
    int opaque = 0, yellow = 0, clearBorder = 0, border = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb p = logo.pixel(x, y);
            const bool see = qAlpha(p) == 0;
            if (x == 0 || y == 0 || x == logo.width() - 1 || y == logo.height() - 1) {
                ++border;
                clearBorder += see ? 1 : 0;
            }
            if (see)
                continue;
            ASSERT_EQ(qAlpha(p), 255) << "at " << x << "," << y;
            ++opaque;
            ASSERT_NE(std::find(palette.begin(), palette.end(), p), palette.end())
                << "opaque pixel at " << x << "," << y << " is not one of the 15 other palette colours";
            yellow += qRed(p) >= 200 && qGreen(p) >= 140 && qBlue(p) <= 140 ? 1 : 0;
        }
    EXPECT_EQ(clearBorder, border) << "lettering touches the picture's edge";
    // A fifth of 126 * 85 pixels is 2142.
    EXPECT_GT(opaque, logo.width() * logo.height() / 5) << "too little lettering";
    // More than a third of the opaque pixels must be yellow; outline and shading may take up the
    // rest.
    EXPECT_GT(yellow * 3, opaque) << "lettering is not mostly yellow";
}

} // namespace
