#include "app/ui/appwindows.h"

#include "app/ui/mainwindow.h"
#include "platform/prompter.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"

#include <QPrinter>

namespace lumetra {

TfmMain *fmMain = nullptr;
TfmShow *fmShow = nullptr;
TfmSelectSong *fmSelectSong = nullptr;
TfmArrange *fmArrange = nullptr;
TfmView *fmView = nullptr;
TfmPreview *fmPreview = nullptr;
TfmCaption *fmCaption = nullptr;
TfmQueryMusicSelect *fmQueryMusicSelect = nullptr;

namespace {
// The program's printer: its settings (printer, paper, orientation) last the run.
QPrinter &applicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
} // namespace

void createWindows(const StartupOptions &startup)
{
    fmMain = new TfmMain(startup);
    fmShow = new TfmShow;
    fmSelectSong = new TfmSelectSong(fmMain);
    fmArrange = new TfmArrange(fmMain);
    fmView = new TfmView(*fmMain->doc, Prompter::instance(), fmMain);
    fmPreview = new TfmPreview(fmView->viewJpeg, applicationPrinter(), Prompter::instance(), fmMain);
    fmCaption = new TfmCaption(fmMain);
    fmQueryMusicSelect = new TfmQueryMusicSelect(fmMain);
}

namespace {
template <typename T>
void destroy(T *&window)
{
    delete window;
    window = nullptr;
}
} // namespace

void destroyWindows()
{
    destroy(fmQueryMusicSelect);
    destroy(fmCaption);
    destroy(fmPreview);
    destroy(fmView);
    destroy(fmArrange);
    destroy(fmSelectSong);
    destroy(fmShow);
    destroy(fmMain);
}

} // namespace lumetra
