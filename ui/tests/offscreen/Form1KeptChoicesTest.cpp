// The main window with choices kept from an earlier game: the load selects them in the lists in
// place of "Mixed" and "Medium", and the rules take them as they take a player's pick (the mode
// and goal of the first level, how many objects fall); what the player picks is kept, what the
// load selects is not.
#include "tests/support/windows/WindowInput.h"
#include "settings/KeptSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

struct LoadCase {
    const char* name;
    int levels, skill;
    int iconOffset; // the first level's mode: 0 digits, 8 letters
    int objectCount;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

const LoadCase kLoads[] = {
    {"DigitsEasy", settings::kDigits, settings::kEasy, 0, 6},
    {"LettersHard", settings::kLetters, settings::kHard, 8, 10},
    {"LettersMedium", settings::kLetters, settings::kMedium, 8, 8},
    {"MixedHard", settings::kMixed, settings::kHard, 0, 10},
};

class KeptAtLoad : public ::testing::TestWithParam<LoadCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("Glim/Glim.conf")); }
    QTemporaryDir dir_;
    std::vector<QString> lines_;
    settings::Report record() {
        return [this](const QString& line) { lines_.push_back(line); };
    }
};

TEST_P(KeptAtLoad, TheListsShowTheKeptChoicesAndTheFirstLevelFollowsThem) {
    const LoadCase& c = GetParam();
    {
        settings::KeptSettings earlier(path(), record());
        earlier.keepLevels(c.levels);
        earlier.keepSkill(c.skill);
    }
    QFile file(path());
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    settings::KeptSettings kept(path(), record());
    game::SeededRandom random(5);
    Form1 form(&random);
    form.keepChoicesIn(&kept);
    form.load();
    const game::GameState& s = form.game().state;
    EXPECT_EQ(form.controls().menu1->currentIndex(), c.levels);
    EXPECT_EQ(form.controls().menu2->currentIndex(), c.skill);
    EXPECT_EQ(s.IconOffset, c.iconOffset);
    EXPECT_EQ(s.ObjectCount, c.objectCount);
    if (c.iconOffset == 8) {
        EXPECT_EQ(form.controls().Label5->text().toStdString(), s.RemainingWord) << "a word to catch";
        EXPECT_EQ(s.Target, 3 * static_cast<int>(s.TargetWord.size()));
    } else {
        EXPECT_EQ(form.controls().Label5->text(), QString::number(s.Target)) << "a sum to reach";
    }
    EXPECT_TRUE(form.controls().menu1->isEnabled() && form.controls().menu2->isEnabled());
    EXPECT_TRUE(lines_.empty());
    QFile again(path());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before) << "the load wrote the file";
}

INSTANTIATE_TEST_SUITE_P(Choices, KeptAtLoad, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// A pick is kept at once; a window loaded again (closed on its own and shown) selects it.
TEST(KeptPicks, APickIsKeptAndTheNextLoadSelectsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Glim/Glim.conf"));
    settings::KeptSettings kept(path, [](const QString&) {});
    ShownForm1 shown; // shown first as the launcher shows it: its own choices are nowhere kept
    Form1& form = *shown.form;
    form.keepChoicesIn(&kept);
    form.close();
    form.load();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the load's selection was kept";
    form.controls().menu1->setCurrentIndex(settings::kLetters);
    form.controls().menu2->setCurrentIndex(settings::kEasy);
    EXPECT_EQ(settings::KeptSettings(path).choices(),
              (settings::Choices{settings::kLetters, settings::kEasy, false, false}));
    pressKey(form, Qt::Key_M);
    EXPECT_TRUE(settings::KeptSettings(path).choices().soundOff) << "M was not kept";
    pressKey(form, Qt::Key_M);
    EXPECT_FALSE(settings::KeptSettings(path).choices().soundOff);
    form.close();
    form.load();
    EXPECT_EQ(form.controls().menu1->currentIndex(), settings::kLetters);
    EXPECT_EQ(form.controls().menu2->currentIndex(), settings::kEasy);
    EXPECT_EQ(form.game().state.IconOffset, 8);
    EXPECT_EQ(form.game().state.ObjectCount, 6);
}

} // namespace
} // namespace ui::test
