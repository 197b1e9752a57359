// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/prompter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace lumetra {

// The real message boxes and file dialogs. Each belongs to the prompter's
// window (forWindow) and is modal to it alone, so that other windows (the
// help window) stay usable; while that window is hidden or minimised, or
// for the program's own prompter, a box has no window and is modal to the
// whole program, so that it is seen.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget *window = nullptr) : m_window(window) {}
    std::unique_ptr<Prompter> forWindow(QObject *window) override;
    // The window the next box or dialog will belong to (none: nullptr).
    QWidget *parentWindow() const;
    // For tests: runs each box and dialog instead of exec(), given the
    // dialog made (its parent and modality set); returns what exec() would.
    static void setRunForTests(std::function<int(QDialog &)> run);

    Answer message(Kind kind, const QString &text, Buttons buttons) override;
    Answer detailedMessage(Kind kind, const QString &text, const QString &details,
                           Buttons buttons) override;
    QString openFile(const FileDialog &dialog) override;
    QString saveFile(const FileDialog &dialog) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace lumetra
