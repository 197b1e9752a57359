// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showkeys.h"
#include "show/showmusic.h"
#include "show/showstepper.h"

#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace lumetra {

class MidiDevice;
class Prompter;
class ShowDocument;

// What the show window does for the player. The player decides; the window
// displays.
class ShowView {
public:
    virtual ~ShowView() = default;
    // Begin Show: the show window comes up (its caption recomputed), then the
    // main window hides.
    virtual void openShow() = 0;
    // ShowSlide for slide `index` (its path and caption), then
    // UpdateShowStatus; `playing` is the run state the first panel names.
    virtual void showSlide(int index, bool playing) = 0;
    // Pause or Resume changed the run state: the first panel and the
    // Pause/Resume items follow.
    virtual void runStateChanged(bool playing) = 0;
    // The show ended. Finished: the picture goes, the show window hides and
    // the main window shows. Escaped: the main window shows and the show
    // window hides; the picture stays. Closed: the window is closing (Stop
    // Show or its close box); the main window shows.
    virtual void endShow(ShowEnd how) = 0;
    // "." blanked the screen to black, or brought the show back.
    virtual void setBlanked(bool on) = 0;
};

// The pop-up menu's captions and enabled states, renewed at each opening.
struct PopupState {
    bool musicEnabled = false;  // MusicOn1: only with tracks
    QString musicCaption;       // "&Music Off" while music is enabled, else "&Music On"
    bool pauseEnabled = false;  // Pause1 exactly while automatic advance is on
    bool resumeEnabled = false; // Resume1 exactly while it is off
    QString captionCaption;     // "&Hide Caption" while captions show, else "Show &Caption"
    bool operator==(const PopupState &) const = default;
};

PopupState popupState(const ShowDocument &doc, bool captionsOn);
QString musicItemCaption(bool musicEnabled);
QString captionItemCaption(bool captionsOn);

// A running show: Begin Show, the stepping on the main window's ShowTimer and
// on the user's commands, and the show music. It reads the document afresh at
// every step (slides, loop, advance), sets the options Pause, Resume and the
// music switch change (through the document, so they count as changes), runs
// the timer, and tells its view what to display.
class ShowPlayer : public QObject {
    Q_OBJECT
public:
    ShowPlayer(ShowDocument &doc, Prompter &prompter, QTimer &showTimer, MidiDevice &device,
               ShowView &view, QObject *parent = nullptr);

    // Begin Show's advisory when music is enabled and no track is chosen; the
    // owner fills it in. Its outcome is not read: tracks chosen there count.
    std::function<void()> queryMusicSelect;

    // Music is enabled for shows; follows "&Enable Music Tracks".
    bool musicOn = true;

    int slideIndex() const { return m_stepper.slideIndex(); }
    int trackIndex() const { return m_music.trackIndex(); }
    bool isShown() const { return m_stepper.isShown(); }
    // The show advances by itself: the timer runs, or is held while the
    // screen is blanked.
    bool timerOn() const;
    // Milliseconds until the timer's next step: counting down, or frozen
    // while the screen is blanked; -1 when the show does not advance by itself.
    int msToNextStep() const;
    // The slide on screen (the last one a command showed), or -1.
    int currentSlide() const { return m_current; }
    // The slide the next tick or Next would show (honouring loop), or -1 when
    // that step ends the show; the slide Back would show, or -1.
    int upcomingSlide();
    int previousSlide() const;
    // The screen is blanked to black ("."). A blanked screen holds the show:
    // the timer stops where it was and goes on from there when the show comes
    // back (the music plays on).
    bool isBlanked() const { return m_blanked; }
    // Shuffle: each pass through the show a new random order.
    void setShuffle(bool on) { m_stepper.setShuffle(on); }
    bool shuffle() const { return m_stepper.shuffle(); }

    // btBeginClick: "No Images Selected!" and false when there is nothing to
    // show; otherwise the advisory, the timer, the window, the first slide and
    // the music, in that order.
    bool begin();
    void tick();        // ShowTimerTimer
    void pause();       // Pause1Click
    void resume();      // Resume1Click
    void next();        // Next1Click
    void back();        // Back1Click
    void escape();      // Escape
    void close();       // FormClose: Stop Show or the close box
    void first();       // Home
    void last();        // End
    void play();        // resume a halted show; a running one goes on
    void halt();        // pause a running show; a halted one stays
    void playPause();   // P, media Play/Pause: pause a running show, resume a halted one
    void toggleBlank(); // "."
    // The keys of a running show (showKeyFor): the show's own characters,
    // presenter keys and media keys. Returns false for a key the show does
    // not use.
    bool keyPress(int key, QChar typed);
    // MusicOn1Click; `itemSaysOff` is the item's caption "&Music Off".
    void musicItemClick(bool itemSaysOff);

signals:
    // After every command that changed what shows or the run state.
    void changed();

private:
    void carryOut(const ShowCommand &c);
    void applyTimer(TimerAction action);
    // The rest of the delay that was left when the screen was blanked has run out.
    void remainderDone();

    ShowDocument &m_doc;
    Prompter &m_prompter;
    QTimer &m_timer;
    ShowView &m_view;
    ShowStepper m_stepper;
    ShowMusic m_music;
    int m_current = -1;
    bool m_blanked = false;
    // While blanked: the milliseconds the timer had left, or -1 when it was off.
    int m_held = -1;
    // After the screen came back: runs out the delay the blank interrupted,
    // then the timer goes on at its own interval.
    QTimer *m_remainder = nullptr;
};

} // namespace lumetra
