// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "showfile/storedtext.h"

#include <cstdio>

namespace lumetra::cjftool {

namespace {

// The whole --help text, printed by printHelp through QString::fromLatin1, so it must stay in
// Latin-1: UTF-8 bytes placed here would print as mangled characters. Backslashes are doubled in
// the source, so the escapes it describes print as typed, "\\" and "\t".
const char *const kHelp =
    "Usage:\n"
    "  lumetra-cjf list [--json] SHOW.cjf\n"
    "  lumetra-cjf create [--delay N] [--no-music] [--no-fit] [--no-advance] [--no-loop]\n"
    "                     [--captions FILE] SHOW.cjf FILE...\n"
    "  lumetra-cjf extract [--force] SHOW.cjf DIR\n"
    "  lumetra-cjf export [--size WxH] [--quality low|medium|high]\n"
    "                     [--motion none|gentle|strong] [--crossfade SECONDS]\n"
    "                     SHOW.cjf OUT.mp4|OUT.webm\n"
    "  lumetra-cjf --help\n"
    "  lumetra-cjf --version\n"
    "\n"
    "list     Prints the show's options, how many of the stored files are tracks and\n"
    "         how many of those are songs, then one line per stored file,\n"
    "         tab-separated: name, caption, size in bytes and the offset of its\n"
    "         contents in the file; a file whose contents end early gets a fifth\n"
    "         column that says so. Tracks are MIDI files (\".mid\" in the name) and\n"
    "         songs (.mp3, .m4a, .aac, .ogg, .oga, .opus, .flac, .wav).\n"
    "         Names and captions are printed escaped: a backslash as \\\\, tab, line\n"
    "         feed and carriage return as \\t, \\n and \\r, and other control and\n"
    "         invisible characters as \\uXXXX, so a show cannot steer the terminal.\n"
    "         With --json, prints one JSON object with version, delaySeconds,\n"
    "         musicEnabled, fitToWindow, autoAdvance, loopShow and entries (each with\n"
    "         name, caption, size, offset, short, track and song; an entry whose\n"
    "         contents end early has short true and available, the bytes the file\n"
    "         holds of it).\n"
    "create   Writes SHOW.cjf from the files given, in order (slides first, then\n"
    "         tracks, MIDI files and songs in the order they are to play, as the\n"
    "         program saves them). Options: --delay N sets the slide\n"
    "         delay (5 to 45 seconds, default 10); --no-music, --no-fit, --no-advance\n"
    "         and --no-loop switch off music, fit to window, automatic advance and\n"
    "         looping (all on by default). --captions FILE gives the captions, one per\n"
    "         line, by position; a file without a caption line gets a single space.\n"
    "         A caption takes at most 80 bytes in UTF-8 (80 letters of English, 26\n"
    "         of Chinese); a longer one is named and nothing is written. At most\n"
    "         1600 files, each a regular file (a folder, FIFO or device is refused\n"
    "         and named as such). An existing SHOW.cjf is replaced only when the new\n"
    "         one is complete.\n"
    "extract  Unpacks the stored files into DIR (created when missing) as the Open\n"
    "         command does, and prints the slides, the tracks and the captions read,\n"
    "         escaped as list prints them. Stored names are reduced to a plain file\n"
    "         name inside DIR, with control and invisible characters replaced by _.\n"
    "         A DIR that is not empty is refused unless --force is given; then files\n"
    "         of the stored names are replaced. SHOW.cjf itself is never replaced: a\n"
    "         show that would unpack a file onto itself is refused.\n"
    "export   Writes the show as a video file, as the program's File, Export Video\n"
    "         does: the slides once, in order, each for the show's delay, fitted and\n"
    "         captioned as the show shows them in full screen, and the show's music\n"
    "         when it is on (MIDI tracks and songs in the show's order), fading out\n"
    "         over the last two seconds. OUT's extension\n"
    "         gives the format: .mp4 (H.264 and AAC) or .webm (VP9 and Opus). --size\n"
    "         sets the frame size: 1920x1080 when not given; 1280x720, 3840x2160 and\n"
    "         the upright 1080x1920 are the program's other sizes, and any even width\n"
    "         and height from 64 to 7680 will do. --quality is low, medium (when not\n"
    "         given) or high. --motion is the slow pan and zoom across each slide:\n"
    "         none, gentle or strong. --crossfade is the blend from slide to slide in\n"
    "         seconds: 0 for none, or from 0.3 to 2. Both default to the user's\n"
    "         choice in the program. The video is written beside OUT and takes its\n"
    "         place only when complete, replacing an existing OUT then; Ctrl+C stops\n"
    "         it and leaves OUT as it was. On a terminal, one line shows the progress.\n"
    "         Slides that cannot be read and tracks that cannot be played are named\n"
    "         in warnings on standard error; the video shows and sounds as the show\n"
    "         would (\"Cannot read\" in a slide's place, silence for a track's time).\n"
    "\n"
    "Options may also be written --name=VALUE; after --, every argument is a file.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read, written or is not a\n"
    "valid show, or when an export failed or was stopped; 2 on a usage error; 3\n"
    "when extract unpacked everything the file holds but some stored files came\n"
    "out short because the file ends early.\n"
    "Errors are reported in one line on standard error.\n"
    "\n"
    "--version prints the version of lumetra-cjf.\n";

// Writes the bytes of s with no line end of its own; out passes it standard output and fail passes
// it standard error.
void write(FILE *stream, const QString &s)
{
    // Converts first, so every stream gets UTF-8 whatever the terminal's locale.
    const QByteArray b = s.toUtf8();
    // QByteArray's size is signed; it is never negative, so the cast to size_t keeps its value.
    fwrite(b.constData(), 1, size_t(b.size()), stream);
}

// The first argument that the parser did not know, as the user spelled it
// ("--xml", "-x"), so the message names it as typed.
QString unknownOption(const QCommandLineParser &parser, const QStringList &args)
{
    // Needs at least one unknown option name; parseFailure calls this only after checking that.
    // The parser reports the name without dashes or value, e.g. "xml" for "--xml=1".
    const QString name = parser.unknownOptionNames().constFirst();
    // Each argument is cut at its first '=' and loses two leading dashes ("--") or one ("-")
    // before being compared with name. Example: "-x=3" gives "-x", then "x", which matches and
    // returns "-x".
    for (const QString &a : args) {
        // After "--" every argument is a file, so nothing past it can be the unknown option.
        if (a == QLatin1String("--"))
            break;
        if (a.startsWith(QLatin1Char('-')) && a.section(QLatin1Char('='), 0, 0).mid(a.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return a.section(QLatin1Char('='), 0, 0);
    }
    // When no typed argument matches, the name is shown in its long form.
    return QStringLiteral("--") + name;
}

} // namespace

// Adds no line end; callers put in their own '\n'.
void out(const QString &s)
{
    write(stdout, s);
}

// Returns code so that a subcommand can end with return fail(Failed, ...).
int fail(int code, const QString &message)
{
    // The message can quote stored names and captions, so it goes through printableText and cannot
    // hold control characters for the terminal.
    write(stderr, QStringLiteral("lumetra-cjf: ") + printableText(message) + QLatin1Char('\n'));
    return code;
}

// Example: "unknown option --xml" prints as "lumetra-cjf: unknown option --xml (see lumetra-cjf
// --help)" and the call returns 2.
int usage(const QString &message)
{
    return fail(Usage, message + QStringLiteral(" (see lumetra-cjf --help)"));
}

void printHelp()
{
    // Decodes the Latin-1 text; out then writes it as UTF-8.
    out(QString::fromLatin1(kHelp));
}

// The caller adds its own options to parser before this call. It must not add -h or --help itself,
// because addOption refuses a name that is already present.
std::optional<int> parseCommand(QCommandLineParser &parser, const QStringList &args)
{
    // Both "-h" and "--help" ask for help.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    // "-x" is the option x, never the letters of a bundle.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser takes the program's name from the first element.
    const bool parsed = parser.parse(QStringList{QStringLiteral("lumetra-cjf")} + args);
    // --help wins over every other word, as it does in the program.
    if (parser.isSet(help)) {
        // Help is checked before the result of the parse, so "--xml --help" still prints the help
        // and exits 0.
        printHelp();
        return Ok;
    }
    // On success the caller reads the option values and positionalArguments() from parser.
    if (parsed)
        return std::nullopt;
    return parseFailure(parser, args);
}

int parseFailure(const QCommandLineParser &parser, const QStringList &args)
{
    // An unknown option is reported ahead of a missing value, so "--xml --delay" names --xml.
    if (!parser.unknownOptionNames().isEmpty())
        return usage(QStringLiteral("unknown option ") + unknownOption(parser, args));
    // An option that takes a value came last, without one.
    const QString last = args.constLast();
    // Example: "create --delay" ends in "--delay", which has no '=', so the message is "--delay
    // needs a value". "--delay=" contains '=', so it falls through to the parser's own text.
    if (last.startsWith(QLatin1Char('-')) && !last.contains(QLatin1Char('=')))
        return usage(last + QStringLiteral(" needs a value"));
    // Any other failure is reported with Qt's own error text.
    return usage(parser.errorText());
}

} // namespace lumetra::cjftool
