// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showplayer.h"

#include "document/showdocument.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QTimer>

namespace lumetra {

QString musicItemCaption(bool musicEnabled)
{
    // The caption names what a click does: while music is enabled it offers "&Music Off".
    return musicEnabled ? QCoreApplication::translate("ShowWindow", "&Music Off") : QCoreApplication::translate("ShowWindow", "&Music On");
}

QString captionItemCaption(bool captionsOn)
{
    return captionsOn ? QCoreApplication::translate("ShowWindow", "&Hide Caption") : QCoreApplication::translate("ShowWindow", "Show &Caption");
}

PopupState popupState(const ShowDocument &doc, bool captionsOn)
{
    PopupState s;
    // The item is enabled by the track list, but its caption follows the document's music option.
    // Pause and Resume are always each other's opposite, both from advance().
    s.musicEnabled = !doc.trackFiles.isEmpty();
    s.musicCaption = musicItemCaption(doc.musicEnabled());
    s.pauseEnabled = doc.advance();
    s.resumeEnabled = !doc.advance();
    s.captionCaption = captionItemCaption(captionsOn);
    return s;
}

ShowPlayer::ShowPlayer(ShowDocument &doc, Prompter &prompter, QTimer &showTimer,
                       MidiDevice &device, ShowView &view, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
    , m_prompter(prompter)
    , m_timer(showTimer)
    , m_view(view)
    , m_music(device, doc.trackFiles)
{
    // musicOn starts from the document and follows musicEnabledChanged, so changes made through
    // the document elsewhere reach the player.
    musicOn = doc.musicEnabled();
    connect(&m_timer, &QTimer::timeout, this, &ShowPlayer::tick);
    // The player parents this timer. It is single-shot and precise because it only runs out one
    // leftover delay.
    m_remainder = new QTimer(this);
    m_remainder->setSingleShot(true);
    m_remainder->setTimerType(Qt::PreciseTimer);
    connect(m_remainder, &QTimer::timeout, this, &ShowPlayer::remainderDone);
    // Device completion notices go straight to the music, which starts the next track.
    connect(&device, &MidiDevice::notify, this,
            [this](MidiDevice::Notice n) { m_music.notice(n); });
    connect(&doc, &ShowDocument::musicEnabledChanged, this, [this](bool on) { musicOn = on; });
}

bool ShowPlayer::timerOn() const
{
    // A held delay counts as on even though both timers are stopped while blanked.
    return m_timer.isActive() || m_remainder->isActive() || m_held >= 0;
}

int ShowPlayer::msToNextStep() const
{
    // The held value comes first, then the remainder, then the main timer; while the remainder
    // runs, the main timer is stopped.
    if (m_held >= 0)
        return m_held;
    if (m_remainder->isActive())
        return m_remainder->remainingTime();
    if (m_timer.isActive())
        return m_timer.remainingTime();
    return -1;
}

int ShowPlayer::upcomingSlide()
{
    return m_stepper.upcoming(m_doc.slideFiles.count(), m_doc.loop());
}

int ShowPlayer::previousSlide() const
{
    return m_stepper.previous(m_doc.slideFiles.count());
}

void ShowPlayer::applyTimer(TimerAction action)
{
    // Keep leaves both timers, any remainder and any held time untouched.
    if (action == TimerAction::Keep)
        return;
    // A command that sets the timer decides afresh: the rest of an
    // interrupted delay no longer counts.
    m_remainder->stop();
    if (m_blanked) {
        // Held while the screen is black: a timer switched on runs its full
        // delay once the show comes back.
        m_timer.stop();
        // While blanked, Stop clears the held time to -1. Start or Restart hold the full interval,
        // so after unblanking a whole delay runs.
        m_held = action == TimerAction::Stop ? -1 : m_timer.interval();
        return;
    }
    switch (action) {
    case TimerAction::Keep:
        break;
    case TimerAction::Start:
        m_timer.start();
        break;
    case TimerAction::Stop:
        m_timer.stop();
        break;
    case TimerAction::Restart:
        // Off and on again: the delay starts afresh from here.
        m_timer.stop();
        m_timer.start();
        break;
    }
}

// One command, in the order the show window carries it out: the timer (so the
// status bar names the run state the command leaves), the slide, the
// automatic-advance option, then the end of the show.
void ShowPlayer::carryOut(const ShowCommand &c)
{
    // The timer is applied before the slide, so the timerOn() passed to the view already reflects
    // the command's run state.
    applyTimer(c.timer);
    if (c.showsSlide()) {
        m_current = c.slide;
        m_view.showSlide(c.slide, timerOn());
    }
    // A negative value leaves the option alone; 1 turns advance on and any other value turns it
    // off.
    if (c.advance >= 0)
        m_doc.setAdvance(c.advance == 1);
    // Before the view hears of the end, timers, held time and the current slide are cleared and
    // the screen is unblanked. The music stops last.
    if (c.end != ShowEnd::None) {
        m_timer.stop();
        m_remainder->stop();
        m_held = -1;
        m_current = -1;
        if (m_blanked) {
            m_blanked = false;
            m_view.setBlanked(false);
        }
        m_view.endShow(c.end);
        m_music.stop(c.end);
    }
    emit changed();
}

bool ShowPlayer::begin()
{
    // With no slides, only the message shows and nothing else runs.
    if (m_doc.slideFiles.isEmpty()) {
        m_prompter.message(Prompter::Kind::Plain, QCoreApplication::translate("ShowWindow", "No Images Selected!"));
        return false;
    }
    // The advisory may be unset, and it is asked only when music is enabled but no track is
    // chosen.
    if (m_doc.musicEnabled() && m_doc.trackFiles.isEmpty() && queryMusicSelect)
        queryMusicSelect();
    // The advisory runs a nested loop; the slides may be gone by now.
    if (m_doc.slideFiles.isEmpty())
        return false;
    // The begin command's timer is applied before the window opens. The command is then carried
    // out with Keep so the timer is not applied twice.
    const ShowCommand c = m_stepper.begin(m_doc.slideFiles.count(), m_doc.loop(), m_doc.advance());
    applyTimer(c.timer);
    m_view.openShow();
    carryOut(ShowCommand{c.slide, c.slideCount, TimerAction::Keep, c.end, c.advance, c.timerOn});
    // Music starts only with tracks, musicOn, and a show still shown after the first slide. A
    // first-track error is reported while the music goes on.
    if (!m_doc.trackFiles.isEmpty() && musicOn && isShown()) {
        const QString error = m_music.start();
        if (!error.isEmpty())
            m_prompter.message(Prompter::Kind::Error, error);
    }
    return true;
}

void ShowPlayer::tick()
{
    // The slide count and loop option are read from the document at every tick.
    carryOut(m_stepper.tick(m_doc.slideFiles.count(), m_doc.loop()));
}

void ShowPlayer::pause()
{
    // Pause, resume, escape and close do nothing while no show is shown.
    if (!isShown())
        return;
    carryOut(m_stepper.pause(m_doc.slideFiles.count()));
    m_view.runStateChanged(false);
}

void ShowPlayer::resume()
{
    if (!isShown())
        return;
    const ShowCommand c = m_stepper.resume(m_doc.slideFiles.count(), m_doc.loop());
    carryOut(c);
    // When resume's command ended the show, the view has already had endShow, so no run state is
    // reported.
    if (c.end == ShowEnd::None)
        m_view.runStateChanged(true);
}

void ShowPlayer::next()
{
    carryOut(m_stepper.next(m_doc.slideFiles.count(), m_doc.loop()));
}

void ShowPlayer::back()
{
    carryOut(m_stepper.back(m_doc.slideFiles.count()));
}

void ShowPlayer::escape()
{
    if (!isShown())
        return;
    carryOut(m_stepper.escape(m_doc.slideFiles.count()));
}

void ShowPlayer::close()
{
    if (!isShown())
        return;
    carryOut(m_stepper.close(m_doc.slideFiles.count()));
}

void ShowPlayer::first()
{
    carryOut(m_stepper.first(m_doc.slideFiles.count()));
}

void ShowPlayer::last()
{
    carryOut(m_stepper.last(m_doc.slideFiles.count()));
}

void ShowPlayer::play()
{
    // play resumes only a shown, halted show, and halt pauses only while the stepper's timer runs.
    if (isShown() && !m_stepper.timerOn())
        resume();
}

void ShowPlayer::halt()
{
    if (m_stepper.timerOn())
        pause();
}

void ShowPlayer::playPause()
{
    // There is no isShown check here; pause and resume each make it.
    m_stepper.timerOn() ? pause() : resume();
}

void ShowPlayer::toggleBlank()
{
    if (!isShown())
        return;
    // Blanking keeps the time left, for example 1800 of 5000 ms. Unblanking runs only that
    // remainder, then remainderDone restarts the interval. A held -1 restarts nothing.
    m_blanked = !m_blanked;
    if (m_blanked) {
        // The time left of the slide on screen is kept, not the time it has shown.
        m_held = msToNextStep();
        m_timer.stop();
        m_remainder->stop();
    } else if (m_held >= 0) {
        m_remainder->start(m_held);
        m_held = -1;
    }
    m_view.setBlanked(m_blanked);
    emit changed();
}

void ShowPlayer::remainderDone()
{
    // As the timer's own tick would have come: the next delay starts now.
    m_timer.start();
    tick();
}

bool ShowPlayer::keyPress(int key, QChar typed)
{
    // Returns true for every key the show uses, even when its command does nothing, such as when
    // no show is shown.
    switch (showKeyFor(key, typed)) {
    case ShowKey::Escape: escape(); return true;
    case ShowKey::PauseResume: playPause(); return true;
    case ShowKey::Pause: halt(); return true;
    case ShowKey::Next: next(); return true;
    case ShowKey::Back: back(); return true;
    case ShowKey::First: first(); return true;
    case ShowKey::Last: last(); return true;
    case ShowKey::Blank: toggleBlank(); return true;
    case ShowKey::Stop: close(); return true;
    case ShowKey::None: return false;
    }
    return false;
}

void ShowPlayer::musicItemClick(bool itemSaysOff)
{
    // Both branches set the document option, so it counts as a change, as well as musicOn. Music
    // On replays from the start of the track at trackIndex.
    if (itemSaysOff) {
        m_doc.setMusicEnabled(false);
        musicOn = false;
        m_music.switchOff();
    } else {
        m_doc.setMusicEnabled(true);
        musicOn = true;
        m_music.switchOn();
    }
}

} // namespace lumetra
