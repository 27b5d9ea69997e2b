// The language the environment and --lang choose, as gettext would choose a program's messages.
#include "texts/LanguageChoice.h"

#include <gtest/gtest.h>

namespace texts::test {
namespace {

// Checks chooseLanguage against a table of cases, each a made-up locale environment, an optional
// --lang value and the code that must come out. One parameterised test body serves two tables: the
// first covers which setting wins and how a name is cut down, the second covers regions and
// neighbouring languages. The environment is passed in as a value, so the locale of the machine
// running the tests has no influence. The list of catalogues is fixed here too, and the expected
// codes depend on it.
struct ChoiceCase {
    const char* what;
    // Filled by position in the tables: LC_ALL, LC_MESSAGES, LANG, LANGUAGE. Swapping two strings
    // still compiles but tests another rule. An empty string stands for an unset variable.
    LocaleEnvironment environment;
    // {} means no --lang, so the environment decides. "" is a value that was given: it matches no
    // catalogue and yields "en", even with LANG=cs_CZ.UTF-8.
    std::optional<std::string> wanted;
    std::string language;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChoiceCase. A failing case is then reported by its description instead of a dump of its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

// The game's catalogues: European Portuguese is "pt", as gettext names it, beside "pt_BR".
const std::vector<std::string> kCatalogues{"cs", "da", "de", "es",    "fi", "fr", "hr", "hu", "it", "nb",
                                           "nl", "pl", "pt", "pt_BR", "ro", "sk", "sl", "sv", "tr"};

class LanguageChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheCatalogueGettextWould) {
    const ChoiceCase& c = GetParam();
    // The comparison is exact, capitals included: a wanted "pt_br" matches without regard to case
    // but must come back as "pt_BR", the catalogue's own spelling.
    EXPECT_EQ(chooseLanguage(c.environment, c.wanted, kCatalogues), c.language);
}

// Some cases traced: "cs_CZ.ISO-8859-2@euro" is cut at the first dot and tried as "cs_cz", then
// "cs". In "ja:zh_CN:pl:cs" the first two entries match nothing and "pl" ends the search before
// "cs" is seen; in "ja:en:de" English ends it the same way. "::hu:" skips two empty entries and
// stops at "hu". With "ja:ko" the list runs out and gives "en", without going back to the German
// locale. The prefix must differ from that of the other table, since both instantiate the same
// suite.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"nothing set", {}, {}, "en"}, ChoiceCase{"LANG=C", {"", "", "C", ""}, {}, "en"},
        ChoiceCase{"LANG=POSIX", {"", "", "POSIX", ""}, {}, "en"},
        ChoiceCase{"LANG=C.UTF-8", {"", "", "C.UTF-8", ""}, {}, "en"},
        ChoiceCase{"codeset and modifier", {"", "", "cs_CZ.ISO-8859-2@euro", ""}, {}, "cs"},
        ChoiceCase{"region falls back to the language", {"", "", "de_CH.UTF-8", ""}, {}, "de"},
        ChoiceCase{"language without region", {"", "", "hu", ""}, {}, "hu"},
        ChoiceCase{"no catalogue", {"", "", "ja_JP.UTF-8", ""}, {}, "en"},
        ChoiceCase{"English", {"", "", "en_GB.UTF-8", ""}, {}, "en"},
        ChoiceCase{"LC_MESSAGES over LANG", {"", "hr_HR.UTF-8", "cs_CZ.UTF-8", ""}, {}, "hr"},
        ChoiceCase{"LC_ALL over LC_MESSAGES", {"sl_SI.UTF-8", "hr_HR.UTF-8", "cs_CZ.UTF-8", ""}, {}, "sl"},
        ChoiceCase{"LC_ALL=C over LANG", {"C", "", "cs_CZ.UTF-8", ""}, {}, "en"},
        ChoiceCase{"LANGUAGE in the C locale is not read", {"", "", "C", "cs"}, {}, "en"},
        ChoiceCase{"LANGUAGE unread without a locale", {"", "", "", "cs"}, {}, "en"},
        ChoiceCase{"LANGUAGE over the locale", {"", "", "de_DE.UTF-8", "sk_SK:cs"}, {}, "sk"},
        ChoiceCase{"LANGUAGE's first match wins", {"", "", "de_DE.UTF-8", "ja:zh_CN:pl:cs"}, {}, "pl"},
        ChoiceCase{"English in LANGUAGE ends the search", {"", "", "de_DE.UTF-8", "ja:en:de"}, {}, "en"},
        ChoiceCase{"LANGUAGE without a match is English", {"", "", "de_DE.UTF-8", "ja:ko"}, {}, "en"},
        ChoiceCase{"empty LANGUAGE entries", {"", "", "de_DE.UTF-8", "::hu:"}, {}, "hu"},
        ChoiceCase{"--lang over everything", {"cs_CZ.UTF-8", "hr_HR", "pl_PL", "sk"}, "sl", "sl"},
        ChoiceCase{"--lang in the C locale", {"C", "", "", ""}, "de", "de"},
        ChoiceCase{"--lang with a region and a dash", {}, "de-AT", "de"},
        ChoiceCase{"--lang in capitals", {}, "CS_CZ", "cs"},
        ChoiceCase{"--lang without a catalogue", {"", "", "cs_CZ.UTF-8", ""}, "ja", "en"},
        ChoiceCase{"--lang C", {"", "", "cs_CZ.UTF-8", ""}, "C", "en"},
        ChoiceCase{"--lang empty", {"", "", "cs_CZ.UTF-8", ""}, "", "en"}));

// Each language of the second round by the locale names its desktops set, and the regions that
// have a catalogue of their own or share another's.
INSTANTIATE_TEST_SUITE_P(
    Regions, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"French of France", {"", "", "fr_FR.UTF-8", ""}, {}, "fr"},
        ChoiceCase{"French of Canada", {"", "", "fr_CA.UTF-8", ""}, {}, "fr"},
        ChoiceCase{"Spanish of Mexico", {"", "", "es_MX.UTF-8", ""}, {}, "es"},
        ChoiceCase{"Italian of Switzerland", {"", "", "it_CH.UTF-8", ""}, {}, "it"},
        ChoiceCase{"Dutch of Belgium", {"", "", "nl_BE.UTF-8", ""}, {}, "nl"},
        ChoiceCase{"Swedish of Finland", {"", "", "sv_FI.UTF-8", ""}, {}, "sv"},
        ChoiceCase{"Danish", {"", "", "da_DK.UTF-8", ""}, {}, "da"},
        ChoiceCase{"Finnish", {"", "", "fi_FI.UTF-8", ""}, {}, "fi"},
        ChoiceCase{"Romanian of Moldova", {"", "", "ro_MD.UTF-8", ""}, {}, "ro"},
        ChoiceCase{"Turkish", {"", "", "tr_TR.UTF-8", ""}, {}, "tr"},
        ChoiceCase{"Portuguese of Brazil", {"", "", "pt_BR.UTF-8", ""}, {}, "pt_BR"},
        ChoiceCase{"Portuguese of Portugal", {"", "", "pt_PT.UTF-8", ""}, {}, "pt"},
        ChoiceCase{"Portuguese without a region", {"", "", "pt", ""}, {}, "pt"},
        ChoiceCase{"Portuguese of Angola reads Portugal's", {"", "", "pt_AO.UTF-8", ""}, {}, "pt"},
        ChoiceCase{"Brazil before Portugal in LANGUAGE", {"", "", "pt_PT.UTF-8", "pt_BR:pt"}, {}, "pt_BR"},
        ChoiceCase{"--lang pt-BR", {}, "pt-BR", "pt_BR"},
        ChoiceCase{"--lang in small letters", {}, "pt_br", "pt_BR"},
        ChoiceCase{"Bokmål", {"", "", "nb_NO.UTF-8", ""}, {}, "nb"},
        ChoiceCase{"Norwegian reads Bokmål", {"", "", "no_NO.UTF-8", ""}, {}, "nb"},
        ChoiceCase{"Nynorsk reads Bokmål", {"", "", "nn_NO.UTF-8", ""}, {}, "nb"},
        ChoiceCase{
            "Nynorsk reads Bokmål before the next of LANGUAGE", {"", "", "nn_NO.UTF-8", "nn:da"}, {}, "nb"},
        ChoiceCase{"--lang no", {}, "no", "nb"},
        ChoiceCase{"Northern Sami is no Norwegian", {"", "", "se_NO.UTF-8", ""}, {}, "en"}));

} // namespace
} // namespace texts::test
