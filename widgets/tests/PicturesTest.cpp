// The pictures the windows get: the pixels decoded when the game was built must be the pictures
// themselves, and damaged pixel data must not turn into a picture.
#include "widgets/Pictures.h"

#include "assets/Assets.h"
#include "assets/DecodedPicture.h"

#include <QPixmap>
#include <QResource>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace widgets::test {
namespace {

// The picture is held as a function, so it is made inside the running test and not while gtest
// collects the cases. The programIcon case goes through a QPixmap, which needs a QGuiApplication
// to exist.
struct PictureCase {
    const char* name;
    std::function<QImage()> carried;
    QString originalPath;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in failure
// messages.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases{
        {"avion", avionPicture, QString::fromLatin1(assets::shipPath)},
        {"sky", skyPicture, QString::fromLatin1(assets::skyPath)},
        {"logo", logoPicture, QString::fromLatin1(assets::logoPath)},
        {"programIcon", [] { return programIcon().pixmap(32, 32).toImage(); },
         QString::fromLatin1(assets::windowIconPath)},
    };
    // Numbering runs from 1 to ikoniceCount inclusive. These cases share one name, and the case
    // index appended at instantiation keeps the test names unique: k = 1 follows four earlier
    // cases and becomes "ikonice4".
    for (int k = 1; k <= assets::ikoniceCount; ++k)
        cases.push_back({"ikonice", [k] { return ikonicePicture(k); }, assets::ikonicePath(k)});
    return cases;
}

class CarriedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CarriedPicture, IsTheOriginalFilePixelForPixelAndComesFromItsDecodedCopy) {
    const PictureCase& c = GetParam();
    // Both sides are brought to ARGB32 because QImage's comparison also looks at the format. A
    // file that failed to load stays null through the conversion, so the assertion below still
    // catches it.
    const QImage original = QImage(c.originalPath).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(original.isNull()) << qPrintable(c.originalPath);
    const QImage carried = c.carried().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(carried.size(), original.size()) << qPrintable(c.originalPath);
    EXPECT_TRUE(carried == original) << qPrintable(c.originalPath) << ": the pixels differ";

    // The decoded copy is what the window reads: stored uncompressed, and readable.
    const QResource decoded(assets::decodedPicturePath(c.originalPath));
    // The comparison above looks only at pixels, whichever resource they came from, so the decoded
    // copy is looked up and decoded here on its own.
    ASSERT_TRUE(decoded.isValid()) << qPrintable(decoded.fileName());
    EXPECT_EQ(decoded.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_FALSE(pictureFromPixels(decoded.uncompressedData()).isNull());
}

INSTANTIATE_TEST_SUITE_P(Pictures, CarriedPicture, ::testing::ValuesIn(pictureCases()),
                         [](const auto& info) { return info.param.name + std::to_string(info.index); });

// A 2 x 2 picture whose rows are padded to 12 bytes, laid out as the build writes them.
QByteArray pixels(std::uint32_t width = 2, std::uint32_t height = 2, std::uint32_t bytesPerLine = 12,
                  QImage::Format format = QImage::Format_ARGB32) {
    assets::DecodedPictureHeader header{};
    std::memcpy(header.magic, assets::kDecodedPictureMagic, sizeof header.magic);
    header.width = width;
    header.height = height;
    header.format = static_cast<std::uint32_t>(format);
    header.bytesPerLine = bytesPerLine;
    QByteArray data(reinterpret_cast<const char*>(&header), sizeof header);
    // The rows follow the arguments even where they contradict each other, so a width of 0 still
    // gets 24 bytes of pixels. Red tells the row and green the byte offset within it. bytesPerLine
    // must be a multiple of 4, as whole pixels are appended.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t byte = 0; byte < bytesPerLine; byte += 4) {
            const QRgb pixel = qRgba(static_cast<int>(10 * y), static_cast<int>(byte), 200, 255);
            data.append(reinterpret_cast<const char*>(&pixel), 4);
        }
    return data;
}

// The padding pixel of row 0 has green 8. A reader that took rows as 8 bytes would find (0, 8,
// 200) at (0, 1) instead of (10, 0, 200).
TEST(PictureFromPixels, ReadsEveryRowPastItsPadding) {
    const QImage image = pictureFromPixels(pixels());
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 200, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 4, 200, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(10, 0, 200, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(10, 4, 200, 255));
}

struct DamagedCase {
    const char* name;
    QByteArray data;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// The array comes by value, so only this copy changes; it must not be empty.
QByteArray withMagic(QByteArray data, char first) {
    data[0] = first;
    return data;
}

class DamagedPixels : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPixels, GiveNoPicture) {
    EXPECT_TRUE(pictureFromPixels(GetParam().data).isNull());
}

// Most cases spoil one property and leave the rest consistent, so that no other check can hide a
// missing one. Four pixels need 16 bytes but the row has 12, while the data still holds the
// promised 2 x 12; the 100000-pixel row does have its 400000 bytes, so only its size can rule it
// out. The last two show that the length must match exactly, not merely suffice.
INSTANTIATE_TEST_SUITE_P(
    Pixels, DamagedPixels,
    ::testing::Values(DamagedCase{"empty", {}}, DamagedCase{"header_cut", pixels().left(20)},
                      DamagedCase{"another_layout", withMagic(pixels(), 'X')},
                      DamagedCase{"palette_format", pixels(2, 2, 12, QImage::Format_Indexed8)},
                      DamagedCase{"no_width", pixels(0, 2, 12)}, DamagedCase{"no_rows", pixels(2, 0, 12)},
                      DamagedCase{"rows_narrower_than_the_picture", pixels(4, 2, 12)},
                      DamagedCase{"far_too_wide", pixels(100000, 1, 400000)},
                      DamagedCase{"one_byte_short", pixels().chopped(1)},
                      DamagedCase{"one_byte_over", pixels() + QByteArray(1, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace widgets::test
