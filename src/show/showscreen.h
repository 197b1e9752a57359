// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRect>
#include <QString>

namespace lumetra {

// What tells one screen from another: the name the window system gives its
// output, the maker and model the screen reports, its serial number, and
// where it lies. Screens alike in all of that (the separate screens of one
// X server are all "screen" at 0,0; two monitors of one model without serial
// numbers) are told apart by their order.
struct ScreenIdentity {
    QString name;
    QString manufacturer;
    QString model;
    QString serialNumber;
    QRect geometry;
    // Among the present screens alike in all of the above, this one's place.
    int ordinal = 0;

    bool isEmpty() const { return name.isEmpty(); }
    bool operator==(const ScreenIdentity &) const = default;
};

// Numbers the screens that are alike (ordinal), in the order given.
void numberAlikeScreens(QList<ScreenIdentity> &screens);

// The menu entry of the screen numbered `number` (from 1), e.g.
// "Screen &2: HDMI-1, Dell U2415 at 1920,0 (1920 x 1080)".
QString screenEntryText(int number, const ScreenIdentity &screen);

// The screen among `present` (numbered) that the saved choice names, or -1
// when it is not there or cannot be told from another. A choice saved with a
// name alone (by an older copy) finds the one screen of that name.
int findScreen(const ScreenIdentity &saved, const QList<ScreenIdentity> &present);

} // namespace lumetra
