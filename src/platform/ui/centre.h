#pragma once

class QWidget;

namespace lumetra {

// Places a window in the middle of the screen its owner is on (the primary
// screen when it has none): the show window and the dialogs open there.
void centreOnScreen(QWidget &window, const QWidget *owner);

} // namespace lumetra
