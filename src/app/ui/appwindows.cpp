#include "app/ui/appwindows.h"

#include "app/ui/mainwindow.h"
#include "platform/mididevice.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"

namespace lumetra {

TfmMain *fmMain = nullptr;
TfmShow *fmShow = nullptr;
TfmSelectSong *fmSelectSong = nullptr;
TfmArrange *fmArrange = nullptr;
TfmView *fmView = nullptr;
TfmPreview *fmPreview = nullptr;
TfmCaption *fmCaption = nullptr;
TfmQueryMusicSelect *fmQueryMusicSelect = nullptr;

void createWindows(const StartupOptions &startup)
{
    fmMain = new TfmMain(startup);
    fmShow = new TfmShow;
    // Until the program entry hands in the synthesizer, the preview is silent.
    auto *preview = new NullMidiDevice(fmMain);
    fmSelectSong = new TfmSelectSong(*fmMain->doc, fmMain->doc->exeDir, *preview, fmMain);
    fmArrange = new TfmArrange(fmMain);
    fmView = new TfmView(fmMain);
    fmPreview = new TfmPreview(fmMain);
    fmCaption = new TfmCaption(fmMain);
    fmQueryMusicSelect = new TfmQueryMusicSelect(*fmSelectSong, fmMain);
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
