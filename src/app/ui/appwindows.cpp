#include "app/ui/appwindows.h"

#include "app/ui/mainwindow.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"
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

namespace {
// The show's music device; silent until the synthesizer is wired in.
MidiDevice *g_showDevice = nullptr;
} // namespace

void createWindows(const StartupOptions &startup)
{
    fmMain = new TfmMain(startup);
    g_showDevice = new NullMidiDevice;
    fmShow = new TfmShow(*fmMain->doc, Prompter::instance(), *fmMain->ShowTimer, *g_showDevice,
                         *fmMain->ShowCaptions1);
    fmShow->setMainWindow(fmMain);
    fmSelectSong = new TfmSelectSong(fmMain);
    fmArrange = new TfmArrange(*fmMain->doc, fmMain);
    fmView = new TfmView(fmMain);
    fmPreview = new TfmPreview(fmMain);
    fmCaption = new TfmCaption(*fmMain->doc, fmMain);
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
    destroy(g_showDevice);
    destroy(fmMain);
}

} // namespace lumetra
