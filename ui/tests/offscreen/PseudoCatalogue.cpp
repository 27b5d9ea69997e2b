// Writes the pseudo-language catalogue the tests load: every message of a catalogue template,
// translated as itself between "⟦" and "⟧" and padded a third longer, so that a text on screen
// that does not come through translation stands out, and so does one that is laid out too tight.
//   glim_pseudo_catalogue TEMPLATE.ts PSEUDO.ts
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {

QString pseudo(const QString& source) {
    return QStringLiteral("⟦%1%2⟧").arg(source, QString((source.size() + 2) / 3, u'~'));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glim_pseudo_catalogue TEMPLATE.ts PSEUDO.ts\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "glim_pseudo_catalogue: cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    QXmlStreamReader reader(&in);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    QString source;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"TS") {
            writer.writeStartElement(QStringLiteral("TS"));
            writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
            writer.writeAttribute(QStringLiteral("language"), QStringLiteral("en_XA"));
            writer.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));
        } else if (reader.isStartElement() && reader.name() == u"source") {
            source = reader.readElementText();
            writer.writeTextElement(QStringLiteral("source"), source);
        } else if (reader.isStartElement() && reader.name() == u"translation") {
            reader.skipCurrentElement();
            writer.writeTextElement(QStringLiteral("translation"), pseudo(source));
        } else if (reader.isStartDocument()) {
            writer.writeStartDocument();
            writer.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
        } else if (reader.isStartElement()) {
            writer.writeStartElement(reader.name().toString());
            writer.writeAttributes(reader.attributes());
        } else if (reader.isEndElement()) {
            writer.writeEndElement();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            writer.writeCharacters(reader.text().toString());
        }
    }
    writer.writeEndDocument();
    if (reader.hasError()) {
        std::fprintf(stderr, "glim_pseudo_catalogue: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    return 0;
}
