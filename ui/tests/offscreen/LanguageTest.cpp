// The captions the main window shows in the language the environment or --lang picks, with the
// catalogues compiled into the game.
#include "tests/support/windows/WindowInput.h"
#include "texts/LanguageChoice.h"
#include "texts/Translations.h"
#include "widgets/HighScorePanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

struct Captions {
    QString Command2;
    QString Label4_1;
    QString menu1; // the selected entry, "Mixed"
    QString Frame3;
};

struct EnvironmentCase {
    const char* what;
    texts::LocaleEnvironment environment;
    std::optional<std::string> wanted;
    Captions captions;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.what;
}

const Captions kEnglishCaptions{"Continue", "Remains:", "Mixed", "Skill"};
const Captions kCzech{"Pokračovat", "Zbývá:", "Střídavě", "Obtížnost"};
const Captions kSlovak{"Pokračovať", "Zostáva:", "Striedavo", "Obtiažnosť"};
const Captions kPolish{"Dalej", "Zostało:", "Na zmianę", "Trudność"};
const Captions kHungarian{"Tovább", "Még:", "Felváltva", "Nehézség"};
const Captions kCroatian{"Nastavi", "Još:", "Naizmjence", "Težina"};
const Captions kSlovenian{"Naprej", "Manjka:", "Izmenično", "Težavnost"};
const Captions kGerman{"Weiter", "Noch:", "Gemischt", "Schwierigkeit"};

texts::LocaleEnvironment lang(const char* value) {
    return {"", "", value, ""};
}

class WindowLanguage : public ::testing::TestWithParam<EnvironmentCase> {
  protected:
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_P(WindowLanguage, TheMainWindowShowsTheCaptionsOfTheChosenLanguage) {
    const EnvironmentCase& c = GetParam();
    texts::useLanguage(texts::chooseLanguage(c.environment, c.wanted, texts::gameCatalogues()));
    ShownForm1 shown;
    const Form1Controls& controls = shown.form->controls();
    EXPECT_EQ(controls.Command2->text(), c.captions.Command2);
    EXPECT_EQ(controls.Label4[1]->text(), c.captions.Label4_1);
    EXPECT_EQ(controls.menu1->currentText(), c.captions.menu1);
    EXPECT_EQ(controls.Frame3->title(), c.captions.Frame3);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, WindowLanguage,
    ::testing::Values(
        EnvironmentCase{"cs_CZ.UTF-8", lang("cs_CZ.UTF-8"), {}, kCzech},
        EnvironmentCase{"sk_SK", lang("sk_SK"), {}, kSlovak},
        EnvironmentCase{"pl_PL", lang("pl_PL"), {}, kPolish},
        EnvironmentCase{"hu_HU", lang("hu_HU"), {}, kHungarian},
        EnvironmentCase{"hr_HR", lang("hr_HR"), {}, kCroatian},
        EnvironmentCase{"sl_SI", lang("sl_SI"), {}, kSlovenian},
        EnvironmentCase{"de_DE", lang("de_DE"), {}, kGerman},
        EnvironmentCase{"de_AT reads German", lang("de_AT.UTF-8"), {}, kGerman},
        EnvironmentCase{"fr_FR reads English", lang("fr_FR.UTF-8"), {}, kEnglishCaptions},
        EnvironmentCase{"C", lang("C"), {}, kEnglishCaptions},
        EnvironmentCase{"LANGUAGE list", {"", "", "fr_FR.UTF-8", "it:hu:de"}, {}, kHungarian},
        EnvironmentCase{"LC_ALL over LANG", {"pl_PL.UTF-8", "", "cs_CZ.UTF-8", ""}, {}, kPolish},
        EnvironmentCase{"--lang over all", {"pl_PL", "hu_HU", "cs_CZ", "sk:de"}, "hr", kCroatian},
        EnvironmentCase{"--lang en over all", {"pl_PL", "hu_HU", "cs_CZ", "sk:de"}, "en", kEnglishCaptions}));

// Qt's own texts (the message box's buttons) come from Debian's catalogue where it has one;
// Slovenian has none there, and Qt's English stays.
struct QtCase {
    std::string language;
    QString cancel;
};

class QtLanguage : public ::testing::TestWithParam<QtCase> {
  protected:
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_P(QtLanguage, QtsOwnTextsFollowTheGamesLanguage) {
    texts::useLanguage(GetParam().language);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), GetParam().cancel);
}

INSTANTIATE_TEST_SUITE_P(Languages, QtLanguage,
                         ::testing::Values(QtCase{"en", "Cancel"}, QtCase{"cs", "Zrušit"},
                                           QtCase{"de", "Abbrechen"}, QtCase{"pl", "Anuluj"},
                                           QtCase{"sl", "Cancel"}));

} // namespace
} // namespace ui::test
