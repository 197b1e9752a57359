// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

namespace lumetra {

// One item of the browser's check list: a file name as the folder listing gave
// it, and its check mark.
struct CheckItem {
    QString name;
    bool checked = false;
};

// Enabled states that UpdateButtons computes for the main window's buttons.
struct ButtonStates {
    bool arrange = false; // btArrange: at least 2 slides
    bool begin = false;   // btBegin: at least 1 slide
    bool view = false;    // btView: the check list has items
    bool caption = false; // btCaption: the check list has items
    bool operator==(const ButtonStates &) const = default;
};

// The slide-show document: the one show being built or played. The main
// window owns the single instance; every other window reaches it there.
//
// The five show options live here and the option controls mirror them. A
// check-box option runs its handler whenever its value changes, whether the
// user or code changed it, and not when it is set to the value it has; the
// delay runs DelayChange only when the user moves the track bar
// (delayChange), never when code sets it (setDelay).
class ShowDocument : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSlides = 1500;
    static constexpr int MinDelay = 5;
    static constexpr int MaxDelay = 45;
    static constexpr int DefaultDelay = 10;

    explicit ShowDocument(QObject *parent = nullptr);

    // Fields, in the order the main window declares them.
    QString showFile;
    bool firstShow = true;
    bool previewOn = true;
    TextList slideFiles;
    TextList trackFiles;
    TextList packFiles;
    TextList recentFiles;
    TextList slideCaptions;
    TextList slideNames;
    QString exeDir;
    QString workDir;
    QString appTitle = QStringLiteral("Lumetra");

    // The show differs from its file. Only the document's operations change
    // it: ticking (clickCheck), the options set by the user, choosing tracks,
    // and the ends of saving, opening and discarding below.
    bool modified() const { return m_modified; }
    // A save ended: written, or asked for and not done (the dialog was
    // cancelled, the space check or the write failed), which keeps the show
    // marked as changed.
    void saveFinished(bool written) { m_modified = !written; }
    // The user chose not to save the changes.
    void discardChanges() { m_modified = false; }
    // A show was opened from a file: it becomes the show's file, unchanged.
    void showOpened(const QString &file);
    // The arrange dialog closed: the show counts as changed, whether or not
    // a slide moved.
    void slidesArranged() { m_modified = true; }
    // The caption command is about to open the editor (the list has items):
    // the show counts as changed, whether or not the caption changes.
    void captionEditing() { m_modified = true; }

    // ---- Options ---------------------------------------------------------
    int delay() const { return m_delay; }
    bool advance() const { return m_advance; }
    bool loop() const { return m_loop; }
    bool autoSize() const { return m_autoSize; }
    bool musicEnabled() const { return m_musicEnabled; }

    // The delay set by code (Open): kept within 5 to 45, runs no handler.
    void setDelay(int seconds);
    // DelayChange: the user moved the track bar.
    void delayChange(int seconds);
    // chkAdvanceClick, chkLoopClick, chkAutoSizeClick, chkSEnableClick run
    // when the value changes.
    void setAdvance(bool on);
    void setLoop(bool on);
    void setAutoSize(bool on);
    void setMusicEnabled(bool on);

    static int clampDelay(int seconds);
    // ShowTimer's interval follows the delay at all times.
    int showTimerInterval() const { return m_delay * 1000; }
    // LbDelay's caption: ": 10 Sec".
    QString delayLabel() const;

    // ---- Operations ------------------------------------------------------
    // Brings the slides in line with the check marks of the current folder.
    // When more than MaxSlides result, showLimitMessage runs (the caller shows
    // "Maximum Slides allowed: 1500") and the slides beyond the first 1500 are
    // dropped; the result is then true and the caller lists the folder again.
    // The caller updates the status bar and the buttons afterwards.
    bool syncSelection(const QVector<CheckItem> &items, const QString &folder,
                       const std::function<void()> &showLimitMessage);
    // clb1ClickCheck: the user changed check marks (a box, a double-click,
    // Enter, Select All); the only way ticking reaches the slides.
    bool clickCheck(const QVector<CheckItem> &items, const QString &folder,
                    const std::function<void()> &showLimitMessage);

    // The check marks that ListImages gives a listing: an item is checked when
    // its name, without leading and trailing blanks, equals (ignoring case) the
    // file name of any slide. Rebuilds slideNames.
    QVector<bool> checkMarks(const QStringList &listing);

    void rebuildSlideNames();
    void buildPackList();
    // The enabled states of every command that depends on the show; the
    // main window sets its actions from these and from nothing else.
    ButtonStates buttonStates(int checkListItems) const;
    // The limit message text.
    static QString limitMessage();

    // New: empties the show and its file name; options and recent files stay.
    void clearShow();

    // The track dialog: a track appended to the show's music (AddTrack), or
    // all of them dropped, those of an opened show included (Clear
    // Selections). Both count as changes.
    void addTrack(const QString &path);
    void clearTracks();

signals:
    // UpdateStatusBar is due (DelayChange, chkLoopClick, chkAdvanceClick).
    void statusBarUpdate();
    // An option's value changed, by user or code: controls mirror it.
    void optionsChanged();
    // chkAdvanceClick: the delay controls are visible exactly while advance is on.
    void advanceChanged(bool on);
    // chkAutoSizeClick: the show window stretches its image while on.
    void autoSizeChanged(bool on);
    // chkSEnableClick: the show window's musicOn follows.
    void musicEnabledChanged(bool on);
    // The delay changed (by user or code): the timer and its label follow.
    void delayChanged(int seconds);

private:
    bool m_modified = false;
    int m_delay = DefaultDelay;
    bool m_advance = true;
    bool m_loop = true;
    bool m_autoSize = true;
    bool m_musicEnabled = true;
};

} // namespace lumetra
