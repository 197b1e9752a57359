// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pseudo-translation the tests use: every message of a catalogue
// source (.ts) translated as "⟦source⟧", so that a text on screen without the
// brackets is one that escaped translation. Placeholders (%1) and the
// accelerator marks (&) stay, as the text is only wrapped.
//   lumetra-pseudots IN.ts OUT.ts
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The application object is needed before arguments() can be read.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exit code 2 means bad usage; 1 means a file or content failure.
    if (args.size() != 3) {
        std::fputs("usage: lumetra-pseudots IN.ts OUT.ts\n", stderr);
        return 2;
    }
    QFile in(args.at(1));
    // QSaveFile writes to a temporary file and replaces OUT only on commit(), so a failed run
    // leaves any earlier OUT untouched.
    QSaveFile out(args.at(2));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "lumetra-pseudots: cannot open %s or %s\n", qPrintable(args.at(1)),
                     qPrintable(args.at(2)));
        return 1;
    }
    QXmlStreamReader r(&in);
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // A fresh root element with a fixed version and language; attributes of the input root are not
    // copied.
    w.writeStartElement(QStringLiteral("TS"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    w.writeAttribute(QStringLiteral("language"), QStringLiteral("en_XA"));
    int messages = 0;
    QString source, comment;
    while (!r.atEnd()) {
        r.readNext();
        // readElementText() consumes up to the matching end tag, so the end tags of name, source
        // and comment never reach the branch below. Any element not listed here, such as location
        // or an existing translation, is dropped.
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("context")) {
                w.writeStartElement(QStringLiteral("context"));
            } else if (name == QLatin1String("name")) {
                w.writeTextElement(QStringLiteral("name"), r.readElementText());
            } else if (name == QLatin1String("message")) {
                // Clearing both fields here keeps a message without a comment from inheriting the
                // previous message's comment.
                source.clear();
                comment.clear();
            } else if (name == QLatin1String("source")) {
                source = r.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = r.readElementText();
            }
        } else if (r.isEndElement()) {
            const auto name = r.name();
            if (name == QLatin1String("context")) {
                w.writeEndElement();
            } else if (name == QLatin1String("message")) {
                // Written only when a message closes, after its source and comment have both been
                // read, whatever their order in the input.
                w.writeStartElement(QStringLiteral("message"));
                w.writeTextElement(QStringLiteral("source"), source);
                if (!comment.isEmpty())
                    w.writeTextElement(QStringLiteral("comment"), comment);
                w.writeTextElement(QStringLiteral("translation"),
                                   QString(QChar(0x27E6)) + source + QChar(0x27E7));
                w.writeEndElement();
                ++messages;
            }
        }
    }
    w.writeEndElement();
    w.writeEndDocument();
    // An input with no messages counts as a failure. Because commit() is evaluated last, the
    // output is replaced only when parsing succeeded and at least one message was written.
    if (r.hasError() || messages == 0 || !out.commit()) {
        std::fprintf(stderr, "lumetra-pseudots: %s: %s\n", qPrintable(args.at(1)),
                     r.hasError() ? qPrintable(r.errorString()) : "no messages");
        return 1;
    }
    return 0;
}
