// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showcaption.h"
#include "show/showplayer.h"
#include "show/showsettings.h"
#include "show/ui/captionbar.h"
#include "show/ui/slideloader.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QActionGroup;
class QScreen;
class QStatusBar;
class QTimer;

namespace lumetra {

class MidiDevice;
class Prompter;
class ScreenSaverInhibitor;
class ShowDocument;

class Crossfade;
class FullScreenController;
class ShowImage;
class ShowMenu;
class SlideStage;

// The show window (fmShow): modeless, it takes the main window's place while
// a show runs. It shows one slide at a time with its caption under it and the
// run state, position and file name in a status bar along the top. The
// stepping, the timer and the music are the ShowPlayer's; this window
// displays what it decides and turns keys and menu picks into its commands.
//
// Slides are decoded off the user-interface thread at the size they are
// shown, and the next and previous ones are read ahead, so neither a large
// photo nor a step ever blocks the keys or the pop-up menu. The slide on
// screen stays, with its caption and status, until the next one is ready to
// paint; then it changes at once or crossfades, as the user's settings say.
class TfmShow : public QWidget, private ShowView {
    Q_OBJECT
public:
    // showTimer is the main window's ShowTimer; showCaptions is its menu item
    // "&Show Slide Captions", whose check mark the Hide/Show Caption command
    // shares.
    TfmShow(ShowDocument &doc, Prompter &prompter, QTimer &showTimer, MidiDevice &device,
            QAction &showCaptions, QWidget *parent = nullptr);
    ~TfmShow() override;

private:
    std::unique_ptr<Prompter> m_ownPrompter; // this window's boxes, before the player that uses them
    std::unique_ptr<ShowPlayer> m_player; // before musicOn, which refers into it

public:
    // Music is enabled for shows: the player's flag, which follows "&Enable
    // Music Tracks" and the Music Off/On command.
    bool &musicOn;

    // The window the show takes the place of; it hides while a show runs.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    // Begin Show's advisory (when music is enabled and no track is chosen);
    // the owner fills it in.
    void setQueryMusicSelect(std::function<void()> query);

    ShowPlayer &player() { return *m_player; }
    SlideLoader &loader();
    SlideStage &stage() { return *m_stage; }
    FullScreenController &fullScreen() { return *m_fullScreen; }
    ScreenSaverInhibitor &screenSaver() { return *m_screenSaver; }

    // jpgImage draws its picture stretched ("Fit Image to &Window").
    bool stretch() const;
    void setStretch(bool on);

    // ---- Commands -------------------------------------------------------------
    // btBeginClick's steps (the main window's "&Begin Show" and "&Begin Slide Show").
    bool btBeginClick();
    void Pause1Click();
    void Resume1Click();
    void Back1Click();
    void Next1Click();
    void HideCaption1Click();
    void MusicOn1Click();
    void StopShow1Click();
    void popSlideMenuPopup();
    // F11 or a double click on the image: full screen on the window's screen.
    void toggleFullScreen();
    // "Show on Screen": the show goes full screen on `screen`, which the
    // next show uses again while it is present.
    void showOnScreen(QScreen *screen);

    // The user's settings for shows (shuffle, transition, motion, screen): read at
    // construction, written when the user changes them from the menu.
    const ShowSettings &settings() const { return m_settings; }
    void setSettings(const ShowSettings &settings);
    // Keeps them in the user's settings (saying so when they cannot be).
    void saveSettings();

    // The screen is blanked to black (".").
    bool isBlanked() const;
    Crossfade &crossfade();

    // The slide on screen (-1 before the first) and whether its decode is
    // still under way.
    int displayedSlide() const;
    bool isLoading() const;

    // ---- Controls ---------------------------------------------------------------
    QStatusBar *sbShowStatus = nullptr;
    QLabel *sbPanel[3] = {nullptr, nullptr, nullptr};
    QScrollArea *ImageScroll = nullptr;
    ShowImage *jpgImage = nullptr;
    QLabel *pnNoPicFound = nullptr;
    CaptionBar *pnCaption = nullptr;
    QMenu *popSlideMenu = nullptr;
    QAction *Pause1 = nullptr;
    QAction *Resume1 = nullptr;
    QAction *Back1 = nullptr;
    QAction *Next1 = nullptr;
    QAction *HideCaption1 = nullptr;
    QAction *MusicOn1 = nullptr;
    QAction *StopShow1 = nullptr;
    // Beyond the show's own commands, after a separator: the user's settings.
    QAction *Shuffle1 = nullptr;
    QMenu *Transition1 = nullptr;
    QMenu *Motion1 = nullptr;
    QMenu *ShowOnScreen1 = nullptr;

signals:
    // A slide's decode ended and it is on screen (ok) or reported unreadable.
    void slideShown(int index, bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ShowView
    void openShow() override;
    void showSlide(int index, bool playing) override;
    void runStateChanged(bool playing) override;
    void endShow(ShowEnd how) override;
    void setBlanked(bool on) override;

    void buildControls();
    void buildMenu();
    void UpdateShowStatus(int index, bool playing);
    // The stage presented slide `index`.
    void slidePresented(int index, bool ok);
    void setFullScreen(bool on, QScreen *target = nullptr);
    // Full screen shows only the picture (and the caption bar): the status
    // bar floats over the top edge.
    void setFullScreenLook(bool on);
    void popupAt(QWidget *widget, const QPoint &pos);

    ShowDocument &m_doc;
    QAction &m_showCaptions;
    QWidget *m_mainWindow = nullptr;
    ScreenSaverInhibitor *m_screenSaver = nullptr;
    SlideStage *m_stage = nullptr;
    ShowMenu *m_menu = nullptr;
    FullScreenController *m_fullScreen = nullptr;
    QTimer *m_refitTimer = nullptr;
    QWidget *m_blank = nullptr;
    ShowSettings m_settings;
    bool m_placed = false; // centred on its screen once
};

} // namespace lumetra
