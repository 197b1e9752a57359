// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showstepper.h"

#include <QCoreApplication>

#include <algorithm>

namespace lumetra {

QString ShowCommand::runText() const
{
    return timerOn ? QCoreApplication::translate("ShowWindow", "Playing") : QCoreApplication::translate("ShowWindow", "Paused");
}

QString ShowCommand::positionText() const
{
    // slide is a zero-based index into the slide list, shown counting from 1.
    return QCoreApplication::translate("ShowWindow", "Slide: %1 of %2").arg(slide + 1).arg(slideCount);
}

// Finished and Escaped reset slideIndex to 0, so the next begin or step starts at the first
// position; Closed keeps it.
ShowCommand ShowStepper::finish(ShowCommand c, ShowEnd how)
{
    c.end = how;
    c.timer = TimerAction::Stop;
    c.timerOn = false;
    m_state = State::Closed;
    if (how != ShowEnd::Closed)
        m_slideIndex = 0;
    return c;
}

ShowCommand ShowStepper::step(int slideCount, bool loop)
{
    ShowCommand c;
    c.slideCount = slideCount;
    // Recorded before any ending; finish overwrites it with false.
    c.timerOn = timerOn();
    // An empty show has nothing to read: it ends whatever the loop option.
    if (slideCount <= 0)
        return finish(c, ShowEnd::Finished);
    matchOrder(slideCount);
    // Past the last position: a looping show starts a new pass at position 0, any other ends here.
    if (m_slideIndex >= slideCount) {
        if (!loop)
            return finish(c, ShowEnd::Finished);
        m_slideIndex = 0;
        m_order.nextPass();
    }
    // A negative index, as goTo may leave, is read as position 0.
    m_slideIndex = std::max(m_slideIndex, 0);
    c.slide = m_order.slideAt(m_slideIndex);
    ++m_slideIndex;
    return c;
}

void ShowStepper::matchOrder(int slideCount)
{
    // Rebuilds the order for the new count, keeping the shuffle choice.
    if (m_order.count() != slideCount)
        m_order.reset(slideCount, m_order.shuffle());
}

ShowCommand ShowStepper::begin(int slideCount, bool loop, bool advance)
{
    ShowCommand c;
    c.slideCount = slideCount;
    if (slideCount <= 0)
        return c; // "No Images Selected!" is the caller's; nothing starts
    m_state = advance ? State::Running : State::Halted;
    m_slideIndex = 0;
    // Starts a fresh order, so a rerun show does not carry on the previous run's pass.
    m_order.reset(slideCount, m_order.shuffle());
    c = step(slideCount, loop);
    // A step that ended the show already stopped the timer in finish; that stop must stay.
    if (c.end == ShowEnd::None)
        c.timer = advance ? TimerAction::Start : TimerAction::Stop;
    return c;
}

ShowCommand ShowStepper::tick(int slideCount, bool loop)
{
    if (m_state != State::Running) {
        // A tick with no running show: the timer should not be on at all.
        ShowCommand c;
        c.slideCount = slideCount;
        c.timer = TimerAction::Stop;
        return c;
    }
    return step(slideCount, loop);
}

ShowCommand ShowStepper::next(int slideCount, bool loop)
{
    // Aggregate order: slide -1 (nothing shown), then the count.
    if (!isShown())
        return ShowCommand{-1, slideCount};
    // Read before the step, because a step that ends the show sets the state to Closed.
    const bool wasOn = timerOn();
    ShowCommand c = step(slideCount, loop);
    if (c.end == ShowEnd::None && wasOn)
        c.timer = TimerAction::Restart;
    return c;
}

ShowCommand ShowStepper::back(int slideCount)
{
    if (!isShown() || slideCount <= 0)
        return goTo(0, slideCount); // nothing to show
    // slideIndex points one past the displayed slide: two steps back land on
    // the slide before it, wrapping from the first slide to the last (and to
    // the pass shown before, when shuffled).
    matchOrder(slideCount);
    // With 5 slides and slideIndex 1 (first slide shown): 1 → 0 → -1, which wraps to 4 and steps
    // the order back a pass; with slideIndex 3 the result is position 1. The min keeps an index
    // left past the end, such as 5, landing on position 3.
    int position = std::min(m_slideIndex, slideCount);
    for (int i = 0; i < 2; ++i) {
        --position;
        if (position < 0) {
            position = slideCount - 1;
            m_order.previousPass();
        }
    }
    return goTo(position, slideCount);
}

ShowCommand ShowStepper::pause(int slideCount)
{
    ShowCommand c;
    c.slideCount = slideCount;
    if (!isShown())
        return c;
    m_state = State::Halted;
    c.timer = TimerAction::Stop;
    // Unticks automatic advance as well as stopping the timer.
    c.advance = 0;
    c.timerOn = false;
    return c;
}

ShowCommand ShowStepper::resume(int slideCount, bool loop)
{
    if (!isShown())
        return ShowCommand{-1, slideCount};
    ShowCommand c = step(slideCount, loop);
    // Ticks automatic advance even when this step ended the show.
    c.advance = 1;
    if (c.end == ShowEnd::None) {
        m_state = State::Running;
        c.timer = TimerAction::Start;
        c.timerOn = true;
    }
    return c;
}

ShowCommand ShowStepper::goTo(int position, int slideCount)
{
    ShowCommand c;
    c.slideCount = slideCount;
    c.timerOn = timerOn();
    if (!isShown() || slideCount <= 0)
        return c;
    matchOrder(slideCount);
    // Not checked against the count here; back, first and last pass only 0 to slideCount - 1.
    m_slideIndex = position;
    c.slide = m_order.slideAt(m_slideIndex);
    ++m_slideIndex;
    if (timerOn())
        c.timer = TimerAction::Restart;
    return c;
}

ShowCommand ShowStepper::first(int slideCount)
{
    return goTo(0, slideCount);
}

ShowCommand ShowStepper::last(int slideCount)
{
    return goTo(slideCount - 1, slideCount);
}

int ShowStepper::upcoming(int slideCount, bool loop)
{
    if (!isShown() || slideCount <= 0)
        return -1;
    matchOrder(slideCount);
    // Answers what step would do without stepping; matchOrder may still rebuild the order.
    if (m_slideIndex >= slideCount)
        return loop ? m_order.firstOfNextPass() : -1;
    return m_order.slideAt(std::max(m_slideIndex, 0));
}

int ShowStepper::previous(int slideCount) const
{
    // Being const it cannot rebuild the order, so a stale order answers -1 instead.
    if (!isShown() || slideCount <= 0 || m_order.count() != slideCount)
        return -1;
    int position = std::min(m_slideIndex, slideCount);
    bool wrapped = false;
    for (int i = 0; i < 2; ++i) {
        --position;
        if (position < 0) {
            position = slideCount - 1;
            wrapped = true;
        }
    }
    // A wrap reads the position from the previous pass, matching what back would show after
    // previousPass.
    return wrapped ? m_order.slideOfPreviousPass(position) : m_order.slideAt(position);
}

ShowCommand ShowStepper::escape(int slideCount)
{
    ShowCommand c;
    c.slideCount = slideCount;
    return finish(c, ShowEnd::Escaped);
}

ShowCommand ShowStepper::close(int slideCount)
{
    ShowCommand c;
    c.slideCount = slideCount;
    return finish(c, ShowEnd::Closed);
}

} // namespace lumetra
