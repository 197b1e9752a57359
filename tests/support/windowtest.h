#pragma once
// Helpers of the window tests (header-only: the support library links only
// the core).
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

namespace lumetra::test {

// Writes a small one-colour JPEG, creating its folder.
inline void jpeg(const QString &path, int w = 64, int h = 48, QColor colour = QColor(200, 120, 60))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "JPEG"));
}

inline void jpeg(const QString &path, QColor colour)
{
    jpeg(path, 48, 32, colour);
}

// Qt::green would otherwise pass for a width.
inline void jpeg(const QString &path, Qt::GlobalColor colour)
{
    jpeg(path, QColor(colour));
}

// Ticks or unticks a row as the user does (through the view's model).
inline void userToggle(TfmMain &w, int row)
{
    QVERIFY(row >= 0 && row < w.clb1Items->count());
    const bool on = !w.clb1Items->isChecked(row);
    QVERIFY(w.clb1Items->setData(w.clb1Items->index(row), on ? Qt::Checked : Qt::Unchecked,
                                 Qt::CheckStateRole));
}

inline int row(const TfmMain &w, const QString &name)
{
    return int(w.clb1Items->names().indexOf(name));
}

inline void userToggle(TfmMain &w, const QString &name)
{
    userToggle(w, row(w, name));
}

} // namespace lumetra::test
