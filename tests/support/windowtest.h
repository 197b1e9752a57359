// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the window tests (header-only: the support library links only
// the core). They return what they did; the test checks it.
#include "app/startup.h"
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/imagebrowser.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace lumetra::test {

// The folders of one window test: the cache (XDG_CACHE_HOME, where working
// folders go), the pictures folder (the current folder, where the browser
// starts) and a program folder of its own (recent files), so that window
// tests run side by side without sharing anything.
class WindowFolders {
public:
    WindowFolders()
        : m_oldCwd(QDir::currentPath())
    {
        qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
        QDir::setCurrent(m_pics.path());
    }
    ~WindowFolders() { QDir::setCurrent(m_oldCwd); }
    WindowFolders(const WindowFolders &) = delete;
    WindowFolders &operator=(const WindowFolders &) = delete;

    QString cache() const { return m_cache.path(); }
    QString pics() const { return m_pics.path(); }
    QString program() const { return m_program.path(); }
    StartupOptions startup(StartupOptions::WindowState state = StartupOptions::WindowState::Normal) const
    {
        StartupOptions o;
        o.windowState = state;
        // A copy run from its own folder: the data and the user's files are
        // in the same place, as for a build tree or a portable copy.
        o.folders = {program(), program()};
        o.splashMilliseconds = 0;
        return o;
    }

private:
    QString m_oldCwd;
    QTemporaryDir m_cache;
    QTemporaryDir m_pics;
    QTemporaryDir m_program;
};

// Writes a small one-colour JPEG, creating its folder; false on failure.
[[nodiscard]] inline bool jpeg(const QString &path, int w = 64, int h = 48,
                               QColor colour = QColor(200, 120, 60))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, "JPEG");
}

[[nodiscard]] inline bool jpeg(const QString &path, QColor colour)
{
    return jpeg(path, 48, 32, colour);
}

// Qt::green would otherwise pass for a width.
[[nodiscard]] inline bool jpeg(const QString &path, Qt::GlobalColor colour)
{
    return jpeg(path, QColor(colour));
}

inline CheckListModel &items(const TfmMain &w)
{
    return *w.Splitter3->clb1Items;
}

// Ticks or unticks a row as the user does (through the view's model); false
// when there is no such row or the model refused.
[[nodiscard]] inline bool userToggle(TfmMain &w, int row)
{
    CheckListModel &m = items(w);
    if (row < 0 || row >= m.count())
        return false;
    const bool on = !m.isChecked(row);
    return m.setData(m.index(row), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

inline int row(const TfmMain &w, const QString &name)
{
    return int(items(w).names().indexOf(name));
}

[[nodiscard]] inline bool userToggle(TfmMain &w, const QString &name)
{
    return userToggle(w, row(w, name));
}

} // namespace lumetra::test
