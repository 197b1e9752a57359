// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Image files for window tests (header-only: the support library links only
// the core). Each helper returns whether it worked, for the test to check.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

namespace lumetra::test {

// A one-colour JPEG of w x h pixels, its folder created.
inline bool writeJpeg(const QString &path, int w, int h, QColor colour = QColor(200, 120, 60))
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, "JPEG", 90);
}

// A JPEG whose left half is one colour and right half another: tells a
// picture from its mirror or a sideways copy.
inline bool writeTwoToneJpeg(const QString &path, int w, int h, QColor left, QColor right)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(left);
    QPainter p(&img);
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    p.end();
    return img.save(path, "JPEG", 95);
}

// Colours compared loosely: JPEG moves them a little.
inline bool near(QColor a, QColor b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Rewrites the frame header (SOF0) of a baseline JPEG to claim another size;
// the data stays that of the small picture.
inline bool claimJpegSize(const QString &path, int w, int h)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = f.readAll();
    const qsizetype sof = data.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return false;
    // FF C0, length (2), precision (1), height (2), width (2)
    data[sof + 5] = char(h >> 8);
    data[sof + 6] = char(h & 0xff);
    data[sof + 7] = char(w >> 8);
    data[sof + 8] = char(w & 0xff);
    f.seek(0);
    return f.write(data) == data.size();
}

} // namespace lumetra::test
