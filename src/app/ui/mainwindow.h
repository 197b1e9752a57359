#pragma once
#include "app/startup.h"
#include "document/showdocument.h"
#include "platform/ui/jpegloader.h"
#include "showfile/filecommands.h"

#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressDialog;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;

namespace lumetra {

class CheckListModel;
class DriveBox;
class FolderList;
class ImageCheckList;
class PreviewPanel;

// The main window (fmMain): it owns the slide-show document for the whole run
// and holds the browser, the preview pane, the options panel and the status
// bar. Controls carry the names the rest of the program knows them by; the
// other windows reach the document through fmMain->doc.
class TfmMain : public QMainWindow, public FileCommandsHost {
    Q_OBJECT
public:
    explicit TfmMain(const StartupOptions &startup = {}, QWidget *parent = nullptr);
    ~TfmMain() override; // FormDestroy

    // ---- The document -------------------------------------------------------
    ShowDocument *doc = nullptr;
    JpegLoader previewJpeg;
    QPixmap noPreviewPicture;
    QString helpFile;

    // ---- Start-up and shutdown -----------------------------------------------
    void ApplyStartupWindowState();
    void FormShow();
    // Asks "Quit Lumetra?"; false refuses the close.
    bool FormCloseQuery();
    // Offers to save a modified show; false keeps the window open because a
    // save the user asked for did not happen.
    bool FormClose();
    void Exit1Click();
    // The application-wide handler: an error box with the exception's message.
    void AppException(const QString &message);

    // ---- Document operations -------------------------------------------------
    void SyncSelection();
    void UpdateButtons();
    void clb1ClickCheck();

    // ---- Browser and preview -------------------------------------------------
    void ListImages();
    void dlb1Change();
    void drlb1Change(const QString &root);
    void clb1Click();
    void clb1DblClick();
    void clb1KeyPress(QChar key);
    void btSelAllClick();
    void UpdateSelAllCaption();
    bool ShowPreview(const QString &path);
    void ClearPreview();
    void EnablePreview1Click();
    void pn7Resize();
    // The path of a check-list row: the browser's folder and the item's name.
    QString itemPath(int row) const;

    // ---- Options and status bar ----------------------------------------------
    void UpdateStatusBar();
    void Options1Click();
    void File1Click();

    // ---- Commands of other windows and of the file commands ------------------
    // Call points that their own features fill in (mainwindow_hooks.cpp).
    void LoadShow(const QString &path);
    ShowFileCommands::SaveResult SaveShow();
    void UpdateRecentFiles(const QString &path, bool load);
    void ShowCredits(bool splash);
    void FilesDropped(const QStringList &paths);
    // A pick in the Recent Files menu opens that show.
    void RecentFileClick(const QString &path);
    // The commands on show files, once the document exists.
    ShowFileCommands *fileCommands() { return m_fileCommands.get(); }
    void NewSlideShow1Click();
    void Open1Click();
    void SaveSildeShow1Click();
    void SaveAs1Click();
    void btOpenClick();
    void btSaveClick();
    void BeginSlideShow1Click();
    void btBeginClick();
    void btViewClick();
    void ViewImage1Click();
    void btCaptionClick();
    void EditSlideCaption1Click();
    void btArrangeClick();
    void ArrangeSlides1Click();
    void btSelectAudioClick();
    void ImportMusicFilemid1Click();
    void ShowCaptions1Click();
    void QuickStartGuide1Click();
    void About1Click();
    void ShowTimerTimer();

    // ---- Controls --------------------------------------------------------------
    QFrame *pnControl = nullptr;
    QLabel *lbSlideNo = nullptr;
    PreviewPanel *pnPreview = nullptr;
    QLabel *PreviewImage = nullptr;
    QLabel *lbPreviewFile = nullptr;
    QFrame *pnOptions = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *chkAutoSize = nullptr;
    QCheckBox *chkLoop = nullptr;
    QCheckBox *chkAdvance = nullptr;
    QLabel *LbDelay = nullptr;
    QSlider *Delay = nullptr;
    QLabel *lbDelay2 = nullptr;
    QCheckBox *chkSEnable = nullptr;
    QPushButton *btSelectAudio = nullptr;
    QFrame *Bevel2 = nullptr;
    QToolButton *btView = nullptr;
    QToolButton *btCaption = nullptr;
    QToolButton *btArrange = nullptr;
    QToolButton *btOpen = nullptr;
    QToolButton *btSave = nullptr;
    QPushButton *btBegin = nullptr;
    QPushButton *btSelAll = nullptr;
    QFrame *pn3 = nullptr;
    QLabel *Label2 = nullptr;
    ImageCheckList *clb1 = nullptr;
    CheckListModel *clb1Items = nullptr;
    QSplitter *Splitter3 = nullptr;
    QFrame *pn2 = nullptr;
    QFrame *pn7 = nullptr;
    QLabel *Label5 = nullptr;
    DriveBox *drlb1 = nullptr;
    QLabel *Label1 = nullptr;
    FolderList *dlb1 = nullptr;
    QStatusBar *sbMain = nullptr;
    QLabel *sbPanel[3] = {nullptr, nullptr, nullptr};
    QTimer *ShowTimer = nullptr;

    QMenu *File1 = nullptr;
    QAction *BeginSlideShow1 = nullptr;
    QAction *NewSlideShow1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *SaveSildeShow1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *miRecent = nullptr;
    QMenu *Options1 = nullptr;
    QAction *ArrangeSlides1 = nullptr;
    QAction *EditSlideCaption1 = nullptr;
    QAction *ImportMusicFilemid1 = nullptr;
    QAction *ViewImage1 = nullptr;
    QAction *EnablePreview1 = nullptr;
    QAction *ShowCaptions1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *QuickStartGuide1 = nullptr;
    QAction *About1 = nullptr;

    // The command line's request, as the program entry read it.
    const StartupOptions startup;

    // ---- What the file commands ask of the window -----------------------------
    void setCaptions(const QString &mainCaption, const QString &showCaption) override;
    void browseTo(const QString &folder) override;
    void listImages() override { ListImages(); }
    void updateSelAllCaption() override { UpdateSelAllCaption(); }
    void updateStatusBar() override { UpdateStatusBar(); }
    void updateButtons() override { UpdateButtons(); }
    void clearPreview() override;
    void previewFirstImage() override;
    void applyDelayControls() override;
    void recentFilesChanged() override;
    void setBusy(bool busy) override;
    CjfProgressFn startProgress(const QString &title) override;
    void finishProgress() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void FormCreate();
    void bindOptions();
    void syncOptionControls();
    void selectItemByCode(int row);
    void startInFolder(const QString &folder);

    std::unique_ptr<ShowFileCommands> m_fileCommands;
    QProgressDialog *m_progress = nullptr;
    int m_busyDepth = 0; // a show is being read or written
    QHash<QString, QString> m_driveFolders; // volume root -> the folder left there
    bool m_selectingByCode = false;
};

} // namespace lumetra
