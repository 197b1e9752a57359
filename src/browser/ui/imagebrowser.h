// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSplitter>
#include <functional>

class QAction;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace lumetra {

class CheckListModel;
class DriveBox;
class FolderList;
class ImageCheckList;
class PreviewPanel;
class Prompter;
class ShowDocument;

// The image browser (Splitter3): the check list of the folder's JPEG images
// (pn3, clb1) beside the drive box and the folder list (pn2: drlb1, dlb1),
// and the "&Select All >>" button the main window places under its controls.
// It owns their handlers: listing, ticking (through the document's
// clickCheck), Select All, the preview of the selected image, and each
// volume's last folder.
class ImageBrowser : public QSplitter {
    Q_OBJECT
public:
    ImageBrowser(ShowDocument &doc, PreviewPanel &preview, Prompter &prompter,
                 QWidget *parent = nullptr);

    QFrame *pn3 = nullptr;
    QLabel *Label2 = nullptr;
    ImageCheckList *clb1 = nullptr;
    CheckListModel *clb1Items = nullptr;
    QFrame *pn2 = nullptr;
    QFrame *pn7 = nullptr;
    QLabel *Label5 = nullptr;
    DriveBox *drlb1 = nullptr;
    QLabel *Label1 = nullptr;
    FolderList *dlb1 = nullptr;
    QPushButton *btSelAll = nullptr;
    // F5: the listing read again.
    QAction *Refresh1 = nullptr;

    // The browser starts here, or at the home or root folder when it cannot.
    void startInFolder(const QString &folder);
    // Points the drive box and the folder list at a folder.
    void browseTo(const QString &folder);

    // Fills the check list from the current folder, marking the show's slides.
    void ListImages();
    // Reads the shown folder again (F5, and the folder watcher): images and
    // folders made or deleted elsewhere appear or go, while the ticks, the
    // selected image and the scroll position stay. When the folder itself
    // is gone, the nearest folder above it that is still there is shown.
    void refreshListing();
    // The watcher waits this long for a burst of changes to end (ms).
    void setRefreshDelay(int ms);
    // While a show is read or written the listing is not read again; a
    // change seen meanwhile is read once the hold ends.
    void holdRefresh(bool held);
    void dlb1Change();
    void drlb1Change(const QString &root);
    void clb1Click();
    void clb1DblClick();
    void clb1KeyPress(QChar key);
    void clb1ClickCheck();
    // Brings the slides in line with the check marks (the limit message and
    // the new listing included); the status bar and commands follow.
    void SyncSelection();
    // The caption command's steps on the list: selects the first item when
    // none is, ticks the selected one by code and syncs, so an image not yet
    // in the show becomes its last slide. The selected item's name after
    // that, or "" when none is selected (a new listing clears the selection).
    QString tickSelected();
    // The preview after the arrange dialog: the selected image (its slide
    // number may have changed) while previews are on, the idle pane otherwise.
    void refreshPreview();
    void btSelAllClick();
    void UpdateSelAllCaption();
    // The steps of the main window's showing: list the folder, select the
    // first item when none is (and give the list the keyboard focus),
    // preview the selection.
    void refreshOnShow();
    // The preview after New and Open: the first item, or the idle pane.
    void previewFirstImage();
    // EnablePreview1Click: the preview was switched on or off.
    void previewSwitched();
    // The commands on the selected image (view, caption): the selected row,
    // after selecting the first item (as code, not as a click) when none is;
    // -1 when the list is empty.
    int ensureSelection();
    // The path of a check-list row: the browser's folder and the item's name.
    QString itemPath(int row) const;

signals:
    // The slides or the listing changed: the status bar and the commands'
    // enabled states are due.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "Maximum Slides allowed: 1500", for the document's sync.
    std::function<void()> limitMessage();
    // After a sync: a new listing when slides were dropped, then `changed`.
    void synced(bool relist);
    void selectItemByCode(int row);
    void previewRow(int row);
    void pn7Resize();
    void watchFolder();
    void folderChangedOnDisk();

    ShowDocument &m_doc;
    PreviewPanel &m_preview;
    Prompter &m_prompter;
    QHash<QString, QString> m_driveFolders; // volume root -> the folder left there
    bool m_selectingByCode = false;
    int m_lastPreviewRow = -1; // tells which way the user is stepping
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_refreshTimer = nullptr;
    bool m_refreshHeld = false;
    bool m_refreshPending = false;
};

} // namespace lumetra
