// Which language Glim speaks: the one the system asks for, read the way gettext reads it, or the
// one the player names on the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace texts {

// The locale settings of the environment; an unset variable is empty.
struct LocaleEnvironment {
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
    std::string language;   // LANGUAGE, a list of languages separated by colons, best first

    static LocaleEnvironment current();
};

inline constexpr const char* kEnglish = "en"; // the game's own texts, which need no catalogue

// The code of the catalogue to load ("cs", "de", ...), or kEnglish.
//
// A wanted language (--lang) decides alone. Otherwise the locale is the first set of LC_ALL,
// LC_MESSAGES and LANG; unset, "C" or "POSIX" it means English. Any other locale gives way to the
// LANGUAGE list where one is set, whose entries are tried in order. Each name is tried with its
// region and then without it ("de_AT.UTF-8" reads "de_AT", then "de"), Norwegian ("no") and
// Nynorsk ("nn") then as Bokmål ("nb"); English ends the search,
// as does a name that matches no catalogue at the end of the list.
std::string chooseLanguage(const LocaleEnvironment& environment, const std::optional<std::string>& wanted,
                           const std::vector<std::string>& catalogues);

} // namespace texts
