// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showorder.h"

#include <QString>

namespace lumetra {

// What the show's timer (the main window's ShowTimer) must do after a command.
enum class TimerAction {
    Keep,    // leave it as it is
    Start,   // switch it on (its delay starts afresh)
    Stop,    // switch it off
    Restart, // off and on again: a running show waits a full delay from here
};

// How a command ended the show, if it did.
enum class ShowEnd {
    None,
    Finished, // a step passed the last slide of a non-looping show: remove the
              // picture, hide the show window, show the main window, close the music
    Escaped,  // Escape: show the main window, hide the show window, close the
              // music whatever its mode; the picture stays
    Closed,   // Stop Show or the close box (FormClose): close the music only
              // while it plays or is open, show the main window
};

// The outcome of one command: what the show window does next, in this order:
// show slide `slide` (ShowSlide with its caption, then UpdateShowStatus),
// apply `timer`, set `advance`, then carry out `end`.
struct ShowCommand {
    int slide = -1;                  // index into slideFiles to display, or -1
    int slideCount = 0;              // the count the status bar names
    TimerAction timer = TimerAction::Keep;
    ShowEnd end = ShowEnd::None;
    int advance = -1;                // chkAdvance to set: 1 checked, 0 unchecked, -1 untouched
    bool timerOn = false;            // ShowTimer's state once the command is done

    bool showsSlide() const { return slide >= 0; }
    // First status panel: "Playing" or "Paused".
    QString runText() const;
    // Second status panel: "Slide: 3 of 12".
    QString positionText() const;
};

// The stepping of a running show, without a timer or a window. It holds
// slideIndex (the index of the next slide to show, one past the displayed
// one) and the run state (show window up, timer on), and answers each event
// of the show window with the ShowCommand to carry out. The slide count and
// the loop option are passed to every step: they are read afresh each time.
//
// Two things differ on purpose from a literal reading of the step:
// - a step with no slides ends the show instead of reading a slide that is
//   not there;
// - a show that Next or Resume carried past its end stays ended: its timer is
//   switched off instead of being set back on to keep stepping a hidden window.
class ShowStepper {
public:
    enum class State { Closed, Running, Halted };

    explicit ShowStepper(quint32 seed = QRandomGenerator::global()->generate())
        : m_order(seed)
    {
    }

    // slideIndex counts positions in the show's order (one past the displayed
    // one); with shuffle off, position i is slide i.
    int slideIndex() const { return m_slideIndex; }
    State state() const { return m_state; }
    bool timerOn() const { return m_state == State::Running; }
    bool isShown() const { return m_state != State::Closed; }

    // Begin Show, after "No Images Selected!" and the music advisory were
    // dealt with: timer on when automatic advance is on, slideIndex 0, one step.
    ShowCommand begin(int slideCount, bool loop, bool advance);
    // ShowTimerTimer: a tick of the timer.
    ShowCommand tick(int slideCount, bool loop);
    // Next1Click (Space, N, n).
    ShowCommand next(int slideCount, bool loop);
    // Back1Click (B, b): the slide before the displayed one, wrapping from the
    // first to the last; never ends a show.
    ShowCommand back(int slideCount);
    // Pause1Click: timer off, automatic advance unchecked.
    ShowCommand pause(int slideCount);
    // Resume1Click: one step at once, then timer on, automatic advance checked.
    ShowCommand resume(int slideCount, bool loop);
    // Home and End: the first or last position of the pass; never ends a show.
    ShowCommand first(int slideCount);
    ShowCommand last(int slideCount);
    // Escape: ends at once and resets slideIndex.
    ShowCommand escape(int slideCount);
    // Stop Show or the close box: slideIndex stays.
    ShowCommand close(int slideCount);

    // Shuffle: each pass a new random order (from the next pass on when a
    // show runs).
    void setShuffle(bool on) { m_order.setShuffle(on); }
    bool shuffle() const { return m_order.shuffle(); }

    // The slide the next step would show (honouring loop), or -1 when that
    // step ends the show; and the slide Back would show, or -1.
    int upcoming(int slideCount, bool loop);
    int previous(int slideCount) const;

private:
    // The order follows the slide count when slides came or went.
    void matchOrder(int slideCount);
    ShowCommand goTo(int position, int slideCount);
    // ShowTimerTimer's step with the timer in its current state.
    ShowCommand step(int slideCount, bool loop);
    ShowCommand finish(ShowCommand c, ShowEnd how);

    int m_slideIndex = 0;
    State m_state = State::Closed;
    ShowOrder m_order;
};

} // namespace lumetra
