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

// The captions a main window must show in one language. The tables below fill the fields by
// position and all four are QString, so reordering them here still compiles and compares captions
// with the wrong controls.
struct Captions {
    QString Command2;
    QString Label4_1;
    QString menu1; // the selected entry, "Mixed"
    QString Frame3;
};

// One row of the table: the locale variables, the --lang value and the captions they must lead to.
// An empty wanted means that --lang was not given, which leaves the choice to the environment.
struct EnvironmentCase {
    const char* what;
    texts::LocaleEnvironment environment;
    std::optional<std::string> wanted;
    Captions captions;
};

// Found by GoogleTest through the argument's namespace. A failing row is then reported by its what
// text, where the default would be a dump of the object's bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.what;
}

// Also what is expected where no catalogue fits, as for ja_JP and the C locale.
const Captions kEnglishCaptions{"Continue", "Remains:", "Mixed", "Skill"};
// QString reads these narrow literals as UTF-8, so the file has to stay in that encoding for the
// accented letters to match.
const Captions kCzech{"Pokračovat", "Zbývá:", "Střídavě", "Obtížnost"};
const Captions kSlovak{"Pokračovať", "Zostáva:", "Striedavo", "Obtiažnosť"};
const Captions kPolish{"Dalej", "Zostało:", "Na zmianę", "Poziom"};
const Captions kHungarian{"Tovább", "Még:", "Felváltva", "Nehézség"};
const Captions kCroatian{"Nastavi", "Još:", "Naizmjence", "Težina"};
const Captions kSlovenian{"Naprej", "Manjka:", "Izmenično", "Težavnost"};
const Captions kGerman{"Weiter", "Noch:", "Gemischt", "Schwierigkeit"};
// The space before the colon is a no-break space, written as an escape to be visible. The
// comparison is exact, so an ordinary space in its place would fail.
const Captions kFrench{"Continuer", "Reste\u00a0:", "Mélange", "Difficulté"};
const Captions kSpanish{"Continuar", "Falta:", "Mezcla", "Dificultad"};
const Captions kItalian{"Continua", "Manca:", "Misto", "Difficoltà"};
const Captions kPortugal{"Continuar", "Falta:", "Misto", "Dificuldade"};
// Equal to kPortugal in all four captions. The two kinds of Portuguese differ in the QtLanguage
// rows instead, where pt_BR expects Cancelar and pt expects Cancel.
const Captions kBrazil{"Continuar", "Falta:", "Misto", "Dificuldade"};
const Captions kDutch{"Verder", "Nog:", "Gemengd", "Moeilijkheid"};
const Captions kSwedish{"Fortsätt", "Kvar:", "Blandat", "Svårighet"};
const Captions kDanish{"Fortsæt", "Tilbage:", "Blandet", "Sværhedsgrad"};
const Captions kBokmal{"Fortsett", "Igjen:", "Blandet", "Vanskegrad"};
const Captions kFinnish{"Jatka", "Jäljellä:", "Sekaisin", "Vaikeus"};
const Captions kRomanian{"Continuă", "Mai sunt:", "Amestecat", "Dificultate"};
const Captions kTurkish{"Devam", "Kalan:", "Karışık", "Zorluk"};

// An environment with LANG alone set. The empty strings stand for variables that give no
// preference.
texts::LocaleEnvironment lang(const char* value) {
    return {"", "", value, ""};
}

class WindowLanguage : public ::testing::TestWithParam<EnvironmentCase> {
  protected:
    // The chosen language outlives the test, since it applies to the whole application. Going back
    // to English keeps it from later tests in the same process, and TearDown runs even when an
    // expectation failed.
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_P(WindowLanguage, TheMainWindowShowsTheCaptionsOfTheChosenLanguage) {
    const EnvironmentCase& c = GetParam();
    // The language is set before the window is built, so the captions are already translated when
    // it loads. Switching under an open window is not covered here.
    texts::useLanguage(texts::chooseLanguage(c.environment, c.wanted, texts::gameCatalogues()));
    // Local to the test body, so the window is gone before TearDown changes the language back.
    ShownForm1 shown;
    const Form1Controls& controls = shown.form->controls();
    EXPECT_EQ(controls.Command2->text(), c.captions.Command2);
    EXPECT_EQ(controls.Label4[1]->text(), c.captions.Label4_1);
    EXPECT_EQ(controls.menu1->currentText(), c.captions.menu1);
    EXPECT_EQ(controls.Frame3->title(), c.captions.Frame3);
}

// The last rows settle which source wins. In the LANGUAGE list "ja:hu:de", ja has no catalogue and
// hu is the next entry, so Hungarian is expected even though LANG says French. LC_ALL with pl_PL
// beats LANG with cs_CZ, and --lang hr beats all the variables. With --lang en the answer is
// English, so an explicit en is a choice and does not fall through to the environment. The rows
// have no name generator because their descriptions hold spaces and dashes, which test names may
// not.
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
        EnvironmentCase{"ja_JP reads English", lang("ja_JP.UTF-8"), {}, kEnglishCaptions},
        EnvironmentCase{"fr_FR", lang("fr_FR.UTF-8"), {}, kFrench},
        EnvironmentCase{"es_ES", lang("es_ES.UTF-8"), {}, kSpanish},
        EnvironmentCase{"it_IT", lang("it_IT.UTF-8"), {}, kItalian},
        EnvironmentCase{"pt_PT", lang("pt_PT.UTF-8"), {}, kPortugal},
        EnvironmentCase{"pt_BR", lang("pt_BR.UTF-8"), {}, kBrazil},
        EnvironmentCase{"nl_NL", lang("nl_NL.UTF-8"), {}, kDutch},
        EnvironmentCase{"sv_SE", lang("sv_SE.UTF-8"), {}, kSwedish},
        EnvironmentCase{"da_DK", lang("da_DK.UTF-8"), {}, kDanish},
        EnvironmentCase{"nb_NO", lang("nb_NO.UTF-8"), {}, kBokmal},
        EnvironmentCase{"nn_NO reads Bokmål", lang("nn_NO.UTF-8"), {}, kBokmal},
        EnvironmentCase{"fi_FI", lang("fi_FI.UTF-8"), {}, kFinnish},
        EnvironmentCase{"ro_RO", lang("ro_RO.UTF-8"), {}, kRomanian},
        EnvironmentCase{"tr_TR", lang("tr_TR.UTF-8"), {}, kTurkish},
        EnvironmentCase{"C", lang("C"), {}, kEnglishCaptions},
        EnvironmentCase{"LANGUAGE list", {"", "", "fr_FR.UTF-8", "ja:hu:de"}, {}, kHungarian},
        EnvironmentCase{"LC_ALL over LANG", {"pl_PL.UTF-8", "", "cs_CZ.UTF-8", ""}, {}, kPolish},
        EnvironmentCase{"--lang over all", {"pl_PL", "hu_HU", "cs_CZ", "sk:de"}, "hr", kCroatian},
        EnvironmentCase{"--lang en over all", {"pl_PL", "hu_HU", "cs_CZ", "sk:de"}, "en", kEnglishCaptions}));

// Qt's own texts (the message box's buttons) come from Debian's catalogue where it has one;
// Slovenian, Swedish, Norwegian Bokmål, Romanian and European Portuguese have none there, and
// Qt's English stays.
struct QtCase {
    // Handed straight to useLanguage, so it is a language code such as pt_BR and not a locale such
    // as pt_BR.UTF-8.
    std::string language;
    QString cancel;
};

class QtLanguage : public ::testing::TestWithParam<QtCase> {
  protected:
    // Qt's translations are switched along with the game's, so they need the same return to
    // English.
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_P(QtLanguage, QtsOwnTextsFollowTheGamesLanguage) {
    texts::useLanguage(GetParam().language);
    // QPlatformTheme is the context under which Qt looks up its standard button texts. Translate
    // returns the source text when it finds no translation, so a language without a Qt catalogue
    // gives "Cancel" again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), GetParam().cancel);
}

// A row expecting "Cancel" for a language other than English depends on the installed Qt
// catalogues and changes once one is added for it. "Peru" is the Finnish word for Cancel.
INSTANTIATE_TEST_SUITE_P(
    Languages, QtLanguage,
    ::testing::Values(QtCase{"en", "Cancel"}, QtCase{"cs", "Zrušit"}, QtCase{"de", "Abbrechen"},
                      QtCase{"pl", "Anuluj"}, QtCase{"sl", "Cancel"}, QtCase{"fr", "Annuler"},
                      QtCase{"es", "Cancelar"}, QtCase{"it", "Annulla"}, QtCase{"pt_BR", "Cancelar"},
                      QtCase{"pt", "Cancel"}, QtCase{"nl", "Annuleren"}, QtCase{"da", "Annuller"},
                      QtCase{"fi", "Peru"}, QtCase{"tr", "İptal"}, QtCase{"sv", "Cancel"},
                      QtCase{"nb", "Cancel"}, QtCase{"ro", "Cancel"}));

} // namespace
} // namespace ui::test
