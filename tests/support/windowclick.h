// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click as the window system delivers it (header-only: needs the widgets).
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace lumetra::test {

// Clicks the middle of `control` through its window, the way a person's
// click arrives: a window that a modal dialog blocks never sees it (a click
// sent to the widget itself would get through).
inline void clickThroughWindow(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace lumetra::test
