// The game's options and Qt's, one parser for both, and what the program answers without starting.
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

// The options QGuiApplication, QApplication and the X platform take from argv, each with whether
// a value follows it. They are accepted here and not shown in the help.
struct QtOption {
    const char* name;
    bool takesValue;
};
inline constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"qmljsdebugger", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
    {"testability", false},
};

// The program's file name without its folder, for the usage line.
QString programName(const QStringList& arguments) {
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("glim") : name;
}

// Qt's usage line names the program by the application object's argv[0], or by a stand-in while
// there is none, which is always the case here: the line is written with the program's own name.
QString helpOf(const QCommandLineParser& parser, const QStringList& arguments) {
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(programName(arguments)));
    return text;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    // The command line is read before any catalogue is loaded (--lang is among its options), so its
    // texts are English, as the terminal's other programs mostly are.
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -display), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Glim " GLIM_VERSION ", a game for young learners: steer the ship with the arrow keys and catch "
        "what the level asks for.\nQt's own options (-platform, -display, -style and the others) are "
        "taken as well."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows Glim's version and ends."));
    const QCommandLineOption noModeSwitch(
        QStringLiteral("no-mode-switch"),
        QStringLiteral("Leaves the screen's mode alone; the game is drawn larger instead."));
    const QCommandLineOption mute(QStringLiteral("mute"),
                                  QStringLiteral("Starts with the sound off; M turns it on again."));
    const QCommandLineOption speak(
        QStringLiteral("speak"),
        QStringLiteral("Says each level's goal and what remains aloud; V turns it off again."));
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QStringLiteral("Speaks this language instead of the system's (cs, de, hr, hu, pl, "
                       "sk, sl; en for English)."),
        QStringLiteral("code"));
    for (const QCommandLineOption& option : {help, version, noModeSwitch, mute, speak, language})
        parser.addOption(option);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.answer = CommandLineAnswer{programName(arguments) + QStringLiteral(": ") + parser.errorText() +
                                              QLatin1Char('\n') + helpOf(parser, arguments),
                                          true, 2};
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.answer = CommandLineAnswer{
            programName(arguments) + QStringLiteral(": ") +
                QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()) +
                QLatin1Char('\n') + helpOf(parser, arguments),
            true, 2};
        return result;
    }
    if (parser.isSet(help)) {
        result.answer = CommandLineAnswer{helpOf(parser, arguments), false, 0};
        return result;
    }
    if (parser.isSet(version)) {
        result.answer = CommandLineAnswer{QStringLiteral("Glim " GLIM_VERSION "\n"), false, 0};
        return result;
    }
    result.options.modeSwitch = !parser.isSet(noModeSwitch);
    result.options.soundOff = parser.isSet(mute);
    result.options.speak = parser.isSet(speak);
    result.options.platform = parser.value(QStringLiteral("platform"));
    result.options.display = parser.value(QStringLiteral("display"));
    if (parser.isSet(language))
        result.options.language = parser.value(language).toStdString();
    return result;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

int writeAnswer(const CommandLineAnswer& answer) {
    const QByteArray bytes = answer.text.toLocal8Bit();
    std::FILE* stream = answer.toStandardError ? stderr : stdout;
    errno = 0;
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, stream) == size && std::fflush(stream) == 0;
    // A mistake that cannot even be told on standard error keeps its own exit code.
    if (written || answer.toStandardError)
        return answer.exitCode;
    const int error = errno;
    std::fprintf(stderr, "glim: cannot write to standard output: %s\n",
                 error ? std::strerror(error) : "write error");
    return 1;
}

} // namespace app
