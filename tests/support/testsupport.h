#pragma once
// Helpers shared by the test programs.
#include "platform/prompter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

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

} // namespace lumetra::test
