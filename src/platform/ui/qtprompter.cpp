// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/qtprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <memory>

namespace lumetra {

namespace {

// Empty unless a test has set it; while set, every box and dialog goes through it instead of
// exec().
std::function<int(QDialog &)> g_runForTests;

int run(QDialog &dialog)
{
    return g_runForTests ? g_runForTests(dialog) : dialog.exec();
}

QMessageBox::Icon iconFor(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Plain: return QMessageBox::NoIcon;
    case Prompter::Kind::Confirm: return QMessageBox::Question;
    case Prompter::Kind::Error: return QMessageBox::Critical;
    case Prompter::Kind::Warning: return QMessageBox::Warning;
    case Prompter::Kind::Information: return QMessageBox::Information;
    }
    // Reached only for a value outside the enum's named ones.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(Prompter::Buttons b)
{
    switch (b) {
    case Prompter::Buttons::Ok: return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A box or dialog is modal to the window it belongs to, so that other
// windows (the help window) stay usable; without one, to the program.
void modalToParent(QDialog &dialog)
{
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}

QFileDialog *makeDialog(QWidget *parent, const Prompter::FileDialog &d)
{
    // The dialog is handed back bare; each caller wraps it in a unique_ptr, which deletes it while
    // its Qt parent lives on.
    auto *dlg = new QFileDialog(parent, d.title, d.folder, d.filter);
    modalToParent(*dlg);
    if (!d.fileName.isEmpty())
        dlg->selectFile(d.fileName);
    if (!d.defaultSuffix.isEmpty())
        dlg->setDefaultSuffix(d.defaultSuffix);
    return dlg;
}

} // namespace

void QtPrompter::setRunForTests(std::function<int(QDialog &)> runner)
{
    g_runForTests = std::move(runner);
}

std::unique_ptr<Prompter> QtPrompter::forWindow(QObject *window)
{
    // qobject_cast yields null for a non-widget or null window, giving a prompter whose boxes are
    // modal to the whole program.
    return std::make_unique<QtPrompter>(qobject_cast<QWidget *>(window));
}

QWidget *QtPrompter::parentWindow() const
{
    // window() climbs to the top-level window, so a prompter made for a child widget still puts
    // its boxes over that window. The QPointer turns null once the widget is destroyed, and then
    // there is no parent.
    QWidget *w = m_window ? m_window->window() : nullptr;
    // A box over a window that is not on screen would not be seen either.
    if (!w || !w->isVisible() || w->isMinimized())
        return nullptr;
    return w;
}

Prompter::Answer QtPrompter::message(Kind kind, const QString &text, Buttons buttons)
{
    return detailedMessage(kind, text, QString(), buttons);
}

Prompter::Answer QtPrompter::detailedMessage(Kind kind, const QString &text, const QString &details,
                                             Buttons buttons)
{
    QMessageBox box(iconFor(kind), caption(kind), text, buttonsFor(buttons), parentWindow());
    modalToParent(box);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // A return code outside the four buttons falls to the default branch, which picks each button
    // set's way out. With YesNo, closing the box answers No; with OkCancel or YesNoCancel, it
    // answers Cancel.
    switch (run(box)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Ok: return Answer::Ok;
    default: // closed with the window's close button
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QString QtPrompter::openFile(const FileDialog &d)
{
    std::unique_ptr<QFileDialog> dlg(makeDialog(parentWindow(), d));
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setFileMode(QFileDialog::ExistingFile);
    // A rejected dialog and an accepted one with no selection both give an empty path.
    if (run(*dlg) != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return QString();
    return dlg->selectedFiles().constFirst();
}

QString QtPrompter::saveFile(const FileDialog &d)
{
    std::unique_ptr<QFileDialog> dlg(makeDialog(parentWindow(), d));
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question.
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (run(*dlg) != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return QString();
    return dlg->selectedFiles().constFirst();
}

} // namespace lumetra
