// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace lumetra {

class HelpSystem;

// A widget's or menu item's help context number (0: none), kept as the
// object's "helpContext" property.
void setHelpContext(QObject *object, int helpContext);
int ownHelpContext(const QObject *object);
// The topic of F1 on `control`: its own number or, when it has none, that of
// the nearest parent up to its window that has one; 0 when none has.
int helpContextFor(const QWidget *control);

// F1 help for one window. F1 asks the help system for the topic of the focused
// control (helpContextFor), or of a highlighted item of a watched menu. In a
// window of the Popup kind the topic shows as a pop-up at the control's
// upper-left corner, and the title bar offers the help button: a click on a
// control after it shows that control's topic the same way. Elsewhere the
// topic opens in the help window. No number found: nothing happens.
class ContextHelp : public QObject {
    Q_OBJECT
public:
    enum class Style { Window, Popup };

    ContextHelp(QWidget *window, HelpSystem &help, Style style);

    // F1 on a highlighted item of this menu shows the item's own topic (a
    // pop-up goes to the upper-left corner of the window's client area).
    void watchMenu(QMenu *menu);

    // The request F1 makes for a control; false when no topic was found or
    // the help system refused it.
    bool helpFor(QWidget *control);
    bool helpForMenuItem(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool request(int helpContext, QPoint popupAt);

    QWidget *m_window;
    QList<QPointer<QMenu>> m_menus;
    HelpSystem &m_help;
    Style m_style;
};

} // namespace lumetra
