// The icons the program carries: their layout byte by byte, how Qt decodes them, and where each
// one is transparent.
#include "assets/Assets.h"
#include "assets/tests/IconFile.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using assets::testing::IconFile;

// How the transparent part of a picture is laid out.
enum class Outline {
    Disc,       // a disc filling the square: only the four corners are see-through
    InsetDisc,  // a disc that leaves the top row and the left column free as well
    FullSquare, // nothing is see-through
    Shape,      // a free shape, bounded as the case says
};

// Main colour of a digit's face (the rest is its black outline).
enum class Face { Any, White, Red };

// One row of expectations per icon. IconTest runs over all rows, and DigitTest over those whose
// face is not Any. The rows are filled by position, so a field added or moved here must be added
// or moved in each row of iconCases as well.
struct IconCase {
    const char* name;
    const char* path;
    int size;
    int bitCount;
    Outline outline;
    // Columns and rows of the opaque part; exact ones must be reached, others only not exceeded.
    int left, right, top, bottom;
    // exactColumns governs left and right together, exactRows top and bottom.
    bool exactColumns, exactRows;
    int holes; // see-through areas enclosed by the shape, such as the hole of the 0
    Face face;
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

// As an example, Digit0 is a 33 x 33 icon with 8 bits per pixel whose opaque part must reach
// columns 8 and 22 and rows 1 and 30, with one enclosed hole and a white face. Digit1 only has to
// stay within columns 7 to 22 and rows 1 to 30. Names must be unique and made of letters and
// digits, because they become part of the test names.
const IconCase iconCases[] = {
    {"Moon", ":/pictures/ikonice01.ico", 32, 8, Outline::Disc, 0, 31, 0, 31, true, true, 0, Face::Any},
    {"Saucer", ":/pictures/ikonice02.ico", 32, 8, Outline::Shape, 0, 31, 2, 29, false, true, 0, Face::Any},
    {"Digit0", ":/pictures/ikonice03.ico", 33, 8, Outline::Shape, 8, 22, 1, 30, true, true, 1, Face::White},
    {"Digit1", ":/pictures/ikonice04.ico", 33, 8, Outline::Shape, 7, 22, 1, 30, false, false, 0, Face::Red},
    {"Digit2", ":/pictures/ikonice05.ico", 33, 8, Outline::Shape, 7, 22, 1, 30, false, false, 0, Face::Red},
    {"Digit3", ":/pictures/ikonice06.ico", 33, 8, Outline::Shape, 7, 22, 1, 30, false, false, 0, Face::Red},
    {"Digit4", ":/pictures/ikonice07.ico", 33, 8, Outline::Shape, 7, 22, 1, 30, false, false, 0, Face::Red},
    {"Digit5", ":/pictures/ikonice08.ico", 33, 8, Outline::Shape, 7, 22, 1, 30, false, false, 0, Face::Red},
    {"Basketball", ":/pictures/ikonice09.ico", 32, 8, Outline::Disc, 0, 31, 0, 31, true, true, 0, Face::Any},
    {"SoccerBall", ":/pictures/ikonice10.ico", 32, 8, Outline::Disc, 0, 31, 0, 31, true, true, 0, Face::Any},
    {"Gift", ":/pictures/ikonice11.ico", 32, 8, Outline::Shape, 1, 29, 1, 30, false, false, 0, Face::Any},
    {"BlockA", ":/pictures/ikonice12.ico", 32, 8, Outline::Shape, 2, 30, 2, 29, false, false, 0, Face::Any},
    {"BlockB", ":/pictures/ikonice13.ico", 32, 8, Outline::Shape, 2, 30, 2, 29, false, false, 0, Face::Any},
    {"BlockC", ":/pictures/ikonice14.ico", 32, 8, Outline::Shape, 2, 30, 2, 29, false, false, 0, Face::Any},
    {"BlockD", ":/pictures/ikonice15.ico", 32, 8, Outline::Shape, 2, 30, 2, 29, false, false, 0, Face::Any},
    {"BlockE", ":/pictures/ikonice16.ico", 32, 8, Outline::Shape, 2, 30, 2, 29, false, false, 0, Face::Any},
    // The nose reaches the top row; the wing tips span columns 3 to 27.
    {"Shuttle", assets::shipPath, 32, 8, Outline::Shape, 3, 27, 0, 31, true, false, 0, Face::Any},
    {"WindowIcon", assets::windowIconPath, 32, 4, Outline::InsetDisc, 1, 31, 1, 31, true, true, 0, Face::Any},
    {"SoundFace", assets::soundFacePath, 32, 8, Outline::FullSquare, 0, 31, 0, 31, true, true, 0, Face::Any},
};

// A path that cannot be opened gives an empty array. SetUp reports that by itself; the tests that
// call parseIcon directly get its message about a file that is too short.
QByteArray readResource(const char* path) {
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Loads and parses the icon of the current case before each test, so the test bodies work on
// bytes_ and icon_ only. The two helpers flood-fill the mask: one counts holes in the shape, the
// other separate opaque pieces.
class IconTest : public ::testing::TestWithParam<IconCase> {
  protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on a parsed
    // icon with a non-empty picture.
    void SetUp() override {
        bytes_ = readResource(GetParam().path);
        ASSERT_FALSE(bytes_.isEmpty()) << GetParam().path << " is not carried by the program";
        QString error;
        ASSERT_TRUE(assets::testing::parseIcon(bytes_, icon_, error)) << error.toStdString();
    }

    // Labels connected see-through areas (4-neighbours) and counts those that do not reach the edge.
    int enclosedHoles() const {
        const int w = icon_.width, h = icon_.height;
        // 0 means not visited yet; areas are numbered from 1.
        std::vector<int> label(size_t(w * h), 0);
        int holes = 0, next = 0;
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                if (!icon_.isTransparent(sx, sy) || label[size_t(sy * w + sx)])
                    continue;
                bool touchesEdge = false;
                std::vector<std::pair<int, int>> stack{{sx, sy}};
                // A pixel is labelled when it is pushed, not when it is popped, so it gets on the
                // stack only once.
                label[size_t(sy * w + sx)] = ++next;
                while (!stack.empty()) {
                    auto [x, y] = stack.back();
                    stack.pop_back();
                    // The fill goes on after the edge is found. Stopping early would leave part of
                    // the area unlabelled, and the outer loops would start on it again as if it
                    // were another area.
                    touchesEdge |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
                    // Diagonal steps are left out on purpose. An outline whose pixels touch only
                    // at their corners still closes off a hole, which matches opaquePieces, where
                    // such pixels belong together.
                    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                    for (int k = 0; k < 4; ++k) {
                        const int nx = x + dx[k], ny = y + dy[k];
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !icon_.isTransparent(nx, ny) ||
                            label[size_t(ny * w + nx)])
                            continue;
                        label[size_t(ny * w + nx)] = next;
                        stack.push_back({nx, ny});
                    }
                }
                holes += touchesEdge ? 0 : 1;
            }
        return holes;
    }

    // Number of opaque pieces, diagonal neighbours joined: a clean picture has exactly one.
    int opaquePieces() const {
        const int w = icon_.width, h = icon_.height;
        std::vector<bool> seen(size_t(w * h), false);
        int pieces = 0;
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                if (icon_.isTransparent(sx, sy) || seen[size_t(sy * w + sx)])
                    continue;
                ++pieces;
                std::vector<std::pair<int, int>> stack{{sx, sy}};
                seen[size_t(sy * w + sx)] = true;
                while (!stack.empty()) {
                    auto [x, y] = stack.back();
                    stack.pop_back();
                    // The 3 x 3 block includes the pixel itself, which is already marked as seen
                    // and so is passed over.
                    for (int ny = y - 1; ny <= y + 1; ++ny)
                        for (int nx = x - 1; nx <= x + 1; ++nx) {
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h || icon_.isTransparent(nx, ny) ||
                                seen[size_t(ny * w + nx)])
                                continue;
                            seen[size_t(ny * w + nx)] = true;
                            stack.push_back({nx, ny});
                        }
                }
            }
        return pieces;
    }

    // The palette colours carry alpha 255 whatever the mask says, so callers compare only the
    // lower 24 bits or the single channels.
    QRgb colour(int x, int y) const { return icon_.palette[size_t(icon_.index(x, y))]; }

    // The raw bytes are kept beside the parsed icon because the header test compares sizes with
    // the file's real length.
    QByteArray bytes_;
    IconFile icon_;
};

TEST_P(IconTest, HeaderIsOneBitmapImageWithPaletteAndMask) {
    const IconCase& c = GetParam();
    EXPECT_EQ(icon_.reserved, 0);
    EXPECT_EQ(icon_.type, 1);
    EXPECT_EQ(icon_.count, 1);
    EXPECT_EQ(icon_.entryWidth, c.size);
    EXPECT_EQ(icon_.entryHeight, c.size);
    EXPECT_EQ(icon_.entryColours, c.bitCount == 8 ? 0 : 16); // 0 stands for 256 in the directory
    EXPECT_EQ(icon_.entryPlanes, 1);
    EXPECT_EQ(icon_.entryBitCount, c.bitCount);
    // The image follows directly after the 6-byte directory and its one 16-byte entry.
    EXPECT_EQ(icon_.entryOffset, 22u);
    EXPECT_EQ(qsizetype(icon_.entryBytes), bytes_.size() - 22);
    EXPECT_EQ(icon_.headerSize, 40u);
    EXPECT_EQ(icon_.width, c.size);
    EXPECT_EQ(icon_.doubledHeight, 2 * c.size); // colour bitmap and mask counted together
    EXPECT_EQ(icon_.planes, 1);
    EXPECT_EQ(icon_.bitCount, c.bitCount);
    EXPECT_EQ(icon_.compression, 0u);
    EXPECT_EQ(icon_.palette.size(), size_t(1) << c.bitCount);
    // parseIcon allows surplus bytes, so equality is checked here. A 32 x 32 icon with 8 bits per
    // pixel comes to 22 + 40 + 1024 for the palette + 1024 for the pixels + 128 for the mask =
    // 2238 bytes.
    EXPECT_EQ(icon_.expectedFileSize, bytes_.size()) << "bytes missing or left over after the mask";
}

// Classic icon drawing ANDs the mask into the background and then XORs the colour bitmap over it.
// Any colour other than black under a see-through pixel would therefore alter the background.
TEST_P(IconTest, ColourBitmapIsBlackUnderTheMask) {
    for (int y = 0; y < icon_.height; ++y)
        for (int x = 0; x < icon_.width; ++x)
            if (icon_.isTransparent(x, y))
                ASSERT_EQ(colour(x, y) & 0xFFFFFF, 0u) << "at " << x << "," << y;
}

// Compares two independent readings of the same resource: Qt's decoder and parseIcon. It covers
// both halves of the result, alpha from the mask and colour from the palette, so a mistake in row
// order or in the bit order of either reader would show up as differing pixels.
TEST_P(IconTest, QtDecodesTheSamePixelsAndMask) {
    const IconCase& c = GetParam();
    QImageReader reader(QString::fromLatin1(c.path));
    EXPECT_EQ(reader.imageCount(), 1);
    // In ARGB32 the colour channels are not multiplied by alpha, so they can be compared with the
    // palette directly. A failed read stays a null image through the conversion and is caught by
    // the next line.
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(c.size, c.size));
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const QRgb px = image.pixel(x, y);
            if (icon_.isTransparent(x, y)) {
                ASSERT_EQ(qAlpha(px), 0) << "at " << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(px), 255) << "at " << x << "," << y;
                // Only colour is compared here, as alpha has just been checked.
                ASSERT_EQ(px & 0xFFFFFF, colour(x, y) & 0xFFFFFF) << "at " << x << "," << y;
            }
        }
}

TEST_P(IconTest, OpaquePartStaysInItsColumnsAndRows) {
    const IconCase& c = GetParam();
    // The start values lie outside the picture on the opposite sides, so the first opaque pixel
    // replaces all four. If there is none, right stays at -1 and the assertion after the loops
    // stops the test.
    int left = c.size, right = -1, top = c.size, bottom = -1;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x)
            if (!icon_.isTransparent(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing opaque";
    if (c.exactColumns) {
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    } else {
        // The bounds are only limits here: for a case with columns 7 to 22, an opaque part from 9
        // to 20 passes.
        EXPECT_GE(left, c.left);
        EXPECT_LE(right, c.right);
    }
    if (c.exactRows) {
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    } else {
        EXPECT_GE(top, c.top);
        EXPECT_LE(bottom, c.bottom);
    }
}

TEST_P(IconTest, TransparentExactlyWhereTheOutlineLeavesRoom) {
    const IconCase& c = GetParam();
    const int n = c.size;
    switch (c.outline) {
    case Outline::Disc:
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the pixel's centre to the centre of the square. At size 32, pixels
                // up to 15 away must be opaque and see-through ones must be more than 15.5 away.
                // The ring between is left open, because rounding of the circle may go either way
                // there.
                const double r = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
                if (r <= n / 2.0 - 1.0)
                    ASSERT_FALSE(icon_.isTransparent(x, y)) << "hole in the disc at " << x << "," << y;
                if (icon_.isTransparent(x, y))
                    ASSERT_GT(r, n / 2.0 - 0.5) << "see-through inside the disc at " << x << "," << y;
            }
        for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_TRUE(icon_.isTransparent(x, y)) << "corner " << x << "," << y;
        // The distance rule alone would not settle these pixels: at size 32, (16, 0) is about
        // 15.508 from the centre and could be see-through. They are tested separately, so the disc
        // has to touch all four sides.
        for (auto [x, y] : {std::pair{n / 2, 0}, {0, n / 2}, {n - 1, n / 2}, {n / 2, n - 1}})
            EXPECT_FALSE(icon_.isTransparent(x, y)) << "edge of the square at " << x << "," << y;
        break;
    case Outline::InsetDisc:
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(icon_.isTransparent(k, 0)) << "top row, column " << k;
            EXPECT_TRUE(icon_.isTransparent(0, k)) << "left column, row " << k;
        }
        for (int y = 1; y < n; ++y)
            for (int x = 1; x < n; ++x) {
                // The disc covers columns and rows 1 to n - 1, so its centre is half a pixel
                // further right and down. For n = 32 the offsets reduce to x - 16 and y - 16, the
                // radius is 15.5, and the limits become 14.5 and 15.
                const double r = std::hypot(x - (n + 1) / 2.0 + 0.5, y - (n + 1) / 2.0 + 0.5);
                if (r <= (n - 1) / 2.0 - 1.0)
                    ASSERT_FALSE(icon_.isTransparent(x, y)) << "hole in the disc at " << x << "," << y;
                if (icon_.isTransparent(x, y))
                    ASSERT_GT(r, (n - 1) / 2.0 - 0.5) << "see-through inside the disc at " << x << "," << y;
            }
        // The other three corners of the square lie in the top row or the left column, which are
        // checked above.
        EXPECT_TRUE(icon_.isTransparent(n - 1, n - 1));
        break;
    case Outline::FullSquare:
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                ASSERT_FALSE(icon_.isTransparent(x, y)) << "at " << x << "," << y;
        break;
    // A free shape has no formula to test against; its column and row bounds and its hole count
    // stand in for one.
    case Outline::Shape:
        break;
    }
    // Applies to each outline. The see-through corners of a disc reach the edge of the picture and
    // so do not count as holes.
    EXPECT_EQ(enclosedHoles(), c.holes);
}

TEST_P(IconTest, NoStrayOpaquePixels) {
    // Even a single opaque pixel detached from the shape would raise the count to 2.
    EXPECT_EQ(opaquePieces(), 1);
}

// A separate fixture type makes a separate suite, which can be given the digits alone. It inherits
// the loading and the helpers, but not the tests written for IconTest.
class DigitTest : public IconTest {};

// Picks the rows with a White or Red face, at present Digit0 to Digit5. A new digit row joins this
// suite as soon as its face is set.
std::vector<IconCase> digitCases() {
    std::vector<IconCase> digits;
    for (const IconCase& c : iconCases)
        if (c.face != Face::Any)
            digits.push_back(c);
    return digits;
}

TEST_P(DigitTest, FaceColourInsideABlackOutline) {
    const IconCase& c = GetParam();
    int opaque = 0, face = 0, rim = 0, darkRim = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            if (icon_.isTransparent(x, y))
                continue;
            ++opaque;
            const QRgb p = colour(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // White needs all channels at 190 or more; red needs a strong red channel with green
            // and blue both at 110 or less. Blended pixels between face and outline may match
            // neither and then count only as opaque.
            if (c.face == Face::White ? std::min({r, g, b}) >= 190 : (r >= 150 && g <= 110 && b <= 110))
                ++face;
            // The four comparisons with the picture's edge must come first. They end the
            // evaluation for border pixels, whose neighbours would otherwise be looked up outside
            // the mask.
            const bool onEdge = x == 0 || y == 0 || x == c.size - 1 || y == c.size - 1 ||
                                icon_.isTransparent(x - 1, y) || icon_.isTransparent(x + 1, y) ||
                                icon_.isTransparent(x, y - 1) || icon_.isTransparent(x, y + 1);
            // The rim includes pixels around an enclosed hole, so the inside of the 0 needs a dark
            // outline too.
            if (onEdge) {
                ++rim;
                darkRim += (r + g + b) / 3 <= 100 ? 1 : 0;
            }
        }
    EXPECT_GE(face * 4, opaque) << "the face colour covers less than a quarter of the glyph";
    // Integer form of nine tenths: with 60 rim pixels, at least 54 must be dark.
    EXPECT_GE(darkRim * 10, rim * 9) << "the glyph's edge is not black all round";
}

// Single pixels whose transparency the pictures' roles depend on.
struct Spot {
    const char* path;
    int x, y;
    bool transparent;
    const char* what;
};

void PrintTo(const Spot& s, std::ostream* os) {
    *os << s.what;
}

// Coordinates are pixels of the icon file itself, counted from the top left. The digits are 33 x
// 33, so their positions can differ by one from those in drawnCases, which refer to the scaled 32
// x 32 square.
const Spot spots[] = {
    {":/pictures/ikonice03.ico", 15, 7, true, "top of the 0's hole"},
    {":/pictures/ikonice03.ico", 15, 15, true, "middle of the 0's hole"},
    {":/pictures/ikonice03.ico", 13, 15, true, "left side of the 0's hole"},
    {":/pictures/ikonice03.ico", 17, 15, true, "right side of the 0's hole"},
    {":/pictures/ikonice03.ico", 15, 24, true, "bottom of the 0's hole"},
    {":/pictures/ikonice03.ico", 15, 1, false, "top stroke of the 0"},
    {":/pictures/ikonice03.ico", 15, 30, false, "bottom stroke of the 0"},
    {":/pictures/ikonice03.ico", 8, 15, false, "left stroke of the 0"},
    {":/pictures/ikonice03.ico", 22, 15, false, "right stroke of the 0"},
    {":/pictures/ikonice01.ico", 16, 16, false, "middle of the Moon"},
    {":/pictures/ikonice02.ico", 16, 1, true, "above the saucer"},
    {":/pictures/ikonice02.ico", 16, 30, true, "below the saucer"},
    {":/pictures/ikonice02.ico", 16, 18, false, "the saucer's rim"},
    {":/pictures/ikonice11.ico", 0, 0, true, "corner beside the gift"},
    {":/pictures/ikonice11.ico", 31, 31, true, "corner below the gift"},
    {":/pictures/ikonice11.ico", 15, 20, false, "the gift's ribbon"},
    {":/pictures/ikonice12.ico", 3, 3, true, "in front of the block's top face"},
    {":/pictures/ikonice16.ico", 29, 29, true, "beside the block's bottom edge"},
    {":/pictures/ikonice14.ico", 13, 20, false, "the block's front face"},
    {":/pictures/avion.ico", 15, 0, false, "the shuttle's nose"},
    {":/pictures/avion.ico", 3, 25, false, "left wing tip"},
    {":/pictures/avion.ico", 27, 25, false, "right wing tip"},
    {":/pictures/avion.ico", 3, 10, true, "beside the shuttle's body"},
    {":/pictures/avion.ico", 27, 10, true, "beside the shuttle's body, right"},
    {":/pictures/glim.ico", 16, 16, false, "middle of the window icon"},
    {":/pictures/glim.ico", 31, 31, true, "bottom right corner of the window icon"},
};

class SpotTest : public ::testing::TestWithParam<Spot> {};

TEST_P(SpotTest, PixelIsSeeThroughOrNot) {
    const Spot& s = GetParam();
    IconFile icon;
    QString error;
    // Parses the file anew for each spot, which keeps the cases independent of one another. The
    // coordinates are not checked against the picture's size, so a new spot must lie inside it.
    ASSERT_TRUE(assets::testing::parseIcon(readResource(s.path), icon, error)) << error.toStdString();
    EXPECT_EQ(icon.isTransparent(s.x, s.y), s.transparent) << s.what << " at " << s.x << "," << s.y;
}

// The main colour of each picture, by hue; `grey` pictures have hardly any strong colour at all.
struct ColourCase {
    const char* name;
    const char* path;
    // When this is set the hue range is not looked at, which is why those rows give 0, 0.
    bool grey;
    int hueFrom, hueTo; // degrees, may wrap past 360
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

// Red lies on both sides of hue 0, so its range is written 345 to 375, which means 345 to 359 and
// 0 to 15.
const ColourCase colourCases[] = {
    {"GreyMoon", ":/pictures/ikonice01.ico", true, 0, 0},
    {"WhiteDigit0", ":/pictures/ikonice03.ico", true, 0, 0},
    {"RedDigit1", ":/pictures/ikonice04.ico", false, 345, 375},
    {"RedDigit5", ":/pictures/ikonice08.ico", false, 345, 375},
    {"OrangeBasketball", ":/pictures/ikonice09.ico", false, 10, 45},
    {"BlackAndWhiteSoccerBall", ":/pictures/ikonice10.ico", true, 0, 0},
    {"GreenGift", ":/pictures/ikonice11.ico", false, 90, 150},
    {"RedBlockA", ":/pictures/ikonice12.ico", false, 345, 375},
    {"BlueBlockB", ":/pictures/ikonice13.ico", false, 200, 245},
    {"GreenBlockC", ":/pictures/ikonice14.ico", false, 100, 150},
    {"PurpleBlockD", ":/pictures/ikonice15.ico", false, 265, 310},
    {"OrangeBlockE", ":/pictures/ikonice16.ico", false, 20, 45},
    {"WhiteShuttle", ":/pictures/avion.ico", true, 0, 0},
    {"YellowWindowIcon", ":/pictures/glim.ico", false, 40, 62},
    {"BronzeSoundFace", ":/pictures/embedsound.ico", false, 15, 40},
};

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, MainHueIsThePicturesOwn) {
    const ColourCase& c = GetParam();
    IconFile icon;
    QString error;
    ASSERT_TRUE(assets::testing::parseIcon(readResource(c.path), icon, error)) << error.toStdString();
    // The hue is tried as it is and once more a full turn higher. For the range 345 to 375, hue
    // 350 matches directly and hue 5 matches as 365.
    auto inWindow = [&c](int hue) {
        return (hue >= c.hueFrom && hue <= c.hueTo) || (hue + 360 >= c.hueFrom && hue + 360 <= c.hueTo);
    };
    int opaque = 0, strong = 0, own = 0;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            if (icon.isTransparent(x, y))
                continue;
            ++opaque;
            const QColor q = QColor::fromRgb(icon.palette[size_t(icon.index(x, y))]);
            // Pale or very dark pixels say little about hue and would blur the result, so
            // outlines, highlights and greys are dropped here. Both scales run from 0 to 255.
            // Pixels without any hue, for which Qt reports -1, have saturation 0 and are dropped
            // as well.
            if (q.hsvSaturation() < 90 || q.value() < 60)
                continue;
            ++strong;
            own += inWindow(q.hsvHue()) ? 1 : 0;
        }
    ASSERT_GT(opaque, 0);
    if (c.grey) {
        // Fewer than a tenth: of 1000 opaque pixels, at most 99 may be strongly coloured.
        EXPECT_LT(strong * 10, opaque) << "strongly coloured pixels in a grey picture";
        return;
    }
    // More than a quarter of the opaque pixels must be strongly coloured. This also keeps the next
    // check from passing with no coloured pixels at all, as 0 >= 0 would.
    ASSERT_GT(strong * 4, opaque) << "hardly any colour";
    EXPECT_GE(own * 2, strong) << "less than half of the colour is in " << c.hueFrom << ".." << c.hueTo;
}

// The game draws every object scaled to 32 x 32 through its mask onto the sky; these pixels of the
// drawn square must show the sky, or must not.
struct DrawnCase {
    const char* what;
    const char* path;
    int x, y;
    bool showsSky;
};

void PrintTo(const DrawnCase& c, std::ostream* os) {
    *os << c.what;
}

// Positions are in the drawn 32 x 32 square. The bottom stroke of the 0 is in row 30 of the
// 33-pixel file, and scaling moves it to row 29 here.
const DrawnCase drawnCases[] = {
    {"hole of the 0", ":/pictures/ikonice03.ico", 15, 15, true},
    {"beside the 0", ":/pictures/ikonice03.ico", 3, 15, true},
    {"top of the 0", ":/pictures/ikonice03.ico", 15, 1, false},
    {"bottom of the 0", ":/pictures/ikonice03.ico", 15, 29, false},
    {"corner beside the 3", ":/pictures/ikonice06.ico", 31, 31, true},
    {"corner beside the 5", ":/pictures/ikonice08.ico", 0, 0, true},
    {"corner of the Moon", ":/pictures/ikonice01.ico", 0, 0, true},
    {"edge of the Moon", ":/pictures/ikonice01.ico", 0, 16, false},
    {"corner of the basketball", ":/pictures/ikonice09.ico", 31, 0, true},
    {"edge of the basketball", ":/pictures/ikonice09.ico", 16, 31, false},
    {"corner of the soccer ball", ":/pictures/ikonice10.ico", 31, 31, true},
    {"edge of the soccer ball", ":/pictures/ikonice10.ico", 31, 16, false},
    {"nose of the shuttle", ":/pictures/avion.ico", 15, 0, false},
    {"beside the shuttle's nose", ":/pictures/avion.ico", 8, 2, true},
};

class DrawnTest : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(DrawnTest, ScaledTo32ThroughTheMask) {
    const DrawnCase& c = GetParam();
    const QImage picture(QString::fromLatin1(c.path));
    ASSERT_FALSE(picture.isNull());
    // One flat colour stands in for the sky, so a pixel that still has exactly this value was left
    // untouched by the drawing. An opaque pixel of the same colour would be mistaken for sky, so
    // the colour must not occur in the pictures at the tested spots.
    const QColor sky(120, 180, 240);
    QImage field(32, 32, QImage::Format_RGB32);
    field.fill(sky);
    {
        // The inner block ends the painter before the pixels are read, so all drawing on the image
        // is finished by then.
        QPainter painter(&field);
        // Without the smooth-transform hint Qt picks single source pixels when scaling. Edges are
        // therefore not blended with the background, and the exact comparison below is meaningful.
        painter.drawImage(QRect(0, 0, 32, 32), picture);
    }
    EXPECT_EQ(field.pixelColor(c.x, c.y) == sky, c.showsSky) << c.what;
}

// The case name becomes the last part of the test name, as in
// Pictures/IconTest.NoStrayOpaquePixels/Moon, so one picture can be selected with a filter.
INSTANTIATE_TEST_SUITE_P(Pictures, IconTest, ::testing::ValuesIn(iconCases),
                         [](const auto& info) { return std::string(info.param.name); });
// No name function is given, because the descriptions contain spaces and apostrophes, which test
// names may not. The cases are numbered instead, and PrintTo supplies the description.
INSTANTIATE_TEST_SUITE_P(Pixels, SpotTest, ::testing::ValuesIn(spots));
INSTANTIATE_TEST_SUITE_P(Colours, ColourTest, ::testing::ValuesIn(colourCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Drawn, DrawnTest, ::testing::ValuesIn(drawnCases));
// DigitTest needs its own instantiation; the one for IconTest does not extend to derived fixtures.
INSTANTIATE_TEST_SUITE_P(Digits, DigitTest, ::testing::ValuesIn(digitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
