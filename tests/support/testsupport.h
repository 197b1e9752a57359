// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the test programs.
#include "help/helpsystem.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/resource.h>

namespace lumetra::test {

// A Prompter that records every box and dialog and answers from a script the
// test prepared. A box or dialog with no answer left fails the running test at
// once (it would have waited for a person); it is recorded and answers
// Cancel/empty. Boxes with only an OK button need no script.
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        Kind kind;
        QString text;
        Buttons buttons;
        QString details; // the unfoldable text of a detailed box
    };
    struct Dialog {
        bool save;
        FileDialog dialog;
    };


    // Answers for the coming boxes, in order.
    void answer(Answer a) { m_answers.append(a); }
    // Paths for the coming file dialogs, in order ("" is a cancelled dialog).
    void choose(const QString &path) { m_paths.append(path); }
    // Called when a box is shown, before it answers (e.g. to look at the state).
    std::function<void(const Box &)> onBox;

    Answer message(Kind kind, const QString &text, Buttons buttons) override;
    Answer detailedMessage(Kind kind, const QString &text, const QString &details,
                           Buttons buttons) override;
    QString openFile(const FileDialog &dialog) override;
    QString saveFile(const FileDialog &dialog) override;

    QList<Box> boxes;
    QList<Dialog> dialogs;
    int unscripted = 0; // boxes or dialogs that found no prepared answer (each failed the test)
    QStringList texts() const;
    bool answersLeft() const { return !m_answers.isEmpty() || !m_paths.isEmpty(); }

private:
    void unscriptedFails(const QString &what);

    QList<Answer> m_answers;
    QStringList m_paths;
};

// A help system that records every request and answers as the test set it.
class RecordingHelp : public HelpSystem {
public:
    enum class Kind { Contents, Jump, Context, Popup };
    struct Request {
        Kind kind;
        QString topic;   // the topic ID of a jump
        int context = 0; // the number of a context request
        QPoint at;       // where a pop-up goes
    };

    bool showContents() override;
    bool jumpToTopic(const QString &topicId) override;
    bool showContext(int helpContext) override;
    bool showContextPopup(int helpContext, const QPoint &globalPos) override;

    QList<Request> requests;
    bool contentsAnswer = true;
    bool jumpAnswer = true;
    bool contextAnswer = true;
};

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// `size` bytes of a fixed pseudo-random sequence: the same for the same seed.
QByteArray pattern(qsizetype size, int seed);

// .cjf bytes built by hand, independent of the writer under test.
QByteArray rawHeader(qint32 count, const QByteArray &magicField = QByteArray("\x04" "CJFF", 5),
                     quint32 versionBits = 0x3F800000, qint32 delay = 10,
                     const QByteArray &options = QByteArray("\x01\x01\x01\x01", 4));
QByteArray rawEntry(const QByteArray &name, const QByteArray &caption, qint32 size);
struct RawFile {
    QByteArray name;
    QByteArray caption;
    QByteArray data;
};
// A whole show: header, one entry per file and the files' bytes.
QByteArray rawShow(const QList<RawFile> &files);

// The folder of the odd JPEG files from real folders.
QString fixturesDir();

// Runs one test function of this test program again as the unprivileged user
// "nobody" (root reads every folder, so cases about unreadable folders must
// run without root). Only for a process running as root.
struct UnprivilegedRun {
    bool started = false; // false: the user could not be switched here
    int exitCode = -1;
    QString output;
};
UnprivilegedRun runTestFunctionAsNobody(const QString &testFunction);

// A program run to its end: its exit status (-1 when it crashed, was killed
// or did not end within the time given) and what it wrote.
struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};
ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workingFolder = QString(),
                      int timeoutMs = 60000);

// Files this process writes stop growing at a limit (writes past it fail
// with EFBIG, SIGXFSZ ignored), as they would on a full disk; the limit goes
// when this ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace lumetra::test
