// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showkeys.h"

#include <Qt>

namespace lumetra {

ShowKey showKeyFor(int key, QChar typed)
{
    switch (typed.unicode()) {
    case 27: return ShowKey::Escape;
    case 'P': case 'p': return ShowKey::PauseResume;
    case ' ': case 'N': case 'n': return ShowKey::Next;
    case 'B': case 'b': return ShowKey::Back;
    case '.': return ShowKey::Blank;
    default: break;
    }
    switch (key) {
    case Qt::Key_Escape: return ShowKey::Escape;
    case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_PageDown: case Qt::Key_MediaNext:
        return ShowKey::Next;
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_PageUp: case Qt::Key_MediaPrevious:
        return ShowKey::Back;
    case Qt::Key_Home: return ShowKey::First;
    case Qt::Key_End: return ShowKey::Last;
    // The one Play/Pause key of a keyboard or remote comes as Play
    // (XF86AudioPlay) on X11 and Wayland and as Play/Pause elsewhere: both
    // toggle, as the desktop's own media controls do with a player.
    case Qt::Key_MediaTogglePlayPause: case Qt::Key_MediaPlay: return ShowKey::PauseResume;
    case Qt::Key_MediaPause: return ShowKey::Pause;
    case Qt::Key_MediaStop: return ShowKey::Stop;
    default: return ShowKey::None;
    }
}

} // namespace lumetra
