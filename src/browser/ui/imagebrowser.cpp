// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/imagebrowser.h"

#include "browser/checklistmodel.h"
#include "browser/folderlisting.h"
#include "browser/ui/drivebox.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagechecklist.h"
#include "common/ui/previewpanel.h"
#include "document/paths.h"
#include "document/showdocument.h"
#include "help/helpcontext.h"
#include "help/ui/contexthelp.h"
#include "platform/exceptionguard.h"
#include "platform/ioerror.h"
#include "platform/prompter.h"
#include "platform/volumes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace lumetra {

namespace {

constexpr int FilesWidth = 179;
// The two panes' starting widths for setSizes: this works out to 565 − 217 − 179 − 3 = 166 px.
constexpr int FoldersWidth = 565 - 217 - FilesWidth - 3;

// btSelAllClick compares the button text with these captions, so both must translate under the
// same context.
QString SelectAllCaption()
{
    return QCoreApplication::translate("lumetra::ImageBrowser", "&Select All >>");
}

QString UnselectAllCaption()
{
    return QCoreApplication::translate("lumetra::ImageBrowser", "&Unselect All >>");
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace

ImageBrowser::ImageBrowser(ShowDocument &doc, PreviewPanel &preview, Prompter &prompter,
                           QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_doc(doc)
    , m_preview(preview)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("Splitter3"));
    setHandleWidth(3);
    setChildrenCollapsible(false);

    pn3 = panel(this, "pn3");
    auto *files = new QVBoxLayout(pn3);
    files->setContentsMargins(4, 4, 2, 4);
    files->setSpacing(2);
    Label2 = new QLabel(tr("JPG Image Files"), pn3);
    Label2->setObjectName(QStringLiteral("Label2"));
    files->addWidget(Label2);
    clb1 = new ImageCheckList(pn3);
    setHelpContext(clb1, HelpContext::Browser);
    // The check model is kept apart from the view; listing, ticking and counts all go through it.
    clb1Items = clb1->checkModel();
    // However small the window, a few rows and a readable part of a name.
    clb1->setMinimumSize(120, 100);
    files->addWidget(clb1);
    addWidget(pn3);

    pn2 = panel(this, "pn2");
    auto *folders = new QVBoxLayout(pn2);
    folders->setContentsMargins(2, 4, 4, 4);
    folders->setSpacing(2);
    pn7 = panel(pn2, "pn7");
    Label5 = new QLabel(tr("Drive"), pn7);
    Label5->setObjectName(QStringLiteral("Label5"));
    drlb1 = new DriveBox(pn7);
    drlb1->setObjectName(QStringLiteral("drlb1"));
    setHelpContext(drlb1, HelpContext::Browser);
    // pn7 has no layout: the label and box are placed by hand, with the box 1 px under the label
    // and the panel fixed to both heights plus 4.
    const int labelHeight = Label5->sizeHint().height();
    const int boxHeight = drlb1->sizeHint().height();
    Label5->move(0, 0);
    drlb1->move(0, labelHeight + 1);
    pn7->setFixedHeight(labelHeight + boxHeight + 4);
    // The filter lets pn7Resize follow pn7's width, since no layout sizes the box.
    pn7->installEventFilter(this);
    folders->addWidget(pn7);
    Label1 = new QLabel(tr("Directory"), pn2);
    Label1->setObjectName(QStringLiteral("Label1"));
    folders->addWidget(Label1);
    dlb1 = new FolderList(pn2);
    dlb1->setObjectName(QStringLiteral("dlb1"));
    setHelpContext(dlb1, HelpContext::Browser);
    dlb1->setMinimumSize(100, 80);
    folders->addWidget(dlb1, 1);
    addWidget(pn2);
    // A wider window gives its room to the image list; the folders keep theirs.
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    setSizes({FilesWidth, FoldersWidth});

    // Placed by the main window under its preview; the handler is ours.
    btSelAll = new QPushButton(SelectAllCaption(), this);
    btSelAll->setObjectName(QStringLiteral("btSelAll"));

    // The listing follows the folder on disk: a burst of changes (a copy of
    // many files) is read once, when it has settled.
    m_watcher = new QFileSystemWatcher(this);
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // Single-shot and restarted by each directoryChanged, so a burst of changes gives one read 300
    // ms after the last one.
    m_refreshTimer->setInterval(300);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_refreshTimer->start(); });
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { guarded([&] { folderChangedOnDisk(); }); });
    Refresh1 = new QAction(tr("Refresh"), this);
    Refresh1->setObjectName(QStringLiteral("Refresh1"));
    // The desktop's refresh keys but F5, which begins the show.
    QList<QKeySequence> refreshKeys = QKeySequence::keyBindings(QKeySequence::Refresh);
    refreshKeys.removeAll(QKeySequence(Qt::Key_F5));
    if (refreshKeys.isEmpty())
        refreshKeys << QKeySequence(Qt::CTRL | Qt::Key_R);
    Refresh1->setShortcuts(refreshKeys);
    // The shortcut works anywhere in the window, not only when the splitter has focus.
    Refresh1->setShortcutContext(Qt::WindowShortcut);
    addAction(Refresh1);
    connect(Refresh1, &QAction::triggered, this, [this] { guarded([&] { refreshListing(); }); });

    // The browser starts at the process's current folder.
    startInFolder(QDir::currentPath());
    watchFolder();
    drlb1->refresh();
    drlb1->showVolumeOf(dlb1->directory());
    pn7Resize();

    connect(dlb1, &FolderList::changed, this, [this] { guarded([&] { dlb1Change(); }); });
    connect(drlb1, &DriveBox::volumeChosen, this,
            [this](const QString &root) { guarded([&] { drlb1Change(root); }); });
    connect(clb1Items, &CheckListModel::userToggled, this,
            [this] { guarded([&] { clb1ClickCheck(); }); });
    connect(clb1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selections made by code (m_selectingByCode) do not preview through clb1Click.
        if (!m_selectingByCode)
            guarded([&] { clb1Click(); });
    });
    connect(clb1, &QAbstractItemView::doubleClicked, this, [this] { guarded([&] { clb1DblClick(); }); });
    connect(clb1, &ImageCheckList::enterPressed, this,
            [this] { guarded([&] { clb1KeyPress(QChar(13)); }); });
    connect(btSelAll, &QPushButton::clicked, this, [this] { guarded([&] { btSelAllClick(); }); });
}

void ImageBrowser::startInFolder(const QString &folder)
{
    // Tries the folder, then home, then root, and keeps the first that setDirectory accepts. If
    // all three throw, the list keeps no folder.
    for (const QString &f : {folder, QDir::homePath(), QDir::rootPath()}) {
        try {
            dlb1->setDirectory(f);
            return;
        } catch (const IoError &) {
        }
    }
}

void ImageBrowser::browseTo(const QString &folder)
{
    // IoError from setDirectory reaches the caller. On success, changed() runs dlb1Change, which
    // moves the drive box too.
    dlb1->setDirectory(folder);
}

bool ImageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pn7 && event->type() == QEvent::Resize)
        pn7Resize();
    return QSplitter::eventFilter(watched, event);
}

void ImageBrowser::pn7Resize()
{
    // Keeps the box 11 px short of pn7's width, never below 0, at its hinted height.
    drlb1->resize(qMax(0, pn7->width() - 11), drlb1->sizeHint().height());
}

int ImageBrowser::ensureSelection()
{
    if (clb1Items->count() == 0)
        return -1;
    // Selects by code, so no preview is started by the selection itself.
    if (clb1->selectedRow() < 0)
        selectItemByCode(0);
    return clb1->selectedRow();
}

QString ImageBrowser::itemPath(int row) const
{
    return AddSlash(dlb1->directory()) + clb1Items->name(row);
}

void ImageBrowser::selectItemByCode(int row)
{
    // The rollback restores the old value even if selectRow throws, and a nested call keeps an
    // outer true.
    QScopedValueRollback<bool> byCode(m_selectingByCode, true);
    clb1->selectRow(row);
}

void ImageBrowser::previewRow(int row)
{
    const QString path = itemPath(row);
    // The neighbours are read ahead, the one in the direction of the last
    // step first.
    QStringList ahead;
    const int count = clb1Items->count();
    // Stepping down reads row+1 first, stepping up reads row-1 first. Last 4 then row 5 gives rows
    // 6 and 4; last 4 then row 3 gives rows 2 and 4. At the start (last -1) the row below comes
    // first. Rows outside the list are skipped.
    const int first = row < m_lastPreviewRow ? row - 1 : row + 1;
    const int second = row < m_lastPreviewRow ? row + 1 : row - 1;
    for (const int r : {first, second}) {
        if (r >= 0 && r < count)
            ahead << itemPath(r);
    }
    m_lastPreviewRow = row;
    m_preview.keepThumbnailsOutOf({m_doc.workDir});
    // indexOf gives -1 when the image is not among the show's slides.
    m_preview.requestPreview(path, m_doc.slideFiles.indexOf(path), ahead);
}

void ImageBrowser::ListImages()
{
    // Resetting the model changes the selection; the flag keeps those changes from starting
    // previews.
    QScopedValueRollback<bool> byCode(m_selectingByCode, true);
    // One read of the folder fills the check list and the folder list's
    // sub-folders.
    const FolderContents contents = readFolder(dlb1->directory());
    dlb1->showSubFolders(contents.subFolders);
    clb1Items->setItems(contents.images, m_doc.checkMarks(contents.images));
}

void ImageBrowser::watchFolder()
{
    const QStringList watched = m_watcher->directories();
    // At most one folder is watched: when it is already the only one, nothing is done, otherwise
    // every watched path is dropped before the current one is added.
    if (watched == QStringList{dlb1->directory()})
        return;
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!dlb1->directory().isEmpty())
        m_watcher->addPath(dlb1->directory());
}

void ImageBrowser::setRefreshDelay(int ms)
{
    m_refreshTimer->setInterval(ms);
}

void ImageBrowser::holdRefresh(bool held)
{
    m_refreshHeld = held;
    // Releasing the hold starts one delayed read, however many changes arrived while it was held.
    if (!held && m_refreshPending) {
        m_refreshPending = false;
        m_refreshTimer->start();
    }
}

void ImageBrowser::folderChangedOnDisk()
{
    if (m_refreshHeld) {
        m_refreshPending = true;
        return;
    }
    refreshListing();
}

void ImageBrowser::refreshListing()
{
    const QString folder = dlb1->directory();
    // The parents are climbed until setDirectory accepts one; the loop stops at the top, where
    // absolutePath returns the path itself. The accepted folder's changed() runs dlb1Change, which
    // lists it, so there is nothing more to do here.
    if (!QFileInfo(folder).isDir()) {
        // Deleted or moved away: the nearest folder above that is still there.
        QString up = folder;
        while (true) {
            const QString parent = QFileInfo(up).absolutePath();
            if (parent == up)
                return;
            up = parent;
            try {
                dlb1->setDirectory(up);
                return;
            } catch (const IoError &) {
            }
        }
    }
    const int row = clb1->selectedRow();
    const QString selected = row >= 0 ? clb1Items->name(row) : QString();
    // The selected name and scroll position are taken before ListImages replaces the rows.
    const int scroll = clb1->verticalScrollBar()->value();
    ListImages();
    // Lays out the new rows so the scroll bar's range is updated before the old value is put back.
    clb1->doItemsLayout();
    clb1->verticalScrollBar()->setValue(scroll);
    // The old selection is found again by name, since rows can move when files come or go.
    const int again = selected.isEmpty() ? -1 : int(clb1Items->names().indexOf(selected));
    if (again >= 0) {
        selectItemByCode(again);
    } else if (row >= 0 && clb1Items->count() > 0) {
        // The selected image went away: its neighbour takes its place.
        const int next = qMin(row, clb1Items->count() - 1);
        selectItemByCode(next);
        if (m_doc.previewOn)
            previewRow(next);
    } else if (clb1Items->count() == 0) {
        // With no selection before and images still present, none is selected now.
        m_preview.ClearPreview();
    }
    UpdateSelAllCaption();
    emit changed();
}

void ImageBrowser::dlb1Change()
{
    // The watcher, drive box and listing follow the new folder first. changed() is raised before
    // the empty-folder return, so the status bar updates in every case.
    watchFolder();
    drlb1->showVolumeOf(dlb1->directory());
    ListImages();
    emit changed();
    if (clb1Items->count() == 0) {
        btSelAll->setEnabled(false);
        m_preview.ClearPreview();
        return;
    }
    btSelAll->setEnabled(true);
    clb1->setFocus();
    if (m_doc.previewOn)
        previewRow(0);
    else
        m_preview.ClearPreview();
    UpdateSelAllCaption();
}

void ImageBrowser::drlb1Change(const QString &root)
{
    // A drive keeps its own current folder, as it does on systems with drive
    // letters: coming back to a volume returns to the folder left there.
    const QString from = dlb1->directory();
    // The folder being left is stored under its own volume's root.
    m_driveFolders.insert(volumeRootOf(from), from);
    if (!volumeReady(root)) {
        // The box goes back to the current folder's volume before the throw, so it does not show
        // the volume that failed.
        drlb1->showVolumeOf(from);
        throw IoError(IoError::DriveNotReady);
    }
    // The last folder left on that volume, or its root; the root is also used when that folder is
    // gone or unreadable.
    QString target = m_driveFolders.value(root, root);
    if (folderState(target) != FolderState::Ok)
        target = root;
    try {
        dlb1->setDirectory(target);
    } catch (...) {
        // On any failure the box is set back to the folder the list kept, then the error goes on.
        drlb1->showVolumeOf(dlb1->directory());
        throw;
    }
}

void ImageBrowser::clb1Click()
{
    const int row = clb1->selectedRow();
    if (row >= 0 && m_doc.previewOn)
        previewRow(row);
    else
        m_preview.ClearPreview();
}

// Every change of check marks by the user ends here, and reaches the slides
// only through the document's clickCheck.
std::function<void()> ImageBrowser::limitMessage()
{
    // Handed to the document as a callback, so the message appears only when the document calls
    // it.
    return [this] {
        m_prompter.message(Prompter::Kind::Plain, ShowDocument::limitMessage(), Prompter::Buttons::Ok);
    };
}

void ImageBrowser::synced(bool relist)
{
    if (relist)
        ListImages();
    emit changed();
}

void ImageBrowser::SyncSelection()
{
    // The return value of syncSelection decides whether the folder is listed again.
    synced(m_doc.syncSelection(clb1Items->checkItems(), dlb1->directory(), limitMessage()));
}

void ImageBrowser::clb1ClickCheck()
{
    synced(m_doc.clickCheck(clb1Items->checkItems(), dlb1->directory(), limitMessage()));
}

QString ImageBrowser::tickSelected()
{
    // Selects by code, so the selection raises no preview of its own.
    if (clb1Items->count() > 0 && clb1->selectedRow() < 0)
        selectItemByCode(0);
    if (const int row = clb1->selectedRow(); row >= 0)
        clb1Items->setChecked(row, true);
    SyncSelection();
    const int row = clb1->selectedRow();
    // The selection is read again because the sync may have listed the folder anew.
    return row >= 0 ? clb1Items->names().at(row) : QString();
}

void ImageBrowser::refreshPreview()
{
    const int row = clb1->selectedRow();
    if (row >= 0 && m_doc.previewOn)
        previewRow(row);
    else
        m_preview.ClearPreview();
}

void ImageBrowser::clb1DblClick()
{
    try {
        // With nothing selected the marks stay as they are; the show still
        // counts as changed, as the double-click always did.
        const int row = clb1->selectedRow();
        if (row >= 0)
            clb1Items->setChecked(row, !clb1Items->isChecked(row));
        // The sync runs even when no row was toggled.
        clb1ClickCheck();
    } catch (...) {
        // Silent by design: a double-click with nothing to toggle does nothing.
    }
}

void ImageBrowser::clb1KeyPress(QChar key)
{
    // Only Enter (carriage return, 13) acts, as a double-click on the selected row.
    if (key == QChar(13))
        clb1DblClick();
}

void ImageBrowser::btSelAllClick()
{
    // The mode comes from the caption: "Select All" ticks every row and the caption flips to
    // "Unselect All".
    const bool selectAll = btSelAll->text() == SelectAllCaption();
    clb1Items->setAllChecked(selectAll);
    btSelAll->setText(selectAll ? UnselectAllCaption() : SelectAllCaption());
    clb1ClickCheck();
    if (clb1Items->count() > 0 && m_doc.previewOn) {
        // The first image is previewed, then selected by code so clb1Click does not preview it
        // again.
        previewRow(0);
        selectItemByCode(0);
    } else {
        m_preview.ClearPreview();
    }
}

void ImageBrowser::UpdateSelAllCaption()
{
    if (clb1Items->count() > 0) {
        btSelAll->setEnabled(true);
        // The caption follows whether every row is ticked. An empty list resets it to "Select All"
        // and disables it.
        btSelAll->setText(clb1Items->allChecked() ? UnselectAllCaption() : SelectAllCaption());
    } else {
        btSelAll->setText(SelectAllCaption());
        btSelAll->setEnabled(false);
    }
}

void ImageBrowser::refreshOnShow()
{
    ListImages();
    if (clb1Items->count() == 0) {
        btSelAll->setEnabled(false);
    } else {
        btSelAll->setEnabled(true);
        // Selected by code, so the preview below is the only one started.
        if (clb1->selectedRow() < 0)
            selectItemByCode(0);
        // A listed folder with images: the keys go to its list, as after
        // every change of folder.
        clb1->setFocus(Qt::OtherFocusReason);
    }
    const int row = clb1->selectedRow();
    if (row >= 0 && m_doc.previewOn)
        previewRow(row);
    else
        m_preview.ClearPreview();
}

void ImageBrowser::previewFirstImage()
{
    try {
        // The first image is the selected one, in view whatever the list's
        // scroll position was before.
        if (clb1Items->count() > 0) {
            selectItemByCode(0);
            // Row 0 is scrolled into view, whatever the scroll position was before.
            clb1->scrollTo(clb1Items->index(0));
        }
        if (clb1Items->count() > 0 && m_doc.previewOn)
            previewRow(0);
        else
            m_preview.ClearPreview();
    } catch (...) {
        // A preview that fails here leaves the pane empty; the show is open.
        m_preview.blankPreview();
    }
}

void ImageBrowser::previewSwitched()
{
    // Turning previews on with nothing selected selects the first image, so there is something to
    // preview.
    if (clb1Items->count() > 0 && clb1->selectedRow() < 0)
        selectItemByCode(0);
    const int row = clb1->selectedRow();
    if (row >= 0 && m_doc.previewOn)
        previewRow(row);
    if (!m_doc.previewOn)
        m_preview.ClearPreview();
}

} // namespace lumetra
