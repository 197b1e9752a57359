// lumetra-cjf: a command-line companion for .cjf shows. It reads and writes
// them with the same code as the program, so what it lists is what an Open
// would see and what it creates opens in the program.
//
// Each subcommand is a function of its own (commandline.h) that parses its
// own options; main() only finds the subcommand.
#include "commandline.h"

#include "tools/aboutversion.h"

#include <QCoreApplication>
#ifdef LUMETRA_CJF_VIDEO
#include <QGuiApplication>
#endif

#include <cstring>
#include <iterator>
#include <memory>

using namespace lumetra::cjftool;

namespace {

const Command kCommands[] = {
    {"list", listCommand},
    {"create", createCommand},
    {"extract", extractCommand},
#ifdef LUMETRA_CJF_VIDEO
    {"export", exportCommand, true},
#endif
};

#ifdef LUMETRA_CJF_VIDEO
// The subcommand named on the command line, looked up before Qt starts: the
// first word that is not an option (lumetra-cjf's own options take no value).
const Command *namedCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        for (const Command &c : kCommands) {
            if (std::strcmp(argv[i], c.name) == 0)
                return &c;
        }
        return nullptr;
    }
    return nullptr;
}

QtMessageHandler standard = nullptr;

void ownMessagesOnly(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool own = context.category && std::strncmp(context.category, "lumetra", 7) == 0;
    if (own || type == QtCriticalMsg || type == QtFatalMsg)
        standard(type, context, message);
}
#endif

// A command that draws pictures (fonts, captions) needs Qt's graphics; it
// shows no window, so it runs on the offscreen platform, with or without a
// display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
#ifdef LUMETRA_CJF_VIDEO
    if (const Command *c = namedCommand(argc, argv); c && c->drawsPictures) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's own notes about the desktop it finds (no runtime folder, ...)
        // mean nothing to a command without windows; the program's own
        // categories (lumetra.*) and Qt's errors still reach standard error.
        standard = qInstallMessageHandler(ownMessagesOnly);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationVersion(lumetra::programVersion());

    // Options before the subcommand belong to lumetra-cjf; everything from the
    // subcommand on is the subcommand's.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    const bool parsed = parser.parse(app.arguments());
    if (parser.isSet(version)) {
        out(QStringLiteral("lumetra-cjf ") + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return Ok;
    }
    if (parser.isSet(help)) {
        printHelp();
        return Ok;
    }
    if (!parsed)
        return parseFailure(parser, app.arguments().mid(1));
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString name = args.takeFirst();
    if (name == QLatin1String("help")) {
        printHelp();
        return Ok;
    }
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(args);
    }
    return usage(QStringLiteral("unknown command ") + name);
}
