// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The show window and what it works with: the document, the main window's
// timer and caption switch, a stand-in main window and a scripted music
// device. Header-only: it needs the widgets.
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace lumetra::test {

struct ShowRig {
    ScriptedPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    FakeMidiDevice device;
    QAction showCaptions;
    QWidget mainWindow;
    TfmShow show{doc, prompter, timer, device, showCaptions};

    ShowRig()
    {
        showCaptions.setCheckable(true);
        showCaptions.setChecked(true);
        show.setMainWindow(&mainWindow);
        mainWindow.resize(300, 200);
        mainWindow.show();
        // Ticks come only when a test starts the timer on purpose.
        timer.setInterval(60 * 60 * 1000);
    }
    void add(const QString &path, const QString &caption = QStringLiteral(" "))
    {
        doc.slideFiles.append(path);
        doc.slideCaptions.append(caption);
    }
    // Waits for the slide asked for to be on screen.
    bool settled() { return QTest::qWaitFor([this] { return !show.isLoading(); }, 20000); }
};

} // namespace lumetra::test
