// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/fullscreencontroller.h"

#include "platform/ui/centre.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace lumetra {

FullScreenController::FullScreenController(QWidget &window, int hideAfterMs, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(hideAfterMs);
    connect(m_hideTimer, &QTimer::timeout, this, [this] { showChrome(false); });
}

FullScreenController::~FullScreenController()
{
    if (m_floating)
        qApp->removeEventFilter(this);
}

bool FullScreenController::isFullScreen() const
{
    return m_window.isFullScreen();
}

void FullScreenController::setFullScreen(bool on, QScreen *target)
{
    QWidget &w = m_window;
    if (on == w.isFullScreen() && (!on || !target || target == w.screen()))
        return;
    if (on) {
        if (!w.isFullScreen()) {
            m_normalGeometry = w.geometry();
            // Back into full screen before the compositor returned the window.
            if (m_returnSize.isValid())
                m_normalGeometry.setSize(std::exchange(m_returnSize, QSize()));
        }
        QScreen *where = target ? target : w.screen();
        if (target && w.windowHandle() && target != w.windowHandle()->screen()) {
            if (w.isVisible() && w.screen() && !w.screen()->virtualSiblings().contains(target)) {
                // A screen of another X screen shares no desktop with this
                // one: the window is made anew there. It is hidden meanwhile,
                // so that the widget and its window agree that it shows (else
                // it stays unmapped, with the main window hidden).
                w.hide();
                w.windowHandle()->setScreen(target);
                w.setGeometry(target->geometry());
                w.show();
                w.raise();
                w.activateWindow();
            } else {
                w.windowHandle()->setScreen(target);
            }
        }
        // The screen's geometry first (an X server without a window manager
        // that handles the full-screen state would leave the window as it
        // was), then the state: setting a geometry clears it. Not where the
        // compositor sizes the full-screen window itself: it would keep the
        // screen's size as the window's size to return to.
        if (where && !windowSystemPlacesWindows())
            w.setGeometry(where->geometry());
        w.setWindowState(w.windowState() | Qt::WindowFullScreen);
    } else {
        w.setWindowState(w.windowState() & ~Qt::WindowFullScreen);
        if (m_normalGeometry.isValid() && !windowSystemPlacesWindows()) {
            w.setGeometry(m_normalGeometry);
        } else if (m_normalGeometry.isValid()) {
            // The compositor answers later, and Qt then gives the window the
            // size it remembers, less its title bar and borders: the window
            // takes its own size back when that answer comes (windowResized),
            // or when it shows again after being hidden first (takeReturnSize).
            m_returnSize = m_normalGeometry.size();
        }
    }
    emit fullScreenChanged(on);
}

void FullScreenController::setChromeFloats(bool on)
{
    if (on == m_floating)
        return;
    m_floating = on;
    if (on) {
        qApp->installEventFilter(this);
        showChrome(false);
    } else {
        qApp->removeEventFilter(this);
        m_hideTimer->stop();
        if (m_chrome)
            m_chrome->show();
        m_window.unsetCursor();
    }
}

void FullScreenController::showChrome(bool on)
{
    if (!m_window.isFullScreen() && !m_floating)
        return;
    if (on) {
        if (m_chrome) {
            m_chrome->setGeometry(0, 0, m_window.width(), m_chrome->sizeHint().height());
            m_chrome->show();
            m_chrome->raise();
        }
        emit chromeShown();
        m_window.unsetCursor();
        m_hideTimer->start();
    } else {
        if (m_chrome)
            m_chrome->hide();
        m_window.setCursor(Qt::BlankCursor);
    }
}

QSize FullScreenController::takeReturnSize()
{
    return std::exchange(m_returnSize, QSize());
}

void FullScreenController::windowResized()
{
    if (m_returnSize.isValid() && !m_window.isFullScreen()) {
        const QSize wanted = std::exchange(m_returnSize, QSize());
        if (m_window.size() != wanted)
            m_window.resize(wanted);
    }
    if (m_floating && m_chrome && m_chrome->isVisible())
        m_chrome->setGeometry(0, 0, m_window.width(), m_chrome->sizeHint().height());
}

bool FullScreenController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && m_floating) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == &m_window || m_window.isAncestorOf(w)))
            showChrome(true);
    }
    return false;
}

} // namespace lumetra
