// The main window's call points into features that live elsewhere: the file
// commands, the recent-files menu, the show window, the track dialogs and the
// tools. Each is filled in where its feature is built; until then the menu
// items and buttons exist and do nothing.
#include "app/ui/mainwindow.h"

#include "document/textlist.h"

namespace lumetra {

// Opens a show (the command line, the Recent Files menu, a drop).
void TfmMain::LoadShow(const QString &) {}

// Saves the show under its name, asking for one when it has none.
void TfmMain::SaveShow() {}

// The recent-files list: at start-up it is read from the program folder.
void TfmMain::UpdateRecentFiles(const QString &, bool load)
{
    if (load)
        doc->recentFiles.loadFromFile(doc->exeDir + QStringLiteral("/rctf"));
}

// The splash box at the first showing, the about box from the Help menu.
void TfmMain::ShowCredits(bool) {}

// Files dropped on the window from the desktop: the first one is opened.
void TfmMain::FilesDropped(const QStringList &) {}

void TfmMain::NewSlideShow1Click() {}
void TfmMain::Open1Click() {}
void TfmMain::SaveSildeShow1Click() {}
void TfmMain::SaveAs1Click() {}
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
