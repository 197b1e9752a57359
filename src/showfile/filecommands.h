// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New, Open and Save on the show document. The commands are widget-free: what
// they need of the main window (captions, the browser, the preview, the
// hourglass, progress) goes through FileCommandsHost, and every box and file
// dialog through the prompter they are given.
#include "platform/filestamp.h"
#include "platform/prompter.h"
#include "showfile/cjfformat.h"

#include <QString>

namespace lumetra {

class ShowDocument;

class FileCommandsHost {
public:
    virtual ~FileCommandsHost() = default;
    // The main window's and the show window's captions.
    virtual void setCaptions(const QString &mainCaption, const QString &showCaption) = 0;
    // Point the drive box and folder list at a folder (Open moves the browser
    // to the working folder).
    virtual void browseTo(const QString &folder) = 0;
    // ListImages, UpdateSelAllCaption, UpdateStatusBar and UpdateButtons of
    // the main window's panels.
    virtual void listImages() = 0;
    virtual void updateSelAllCaption() = 0;
    virtual void updateStatusBar() = 0;
    virtual void updateButtons() = 0;
    // Empty the preview picture and its file label (New starts blank).
    virtual void blankPreview() = 0;
    // The preview after New and Open: the first listed image when there is one
    // and the preview is on, else the empty preview. Failures are absorbed.
    virtual void previewFirstImage() = 0;
    // The delay controls follow the restored options: timer interval, LbDelay
    // and the visibility of the delay controls.
    virtual void applyDelayControls() = 0;
    // The Recent Files menu is rebuilt from the document's list.
    virtual void recentFilesChanged() = 0;
    // The hourglass for the whole application.
    virtual void setBusy(bool busy) = 0;
    // Long work: a progress sink that keeps the window painted and returns
    // false when the user cancels; finishProgress closes it.
    virtual CjfProgressFn startProgress(const QString &title) = 0;
    virtual void finishProgress() = 0;
};

class ShowFileCommands {
public:
    ShowFileCommands(ShowDocument &doc, FileCommandsHost &host, Prompter &prompter);

    // NewSlideShow1Click.
    void newShow();
    enum class SaveResult {
        Saved,
        NoFileChosen, // the user cancelled the file dialog
        NotSaved,     // stopped by the space check, a failed write or the user's cancel
                      // of the progress
    };
    // Saves the show; with askName it always asks for the file, otherwise only
    // while the show is untitled.
    SaveResult SaveShow(bool askName);
    // "Save Changes to ...?": Yes saves, No discards the changes, Cancel (or
    // a save that did not happen) keeps them and stops the caller.
    Prompter::Answer QuerySaveChanges();
    // Opens the .cjf at path, or the one the user picks when path is empty.
    // Returns true when a show was opened.
    bool LoadShow(const QString &path);

    // The filter of the open and save dialogs.
    static QString showFilter();

private:
    void resetShow(); // New's steps after the save-changes question
    void setCaptionsFromShowFile();
    bool askSaveTarget(bool askName);
    // Whether the show file on disk is no longer the one this copy opened or
    // last saved (another program replaced or changed it).
    bool changedByAnotherProgram() const;
    enum class WriteResult { Written, Failed, OtherNameWanted };
    // Writes the show to showFile (SaveShow's steps after the name is known).
    WriteResult writeShow(const QString &previousFile);

    ShowDocument &m_doc;
    FileCommandsHost &m_host;
    Prompter &m_prompter;
    // The show file as this copy last opened or saved it.
    QString m_knownPath;
    FileStamp m_known;
    // Captions of the opened show that a save writes with their own bytes.
    CaptionsAsRead m_captionsAsRead;
};

// The question before a save replaces a show that another program changed:
// "NAME.cjf was changed by another program since it was opened. Replace it?"
// No saves under another name, Cancel saves nothing.
QString replaceChangedShowQuestion(const QString &showFile);

// The question before changes could be lost: "Save Changes to NAME.cjf?".
QString saveChangesQuestion(const QString &showFile);

// The error box of a failed save or open: the first line says which show
// ("Unable to write file " / "Unable to read file " + the show), the next
// one which file failed and why ("file: cause"), when that is known.
QString saveFailureText(const QString &showFile, const QString &reason);
QString openFailureText(const QString &showFile, const QString &reason);

// The warning after opening a show whose stored files end early. The text
// names the first few files and counts the rest, so the box fits on any
// screen; the details list every file with the bytes it got.
struct ShortFilesWarning {
    static constexpr int NamesShown = 8;
    QString text;
    QString details;
};
ShortFilesWarning shortFilesWarning(const QList<CjfShortEntry> &entries);

// Keeps the hourglass up for a scope.
class BusyScope {
public:
    explicit BusyScope(FileCommandsHost &host) : m_host(host) { m_host.setBusy(true); }
    ~BusyScope() { m_host.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    FileCommandsHost &m_host;
};

} // namespace lumetra
