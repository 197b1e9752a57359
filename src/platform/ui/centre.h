#pragma once

class QWidget;

namespace lumetra {

// Places a window in the middle of the screen its owner is on (the primary
// screen when it has none): the show window and the dialogs open there.
void centreOnScreen(QWidget &window, const QWidget *owner);

// Whether the window system places top-level windows itself, as Wayland
// compositors do: a position the program sets is ignored there, and a size
// the program gives a window in its normal state is kept as that window's
// normal size.
bool windowSystemPlacesWindows();

} // namespace lumetra
