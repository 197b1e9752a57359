// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QChar>

namespace lumetra {

// What a key does in a running show. The show's own characters come first
// and keep their meaning (Escape, P/p, Space/N/n, B/b); the keys of presenter
// remotes, keyboards and media keys come beside them.
enum class ShowKey {
    None,
    Escape,      // end the show at once
    PauseResume, // P, p, and the Play/Pause media key (Play on most keyboards)
    Pause,       // media Pause: halt a running show
    Next,        // Space, N, n, Right, Down, Page Down, media Next
    Back,        // B, b, Left, Up, Page Up, media Previous
    First,       // Home
    Last,        // End
    Blank,       // ".": the screen to black and back
    Stop,        // media Stop: as Stop Show
};

// The show's key for a key press: `key` is the Qt key code, `typed` the
// character it typed (null when none).
ShowKey showKeyFor(int key, QChar typed);

} // namespace lumetra
