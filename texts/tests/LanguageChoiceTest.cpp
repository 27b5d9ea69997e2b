// The language the environment and --lang choose, as gettext would choose a program's messages.
#include "texts/LanguageChoice.h"

#include <gtest/gtest.h>

namespace texts::test {
namespace {

struct ChoiceCase {
    const char* what;
    LocaleEnvironment environment;
    std::optional<std::string> wanted;
    std::string language;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

const std::vector<std::string> kCatalogues{"cs", "de", "hr", "hu", "pl", "sk", "sl"};

class LanguageChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheCatalogueGettextWould) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseLanguage(c.environment, c.wanted, kCatalogues), c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"nothing set", {}, {}, "en"}, ChoiceCase{"LANG=C", {"", "", "C", ""}, {}, "en"},
        ChoiceCase{"LANG=POSIX", {"", "", "POSIX", ""}, {}, "en"},
        ChoiceCase{"LANG=C.UTF-8", {"", "", "C.UTF-8", ""}, {}, "en"},
        ChoiceCase{"codeset and modifier", {"", "", "cs_CZ.ISO-8859-2@euro", ""}, {}, "cs"},
        ChoiceCase{"region falls back to the language", {"", "", "de_CH.UTF-8", ""}, {}, "de"},
        ChoiceCase{"language without region", {"", "", "hu", ""}, {}, "hu"},
        ChoiceCase{"no catalogue", {"", "", "fr_FR.UTF-8", ""}, {}, "en"},
        ChoiceCase{"English", {"", "", "en_GB.UTF-8", ""}, {}, "en"},
        ChoiceCase{"LC_MESSAGES over LANG", {"", "hr_HR.UTF-8", "cs_CZ.UTF-8", ""}, {}, "hr"},
        ChoiceCase{"LC_ALL over LC_MESSAGES", {"sl_SI.UTF-8", "hr_HR.UTF-8", "cs_CZ.UTF-8", ""}, {}, "sl"},
        ChoiceCase{"LC_ALL=C over LANG", {"C", "", "cs_CZ.UTF-8", ""}, {}, "en"},
        ChoiceCase{"LANGUAGE in the C locale is not read", {"", "", "C", "cs"}, {}, "en"},
        ChoiceCase{"LANGUAGE unread without a locale", {"", "", "", "cs"}, {}, "en"},
        ChoiceCase{"LANGUAGE over the locale", {"", "", "de_DE.UTF-8", "sk_SK:cs"}, {}, "sk"},
        ChoiceCase{"LANGUAGE's first match wins", {"", "", "de_DE.UTF-8", "fr:pt_BR:pl:cs"}, {}, "pl"},
        ChoiceCase{"English in LANGUAGE ends the search", {"", "", "de_DE.UTF-8", "fr:en:de"}, {}, "en"},
        ChoiceCase{"LANGUAGE without a match is English", {"", "", "de_DE.UTF-8", "fr:it"}, {}, "en"},
        ChoiceCase{"empty LANGUAGE entries", {"", "", "de_DE.UTF-8", "::hu:"}, {}, "hu"},
        ChoiceCase{"--lang over everything", {"cs_CZ.UTF-8", "hr_HR", "pl_PL", "sk"}, "sl", "sl"},
        ChoiceCase{"--lang in the C locale", {"C", "", "", ""}, "de", "de"},
        ChoiceCase{"--lang with a region and a dash", {}, "de-AT", "de"},
        ChoiceCase{"--lang in capitals", {}, "CS_CZ", "cs"},
        ChoiceCase{"--lang without a catalogue", {"", "", "cs_CZ.UTF-8", ""}, "fr", "en"},
        ChoiceCase{"--lang C", {"", "", "cs_CZ.UTF-8", ""}, "C", "en"},
        ChoiceCase{"--lang empty", {"", "", "cs_CZ.UTF-8", ""}, "", "en"}));

} // namespace
} // namespace texts::test
