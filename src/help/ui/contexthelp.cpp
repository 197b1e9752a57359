// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/ui/contexthelp.h"

#include "help/helpcontext.h"
#include "help/helpsystem.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace lumetra {

namespace {
// Stored as a dynamic Qt property under this name.
const char HelpContextProperty[] = "helpContext";
} // namespace

void setHelpContext(QObject *object, int helpContext)
{
    object->setProperty(HelpContextProperty, helpContext);
}

int ownHelpContext(const QObject *object)
{
    // A null object or an unset property gives 0, because an invalid QVariant converts to 0.
    return object ? object->property(HelpContextProperty).toInt() : 0;
}

int helpContextFor(const QWidget *control)
{
    QList<int> chain;
    // The walk stops at the first widget that is a window, so a dialog's controls never inherit
    // the main window's number.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        chain << ownHelpContext(w);
        if (w->isWindow())
            break;
    }
    return helpContextOf(chain);
}

// The window is the QObject parent, so this object is deleted with the window.
ContextHelp::ContextHelp(QWidget *window, HelpSystem &help, Style style)
    : QObject(window)
    , m_window(window)
    , m_help(help)
    , m_style(style)
{
    setObjectName(QStringLiteral("contextHelp"));
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // WindowShortcut: F1 fires only while this window is the active one.
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        // With no focused control, the window's own number is used.
        QWidget *focus = m_window->focusWidget();
        helpFor(focus ? focus : m_window);
    });
    if (style == Style::Popup) {
        window->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
        // After the help button, a click sends the clicked control a What's
        // This event; it is caught here before it reaches the control.
        qApp->installEventFilter(this);
    }
}

void ContextHelp::watchMenu(QMenu *menu)
{
    // QPointer entries become null when a menu is destroyed, so a stale menu never matches in
    // eventFilter.
    m_menus.append(menu);
    menu->installEventFilter(this);
}

bool ContextHelp::request(int helpContext, QPoint popupAt)
{
    // None never reaches the help system; the request simply fails.
    if (helpContext == HelpContext::None)
        return false;
    if (m_style == Style::Popup)
        return m_help.showContextPopup(helpContext, popupAt);
    return m_help.showContext(helpContext);
}

bool ContextHelp::helpFor(QWidget *control)
{
    if (!control)
        return false;
    // The window's own number shows at its client area's corner.
    return request(helpContextFor(control), control->mapToGlobal(QPoint(0, 0)));
}

bool ContextHelp::helpForMenuItem(QAction *item)
{
    if (!item)
        return false;
    // A menu item uses only its own number, with no walk through parents.
    return request(ownHelpContext(item), m_window->mapToGlobal(QPoint(0, 0)));
}

bool ContextHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only the menus watched here: an application-wide filter of a
        // pop-up window sees every menu's keys too.
        auto *menu = qobject_cast<QMenu *>(watched);
        // Returning true consumes F1, so the menu does not act on the key itself.
        if (menu && m_menus.contains(menu) && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            helpForMenuItem(menu->activeAction());
            return true;
        }
        break;
    }
    case QEvent::QueryWhatsThis:
    case QEvent::WhatsThis: {
        auto *control = qobject_cast<QWidget *>(watched);
        // In the Popup style this filter sees the whole application; events for controls of other
        // windows pass on untouched.
        if (!control || control->window() != m_window)
            break;
        const int n = helpContextFor(control);
        if (event->type() == QEvent::QueryWhatsThis) {
            // Accepting QueryWhatsThis only when a number exists decides whether the control takes
            // part in What's This. Returning true keeps the control's own handling out.
            event->setAccepted(n != HelpContext::None);
            return true;
        }
        if (n != HelpContext::None)
            m_help.showContextPopup(n, control->mapToGlobal(QPoint(0, 0)));
        // The WhatsThis event is consumed even with no number, so nothing else shows for the
        // click.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumetra
