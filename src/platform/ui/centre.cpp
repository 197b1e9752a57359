/*
 * Centres a window by its frame size on its owner's screen, and tells whether the platform is
 * Wayland, where such positions are ignored.
 */
#include "platform/ui/centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumetra {

void centreOnScreen(QWidget &window, const QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame size includes the decorations, so the whole window is centred.
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

bool windowSystemPlacesWindows()
{
    // "wayland", or "wayland-egl" when chosen by name.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace lumetra
