// What the command line asks for: the game's options, Qt's own passing through, and the answers
// given without starting the game.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace app::test {
namespace {

// A row is filled by position, so the order of these members is part of the table; the last three
// have defaults and a row may stop before them. The sign of exitCode decides which members are
// compared: a negative one has the options checked, and any other has the answer's exit code,
// stream and text checked, with the options left unread.
struct ArgumentsCase {
    const char* name;
    QStringList arguments; // after the program's name
    int exitCode;          // -1: the game starts
    bool toStandardError;
    const char* textStart; // how the answer begins, for an answer
    bool modeSwitch;
    const char* platform;
    const char* display;
    const char* language = ""; // --lang's code, "" when none was named
    bool soundOff = false;     // --mute
    bool speak = false;        // --speak
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArgumentsCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    *os << c.name;
}

// The names become parts of test names, so each must be unique and made of letters, digits or
// underscores. Several rows pin the order of the checks: "--help --bogus" expects 2 because the
// parse fails before help is looked at, and "--no-mode-switch -h" expects 0 because help is
// answered before the options are filled in.
const ArgumentsCase kCases[] = {
    {"Nothing", {}, -1, false, "", true, "", ""},
    {"NoModeSwitch", {"--no-mode-switch"}, -1, false, "", false, "", ""},
    {"Mute", {"--mute"}, -1, false, "", true, "", "", "", true},
    {"MuteWithAValue", {"--mute=yes"}, 2, true, "glim: ", true, "", ""},
    {"Speak", {"--speak"}, -1, false, "", true, "", "", "", false, true},
    {"SpeakAndMute", {"--speak", "--mute"}, -1, false, "", true, "", "", "", true, true},
    {"SpeakWithAValue", {"--speak=cs"}, 2, true, "glim: ", true, "", ""},
    {"LongHelp", {"--help"}, 0, false, "Usage: glim [options]\n", true, "", ""},
    {"ShortHelp", {"-h"}, 0, false, "Usage: glim [options]\n", true, "", ""},
    {"HelpWinsOverTheGamesOptions", {"--no-mode-switch", "-h"}, 0, false, "Usage: glim", true, "", ""},
    {"Version", {"--version"}, 0, false, "Glim " GLIM_VERSION "\n", true, "", ""},
    {"UnknownOption",
     {"--no-mode-swich"},
     2,
     true,
     "glim: Unknown option 'no-mode-swich'.\nUsage: glim",
     true,
     "",
     ""},
    {"StrayArgument", {"level3"}, 2, true, "glim: Unexpected argument 'level3'.\nUsage: glim", true, "", ""},
    {"MistakeWinsOverHelp", {"--help", "--bogus"}, 2, true, "glim: Unknown option 'bogus'.", true, "", ""},
    {"QtOptionWithoutItsValue", {"-display"}, 2, true, "glim: Missing value after '-display'.", true, "", ""},
    // Qt's options: their values are not stray arguments, in each form Qt takes them.
    {"QtDisplayAndPlatform", {"-display", ":7", "-platform", "xcb"}, -1, false, "", true, "xcb", ":7"},
    {"QtOptionsWithTwoDashes", {"--display", ":7", "--no-mode-switch"}, -1, false, "", false, "", ":7"},
    {"QtStyleWithEquals", {"-style=fusion", "-reverse", "-qwindowtitle", "x"}, -1, false, "", true, "", ""},
    {"QtFlagsAfterTheGamesOption",
     {"--no-mode-switch", "-widgetcount", "-sync"},
     -1,
     false,
     "",
     false,
     "",
     ""},
    {"Language", {"--lang", "cs"}, -1, false, "", true, "", "", "cs"},
    {"LanguageWithEquals", {"--lang=de_AT", "--no-mode-switch"}, -1, false, "", false, "", "", "de_AT"},
    {"LanguageWithoutItsCode", {"--lang"}, 2, true, "glim: Missing value after '--lang'.", true, "", ""},
};

class CommandLineRead : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineRead, ArgumentsGiveTheirOptionsOrTheirAnswer) {
    const ArgumentsCase& c = GetParam();
    // The folder in front shows that it is dropped: the expected texts begin with "glim: " or
    // "Usage: glim", not with the whole path.
    const CommandLine line = readCommandLine(QStringList{"/usr/games/glim"} + c.arguments);
    if (c.exitCode < 0) {
        // The message is evaluated only when the assertion fails, which is when there is an answer
        // to dereference.
        ASSERT_FALSE(line.answer) << line.answer->text.toStdString();
        EXPECT_EQ(line.options.modeSwitch, c.modeSwitch);
        EXPECT_EQ(line.options.platform.toStdString(), c.platform);
        EXPECT_EQ(line.options.display.toStdString(), c.display);
        // A missing language and an empty one compare equal here.
        EXPECT_EQ(line.options.language.value_or(""), c.language);
        EXPECT_EQ(line.options.soundOff, c.soundOff);
        EXPECT_EQ(line.options.speak, c.speak);
        return;
    }
    // ASSERT ends the test here when there is no answer, since the lines below dereference it.
    ASSERT_TRUE(line.answer);
    EXPECT_EQ(line.answer->exitCode, c.exitCode);
    EXPECT_EQ(line.answer->toStandardError, c.toStandardError);
    EXPECT_TRUE(line.answer->text.startsWith(QString::fromUtf8(c.textStart)))
        << line.answer->text.toStdString();
    // writeAnswer adds no line break of its own, so the text has to bring it.
    EXPECT_TRUE(line.answer->text.endsWith('\n'));
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineRead, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The help lists every option of the game's own and none of Qt's, which stay Qt's to document.
TEST(CommandLineHelp, ListsTheGamesOptionsAndKeepsQtsOptionsOutOfTheList) {
    // The parser skips the first entry as the program's name; with "--help" alone in the list
    // there would be no answer.
    const CommandLine line = readCommandLine({"glim", "--help"});
    ASSERT_TRUE(line.answer);
    const QString& text = line.answer->text;
    for (const char* option :
         {"-h, --help", "--version", "--no-mode-switch", "--mute", "--speak", "--lang <code>"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(option))) << option << " missing from:\n"
                                                                << text.toStdString();
    // The two dashes matter: the description itself mentions -platform, -display and -style with
    // one dash, while the option list writes long names with two.
    for (const char* hidden : {"--platform", "--display", "--style", "--qwindowgeometry"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(hidden))) << hidden << " listed in:\n"
                                                                 << text.toStdString();
}

} // namespace
} // namespace app::test
