// lumetra-cjf: a command-line companion for .cjf shows. It reads and writes
// them with the same code as the program, so what it lists is what an Open
// would see and what it creates opens in the program.
//
// Each subcommand is a function of its own (commandline.h) that parses its
// own options; main() only finds the subcommand.
#include "commandline.h"

#include "tools/aboutversion.h"

#include <QCoreApplication>

#include <iterator>

using namespace lumetra::cjftool;

namespace {

const Command kCommands[] = {
    {"list", listCommand},
    {"create", createCommand},
    {"extract", extractCommand},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
