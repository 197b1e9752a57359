// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QRect>
#include <QSize>

class QScreen;
class QTimer;
class QWidget;

namespace lumetra {

// Takes a window to full screen and back. It remembers where the window was
// and gives it that place again; where the compositor sends the window back
// itself (Wayland), it keeps the size to return to until the compositor's
// answer comes (windowResized) or the window shows again (takeReturnSize).
// In full screen the window's chrome (a bar that floats over the top edge)
// and the pointer show while the pointer moves over the window and hide once
// it rests for `hideAfterMs`.
class FullScreenController : public QObject {
    Q_OBJECT
public:
    FullScreenController(QWidget &window, int hideAfterMs, QObject *parent = nullptr);
    ~FullScreenController() override;

    bool isFullScreen() const;
    // Full screen on `target` (or the window's own screen), or back.
    void setFullScreen(bool on, QScreen *target = nullptr);

    // The bar that floats in full screen; the window keeps it in its layout
    // otherwise. Shown over the top edge, full width, by showChrome(true).
    void setChrome(QWidget *bar) { m_chrome = bar; }
    // Shows the floating bar and the pointer (and hides them again once the
    // pointer rests), or hides both now.
    void showChrome(bool on);
    bool chromeFloats() const { return m_floating; }
    // The window floats its bar (full screen) or keeps it in its layout.
    void setChromeFloats(bool on);

    // The size the compositor should have given back, once: the window
    // starts its next showing at it.
    QSize takeReturnSize();
    // Call from the window's resizeEvent: a size the compositor gave on the
    // way back from full screen is replaced by the window's own.
    void windowResized();

signals:
    // The window went into full screen or out of it.
    void fullScreenChanged(bool on);
    // The floating bar was shown and raised (the window may raise what must
    // stay above it).
    void chromeShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QWidget *m_chrome = nullptr;
    QTimer *m_hideTimer = nullptr;
    QRect m_normalGeometry; // where the window was before full screen
    QSize m_returnSize;
    bool m_floating = false;
};

} // namespace lumetra
