// Design-time tool: places an EmbedSound in design mode, sets its SndFile to a WAV file and saves
// the control's properties, the way the main window's two stored sound controls are made.
//   glim_embed_sound [--print] [--quiet] OUTPUT.bag WAVFILE
// The control's message boxes go to the terminal with --print or when there is no display; with
// --quiet only its error box does, so a build says nothing of a sound embedded as it should be.
#include "ui/embedsound/EmbedSound.h"
#include "ui/embedsound/PropBag.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSaveFile>

#include <cstdio>

namespace {

bool quiet = false;

void printMessage(const embedsound::ControlMessage& message) {
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool error = message.icon != QMessageBox::NoIcon;
    if (quiet && !error)
        return;
    std::FILE* out = error ? stderr : stdout;
    if (!message.title.isEmpty())
        std::fprintf(out, "%s: ", qPrintable(message.title));
    std::fprintf(out, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("glim_embed_sound"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Embeds a WAV file in a saved EmbedSound control."));
    parser.addHelpOption();
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("Print the message boxes to the terminal."));
    parser.addOption(print);
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Print only the error box, not the success."));
    parser.addOption(quietOption);
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The saved properties to write."));
    parser.addPositionalArgument(QStringLiteral("wavfile"),
                                 QStringLiteral("The WAV file, as SndFile will hold it."));
    parser.process(app);
    quiet = parser.isSet(quietOption);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        parser.showHelp(2);

    embedsound::EmbedSound control;
    control.setUserMode(false);
    control.UserControl_InitProperties();
    const QString platform = QGuiApplication::platformName();
    if (parser.isSet(print) || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        control.setMessageHandler(printMessage);

    bool embedded = false; // the control says "MemWav" changed only after a complete read
    QObject::connect(&control, &embedsound::EmbedSound::propertyChanged,
                     [&embedded](const QString& name) { embedded |= name == QLatin1String("MemWav"); });
    control.setSndFile(args.at(1));
    if (!embedded)
        return 1;

    embedsound::PropBag bag;
    control.UserControl_WriteProperties(bag);
    QSaveFile out(args.at(0));
    if (!out.open(QIODevice::WriteOnly) || out.write(bag.toBytes()) < 0 || !out.commit()) {
        std::fprintf(stderr, "glim_embed_sound: cannot write %s: %s\n", qPrintable(args.at(0)),
                     qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
