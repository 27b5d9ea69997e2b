// Linking glim_assets alone is enough for a program to carry every picture and sound, byte for byte
// the committed files.
#include "assets/Assets.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unopenable file and an empty one both give an empty array, so callers rule out emptiness
// first: otherwise two missing files would compare as equal.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Apart from the numbered pictures the list is written out by hand, so a new asset is tested only
// once its path is added here.
std::vector<QString> carriedPaths() {
    std::vector<QString> paths;
    for (int k = 1; k <= assets::ikoniceCount; ++k)
        paths.push_back(assets::ikonicePath(k));
    for (const char* p : {assets::shipPath, assets::skyPath, assets::logoPath, assets::windowIconPath,
                          assets::soundFacePath, assets::levelCompleteSoundPath, assets::crashSoundPath})
        paths.push_back(QString::fromLatin1(p));
    return paths;
}

class CarriedFileTest : public ::testing::TestWithParam<QString> {};

TEST_P(CarriedFileTest, IsTheCommittedFile) {
    const QString path = GetParam();
    ASSERT_TRUE(path.startsWith(QLatin1String(":/")));
    const QByteArray carried = readAll(path);
    ASSERT_FALSE(carried.isEmpty()) << path.toStdString() << " is not in the binary";
    // mid(2) drops the ":/", so ":/pictures/ikonice01.ico" is compared with
    // "pictures/ikonice01.ico" under the source directory.
    const QByteArray committed = readAll(QStringLiteral(GLIM_ASSETS_SOURCE_DIR "/") + path.mid(2));
    ASSERT_FALSE(committed.isEmpty());
    EXPECT_TRUE(carried == committed) << path.toStdString() << " differs from the committed file";
}

INSTANTIATE_TEST_SUITE_P(Assets, CarriedFileTest, ::testing::ValuesIn(carriedPaths()), [](const auto& info) {
    QString name = info.param.mid(2);
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and no name
    // twice: the first picture becomes "pictures_ikonice01_ico".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return name.toStdString();
});

TEST(IkonicePath, NamesSixteenTwoDigitFilesAndNothingOutside) {
    // Both ends of the range with their outside neighbours, and 9 and 10, where the leading zero
    // stops being needed.
    const std::pair<int, const char*> cases[] = {
        {1, ":/pictures/ikonice01.ico"},
        {9, ":/pictures/ikonice09.ico"},
        {10, ":/pictures/ikonice10.ico"},
        {16, ":/pictures/ikonice16.ico"},
        {0, ""},
        {17, ""},
        {-1, ""},
    };
    for (const auto& [k, path] : cases)
        EXPECT_EQ(assets::ikonicePath(k).toStdString(), path) << "k = " << k;
}

TEST(CarriedSounds, CrashSoundOpensFromTheResources) {
    QFile f(QString::fromLatin1(assets::crashSoundPath));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), QByteArray("RIFF"));
}

} // namespace
