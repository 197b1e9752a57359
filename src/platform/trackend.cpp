// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trackend.h"

namespace lumetra {

TrackVerdict judgeTrack(const TrackLook &look)
{
    using State = TrackVerdict::State;
    TrackVerdict v;
    v.lastTickAtMs = look.lastTickAtMs;
    // Songs have no ticks: only the decoder's finish or the bound ends them, and lastTickAtMs
    // passes through unchanged.
    if (look.kind == TrackLook::Kind::Song) {
        if (look.songFinished || look.nowMs >= look.boundMs)
            v.state = State::Complete;
        return v;
    }
    if (look.playerDone && look.playerTotalTicks == 0 && look.fileLastTick > 0) {
        v.state = State::Failed; // the player could not read the file
        return v;
    }
    // The player's own count wins when it has one; playerTotalTicks 0 with fileLastTick 960 gives
    // last 960.
    const qint64 last = look.playerTotalTicks > 0 ? look.playerTotalTicks : look.fileLastTick;
    if (!v.lastTickAtMs && look.soundRendered && look.playerTick >= last)
        v.lastTickAtMs = look.nowMs;
    // Stamped at 5000 with ringOutMs 2000, the track completes at the look where nowMs reaches
    // 7000.
    if ((v.lastTickAtMs && look.nowMs - *v.lastTickAtMs >= look.ringOutMs) || look.nowMs >= look.boundMs)
        v.state = State::Complete;
    return v;
}

} // namespace lumetra
