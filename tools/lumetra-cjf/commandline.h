#pragma once
// What every lumetra-cjf subcommand shares: its output, its error line and
// the parsing of its options.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumetra::cjftool {

enum Exit { Ok = 0, Failed = 1, Usage = 2, ShortContents = 3 };

// Writes to standard output as UTF-8.
void out(const QString &s);
// One line on standard error, "lumetra-cjf: " + message; a message may quote
// names from a show, so it is printed escaped. Returns code.
int fail(int code, const QString &message);
// A usage error: the message and a pointer to --help, exit status Usage.
int usage(const QString &message);
// The whole --help text.
void printHelp();

// Parses a subcommand's arguments (those after its name) with the options
// given, adding --help. Returns the exit status when the command is answered
// here (help printed, or a usage error reported), else nothing and the
// parser holds the options and positional arguments.
std::optional<int> parseCommand(QCommandLineParser &parser, const QStringList &args);

// Reports why parser.parse(args) failed, as a usage error naming the option
// as it was typed ("unknown option --xml", "--delay needs a value").
int parseFailure(const QCommandLineParser &parser, const QStringList &args);

// A subcommand: its name and the function that runs it on its arguments;
// one that draws pictures runs with Qt's graphics (offscreen).
struct Command {
    const char *name;
    int (*run)(const QStringList &args);
    bool drawsPictures = false;
};

int listCommand(const QStringList &args);
int createCommand(const QStringList &args);
int extractCommand(const QStringList &args);
int exportCommand(const QStringList &args); // in builds with the video export

} // namespace lumetra::cjftool
