// Glim's command line, read with QCommandLineParser before the application object is made: asking
// for help or the version, or a mistyped option, never needs a display, a lock or a mode switch.
// Qt's own options (-platform, -display, -style and the others the application object takes) are
// known here too, so they pass; the application still takes them from argv itself.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace app {

// What a game started from this command line does differently. A new option is a member here
// and its entry in CommandLine.cpp.
struct GameOptions {
    bool modeSwitch = true; // false with --no-mode-switch: the desktop's mode is left alone
    bool soundOff = false;  // true with --mute: the game starts with its sound off
    bool speak = false;     // true with --speak: the game starts with spoken goals on
    QString platform;       // Qt's -platform, empty when not given
    QString display;        // Qt's -display, empty when not given
    // --lang CODE: the language of the texts in place of the system's ("cs", "de_AT", ...).
    std::optional<std::string> language;
};

// The program ends right away with this text on standard output or standard error.
struct CommandLineAnswer {
    QString text;
    bool toStandardError = false;
    int exitCode = 0; // 0 for --help and --version, 2 for a mistake
};

struct CommandLine {
    GameOptions options;
    std::optional<CommandLineAnswer> answer; // set when the program must not start the game
};

// `arguments` as main() gets them, the program's own name first.
CommandLine readCommandLine(const QStringList& arguments);

// main()'s argv as a list, in the system's 8-bit encoding.
QStringList argumentsOf(int argc, char** argv);

// Writes the answer where it belongs and returns its exit code. An answer for standard output
// that cannot be written there (a full disk, a closed output) is told on standard error instead,
// and the exit code is 1, as other command-line programs do.
int writeAnswer(const CommandLineAnswer& answer);

} // namespace app
