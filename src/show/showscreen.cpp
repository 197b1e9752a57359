// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showscreen.h"

#include <QCoreApplication>

namespace lumetra {

namespace {

// The same screen as far as the screen itself tells; fields the saved choice
// lacks are not asked for.
bool sameDevice(const ScreenIdentity &saved, const ScreenIdentity &s)
{
    const auto same = [](const QString &want, const QString &have) { return want.isEmpty() || want == have; };
    return saved.name == s.name && same(saved.manufacturer, s.manufacturer) && same(saved.model, s.model)
        && same(saved.serialNumber, s.serialNumber);
}

bool alike(const ScreenIdentity &a, const ScreenIdentity &b)
{
    return a.name == b.name && a.manufacturer == b.manufacturer && a.model == b.model
        && a.serialNumber == b.serialNumber && a.geometry == b.geometry;
}

// "Dell U2415" from the maker and the model, which often repeats the maker.
QString makeAndModel(const ScreenIdentity &s)
{
    const QString maker = s.manufacturer.trimmed();
    const QString model = s.model.trimmed();
    if (maker.isEmpty() || model.startsWith(maker, Qt::CaseInsensitive))
        return model;
    if (model.isEmpty())
        return maker;
    return maker + QLatin1Char(' ') + model;
}

} // namespace

void numberAlikeScreens(QList<ScreenIdentity> &screens)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        int before = 0;
        for (qsizetype j = 0; j < i; ++j)
            before += alike(screens.at(j), screens.at(i)) ? 1 : 0;
        screens[i].ordinal = before;
    }
}

QString screenEntryText(int number, const ScreenIdentity &screen)
{
    QString what = screen.name;
    if (const QString device = makeAndModel(screen); !device.isEmpty() && device != what)
        what += QStringLiteral(", ") + device;
    what.replace(QLatin1Char('&'), QStringLiteral("&&")); // a name is no accelerator
    const QRect g = screen.geometry;
    return QCoreApplication::translate("ShowWindow", "Screen &%1: %2 at %3,%4 (%5 x %6)")
        .arg(QString::number(number), what, QString::number(g.x()), QString::number(g.y()),
             QString::number(g.width()), QString::number(g.height()));
}

int findScreen(const ScreenIdentity &saved, const QList<ScreenIdentity> &present)
{
    if (saved.isEmpty())
        return -1;
    for (qsizetype i = 0; i < present.size(); ++i)
        if (present.at(i) == saved)
            return int(i);
    QList<int> device;
    for (qsizetype i = 0; i < present.size(); ++i)
        if (sameDevice(saved, present.at(i)))
            device << int(i);
    if (device.size() == 1)
        return device.first();
    // Several alike: the one in the same place, when only one is there; the
    // choice is not guessed among the rest.
    QList<int> placed;
    for (int i : device)
        if (present.at(i).geometry == saved.geometry)
            placed << i;
    return placed.size() == 1 ? placed.first() : -1;
}

} // namespace lumetra
