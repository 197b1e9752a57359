// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/startup.h"
#include "document/showdocument.h"
#include "showfile/filecommands.h"
#include "showfile/workfolder.h"

#include <memory>

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace lumetra {

class ImageBrowser;
class MainWindowFileHost;
class OptionsPanel;
class PreviewPanel;
class Prompter;
class RecentFilesMenu;
class StatusPanels;

// The main window (fmMain): it owns the slide-show document and the working
// folder for the whole run, and composes the preview pane, the options panel
// and the image browser, each of which owns its handlers. Every command is one
// QAction; the speed buttons and the Begin and Select Audio buttons are views
// of those actions, and updateActions() sets their enabled states from the
// document's buttonStates alone. Commands that open other windows are
// connected by the window owner (app/ui/appwindows.h), not here.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(Prompter &prompter, const StartupOptions &startup = {},
                     QWidget *parent = nullptr);
    ~TfmMain() override; // FormDestroy
    // The boxes and dialogs of this window and its commands.
    Prompter &prompter() const { return m_prompter; }

    // ---- The document -------------------------------------------------------
    ShowDocument *doc = nullptr;

    // ---- Start-up and shutdown -----------------------------------------------
    void ApplyStartupWindowState();
    void FormShow();
    // Asks "Quit Lumetra?"; false refuses the close.
    bool FormCloseQuery();
    // Offers to save a modified show; false keeps the window open because a
    // save the user asked for did not happen.
    bool FormClose();
    // The application-wide handler: an error box with the exception's message.
    void AppException(const QString &message);

    // ---- Status and commands -------------------------------------------------
    void UpdateStatusBar();
    // The enabled states of the commands, from the document's buttonStates.
    void updateActions();
    void EnablePreview1Click();

    // ---- Shows on disk -------------------------------------------------------
    // Opens a show (the command line, the Recent Files menu, a drop); an empty
    // path asks for one.
    void LoadShow(const QString &path);
    // Saves the show under its name, asking for one when it has none.
    ShowFileCommands::SaveResult SaveShow();
    // The recent-files list: read from the program folder at start-up, grown
    // at the top by every save and open; the menu follows.
    void UpdateRecentFiles(const QString &path, bool load);
    void FilesDropped(const QStringList &paths);
    void RecentFileClick(const QString &path);
    ShowFileCommands &fileCommands() { return *m_fileCommands; }
    // A show is being read or written.
    bool busy() const;

    // ---- Panels and controls ---------------------------------------------------
    QFrame *pnControl = nullptr;
    QLabel *lbSlideNo = nullptr;
    PreviewPanel *pnPreview = nullptr;
    OptionsPanel *pnOptions = nullptr;
    QFrame *Bevel2 = nullptr;
    QToolButton *btView = nullptr;
    QToolButton *btCaption = nullptr;
    QToolButton *btArrange = nullptr;
    QToolButton *btOpen = nullptr;
    QToolButton *btSave = nullptr;
    QPushButton *btBegin = nullptr;
    ImageBrowser *Splitter3 = nullptr;
    StatusPanels *sbMain = nullptr;
    // Steps the show; its interval follows the delay. The show window runs it.
    QTimer *ShowTimer = nullptr;

    // ---- Menus and commands ----------------------------------------------------
    QMenu *File1 = nullptr;
    QAction *BeginSlideShow1 = nullptr;
    QAction *NewSlideShow1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *SaveSildeShow1 = nullptr;
    QAction *SaveAs1 = nullptr;
    // "Export &Video..." (Ctrl+E): the window owner connects it to the export.
    QAction *ExportVideo1 = nullptr;
    QAction *Exit1 = nullptr;
    RecentFilesMenu *miRecent = nullptr;
    QMenu *Options1 = nullptr;
    QAction *ArrangeSlides1 = nullptr;
    QAction *EditSlideCaption1 = nullptr;
    QAction *ImportMusicFilemid1 = nullptr;
    QAction *ViewImage1 = nullptr;
    QAction *EnablePreview1 = nullptr;
    QAction *ShowCaptions1 = nullptr;
    // "Fit Slides to &Music": the delay that makes the show last as long as
    // its music (the window owner connects it).
    QAction *FitSlidesToMusic1 = nullptr;
    QAction *EvenLoudness1 = nullptr; // checked: every track plays at one loudness
    // "Select Audio &Tracks" (btSelectAudio on the options panel).
    QAction *SelectAudio1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *QuickStartGuide1 = nullptr;
    QAction *About1 = nullptr;

    // The command line's request, as the program entry read it.
    const StartupOptions startup;

signals:
    // ShowCredits: the splash box at the first showing (splash true); the
    // handler returns when the box has closed.
    void creditsRequested(bool splash);
    // The show window's caption follows the show's name.
    void showCaptionChanged(const QString &caption);
    // The close was allowed (the questions answered, any save done): the
    // program ends, and the windows that are not the main window's own
    // (the help window) go with it.
    void closing();
    // The window became the active one again (brought to the front, or back
    // from another program): music may be wanted soon.
    void broughtToFront();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class MainWindowFileHost;
    void buildControls();
    void buildMenus();
    void FormCreate();
    void wireCommands();
    void recentFilesChanged();

    std::unique_ptr<Prompter> m_ownPrompter; // this window's boxes and dialogs
    Prompter &m_prompter;
    std::unique_ptr<WorkFolder> m_workFolder;
    std::unique_ptr<MainWindowFileHost> m_fileHost;
    std::unique_ptr<ShowFileCommands> m_fileCommands;
};

} // namespace lumetra
