// The language choice as gettext makes it for a program's messages.
#include "texts/LanguageChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace texts {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isC(const std::string& locale) {
    // "C.UTF-8" is the C locale with another character set: it has no messages of its own either.
    const std::string name = locale.substr(0, locale.find('.'));
    return name == "C" || name == "POSIX";
}

// Languages whose readers read another catalogue's language better than English: "no" names
// Norwegian, whose written form most read is Bokmål ("nb"), and a reader of Nynorsk ("nn") reads
// Bokmål with ease.
constexpr std::pair<std::string_view, std::string_view> kNeighbours[] = {{"no", "nb"}, {"nn", "nb"}};

// "de_AT.UTF-8@euro" -> {"de_at", "de"}: with the region first, then the language alone, then
// the language's neighbour ("nn_NO" -> {"nn_no", "nn", "nb"}).
std::vector<std::string> candidates(std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '-', '_');
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.empty())
        return {};
    std::vector<std::string> names{name};
    const std::size_t region = name.find('_');
    if (region != std::string::npos)
        names.push_back(name.substr(0, region));
    for (const auto& [language, neighbour] : kNeighbours)
        if (names.back() == language)
            names.emplace_back(neighbour);
    return names;
}

// The catalogue that serves this name, kEnglish for English, nothing when none does.
std::optional<std::string> match(const std::string& name, const std::vector<std::string>& catalogues) {
    if (isC(name))
        return kEnglish;
    for (const std::string& candidate : candidates(name)) {
        if (candidate == kEnglish)
            return kEnglish;
        for (const std::string& catalogue : catalogues) {
            std::string key = catalogue;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (key == candidate)
                return catalogue;
        }
    }
    return std::nullopt;
}

} // namespace

LocaleEnvironment LocaleEnvironment::current() {
    return {variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"), variable("LANGUAGE")};
}

std::string chooseLanguage(const LocaleEnvironment& environment, const std::optional<std::string>& wanted,
                           const std::vector<std::string>& catalogues) {
    if (wanted)
        return match(*wanted, catalogues).value_or(kEnglish);

    std::string locale = environment.lcAll;
    if (locale.empty())
        locale = environment.lcMessages;
    if (locale.empty())
        locale = environment.lang;
    if (locale.empty() || isC(locale))
        return kEnglish;

    if (!environment.language.empty()) {
        std::size_t from = 0;
        while (from <= environment.language.size()) {
            const std::size_t end =
                std::min(environment.language.find(':', from), environment.language.size());
            const std::string entry = environment.language.substr(from, end - from);
            if (!entry.empty())
                if (const auto found = match(entry, catalogues))
                    return *found;
            from = end + 1;
        }
        return kEnglish;
    }
    return match(locale, catalogues).value_or(kEnglish);
}

} // namespace texts
