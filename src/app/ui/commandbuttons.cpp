// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/commandbuttons.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace lumetra {

QToolButton *speedButton(QWidget *parent, const char *name, QAction *command, const QIcon &icon,
                         const QString &hint)
{
    // The icon and hint are set on the command itself, so the button shows them through
    // setDefaultAction and shares its enabled state and trigger; the menu entry hides the icon.
    command->setIcon(icon);
    command->setIconVisibleInMenu(false);
    command->setToolTip(hint);
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(command);
    b->setIconSize(QSize(22, 22));
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(34, 32);
    return b;
}

void follow(QPushButton *button, QAction *command)
{
    QObject::connect(button, &QPushButton::clicked, command, &QAction::trigger);
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
    // QAction::changed fires only on later edits, so the button copies the command's current
    // enabled state here once.
    button->setEnabled(command->isEnabled());
}

} // namespace lumetra
