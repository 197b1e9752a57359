// The main window's call points into features that live elsewhere: the file
// commands, the recent-files menu, the show window, the track dialogs and the
// tools. Each is filled in where its feature is built; until then the menu
// items and buttons exist and do nothing.
#include "app/ui/mainwindow.h"

#include "showfile/recentfiles.h"

namespace lumetra {

// Opens a show (the command line, the Recent Files menu, a drop).
void TfmMain::LoadShow(const QString &path)
{
    m_fileCommands->LoadShow(path);
}

// Saves the show under its name, asking for one when it has none.
ShowFileCommands::SaveResult TfmMain::SaveShow()
{
    return m_fileCommands->SaveShow(false);
}

// The recent-files list and its menu: read from the program folder at
// start-up, grown at the top by every save and open.
void TfmMain::UpdateRecentFiles(const QString &path, bool load)
{
    lumetra::UpdateRecentFiles(doc->recentFiles, doc->exeDir, path, load);
    recentFilesChanged();
}

void TfmMain::RecentFileClick(const QString &path)
{
    LoadShow(path);
}

// The splash box at the first showing, the about box from the Help menu.
void TfmMain::ShowCredits(bool) {}

// Files dropped on the window from the desktop: the first one is opened,
// whatever it is; LoadShow refuses what is not a show.
void TfmMain::FilesDropped(const QStringList &paths)
{
    if (!paths.isEmpty())
        LoadShow(paths.first());
}

void TfmMain::NewSlideShow1Click() { m_fileCommands->newShow(); }
void TfmMain::Open1Click() { LoadShow(QString()); }
void TfmMain::SaveSildeShow1Click() { m_fileCommands->SaveShow(false); }
void TfmMain::SaveAs1Click() { m_fileCommands->SaveShow(true); }
void TfmMain::btOpenClick() { Open1Click(); }
void TfmMain::btSaveClick() { SaveSildeShow1Click(); }
void TfmMain::BeginSlideShow1Click() {}
void TfmMain::btBeginClick() { BeginSlideShow1Click(); }
void TfmMain::ViewImage1Click() {}
void TfmMain::btViewClick() { ViewImage1Click(); }
void TfmMain::EditSlideCaption1Click() {}
void TfmMain::btCaptionClick() { EditSlideCaption1Click(); }
void TfmMain::ArrangeSlides1Click() {}
void TfmMain::btArrangeClick() { ArrangeSlides1Click(); }
void TfmMain::btSelectAudioClick() {}
void TfmMain::ImportMusicFilemid1Click() {}
// The menu item keeps the setting in its check mark; the show window reads it.
void TfmMain::ShowCaptions1Click() {}
void TfmMain::QuickStartGuide1Click() {}
void TfmMain::About1Click() {}
void TfmMain::ShowTimerTimer() {}

} // namespace lumetra
