// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <memory>

class QObject;

namespace lumetra {

// Every message box and file dialog of the program goes through one Prompter,
// so that tests can script the answers and nothing ever waits for a person.
// The program entry makes the real one; every window and command is handed
// it through its constructor.
class Prompter {
public:
    enum class Kind { Plain, Confirm, Error, Warning, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct FileDialog {
        QString title;
        QString filter;     // e.g. "Combined JPEG Files (*.cjf)"
        QString folder;     // first folder
        QString fileName;   // proposed name
        QString defaultSuffix;
    };

    virtual ~Prompter() = default;

    // A plain box has the application title as caption; the typed boxes are
    // captioned "Confirm", "Error", "Warning" and "Information".
    virtual Answer message(Kind kind, const QString &text, Buttons buttons = Buttons::Ok) = 0;
    // The same box with a longer text the user can unfold (a full list behind
    // the short one in text), so the box itself stays small. A prompter that
    // has no place for details shows text alone.
    virtual Answer detailedMessage(Kind kind, const QString &text, const QString &details,
                                   Buttons buttons = Buttons::Ok);
    // Empty when the user cancels.
    virtual QString openFile(const FileDialog &dialog) = 0;
    virtual QString saveFile(const FileDialog &dialog) = 0;

    // The prompter of one window: its boxes and dialogs belong to that
    // window (a QWidget), told explicitly rather than guessed from whichever
    // window is active at that moment, which is none between two boxes of one
    // command. By default the same prompter, forwarded to.
    virtual std::unique_ptr<Prompter> forWindow(QObject *window);

    static QString caption(Kind kind);
    // A name in a box's text: one longer than maxChars is cut in the middle
    // (an ellipsis stands for the cut), so that it cannot widen the box
    // beyond the screen and both its ends stay in view, the quote that
    // closes it too.
    static QString shortenedName(const QString &name, int maxChars = 60);
};

} // namespace lumetra
