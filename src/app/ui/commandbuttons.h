// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buttons that are views of a command (QAction): they run it, and they are
// enabled exactly while it is.
#include <QIcon>
#include <QString>

class QAction;
class QPushButton;
class QToolButton;
class QWidget;

namespace lumetra {

// A speed button: the command's icon, with the hint of the classic button.
QToolButton *speedButton(QWidget *parent, const char *name, QAction *command, const QIcon &icon,
                         const QString &hint);

// A push button (its own caption and glyph) that runs the command.
void follow(QPushButton *button, QAction *command);

} // namespace lumetra
