#pragma once
#include "app/startup.h"

namespace lumetra {

class TfmMain;
class TfmShow;
class TfmSelectSong;
class TfmArrange;
class TfmView;
class TfmPreview;
class TfmCaption;
class TfmQueryMusicSelect;

// The program's windows. They live from start-up to the end of the run; every
// window reaches the document through fmMain.
extern TfmMain *fmMain;
extern TfmShow *fmShow;
extern TfmSelectSong *fmSelectSong;
extern TfmArrange *fmArrange;
extern TfmView *fmView;
extern TfmPreview *fmPreview;
extern TfmCaption *fmCaption;
extern TfmQueryMusicSelect *fmQueryMusicSelect;

// Creates the windows in this order: fmMain (its creation sets up the
// document and the working folder), fmShow, fmSelectSong, fmArrange, fmView,
// fmPreview, fmCaption, fmQueryMusicSelect.
void createWindows(const StartupOptions &startup);
// Destroys them in the reverse order, fmMain last (which removes the working
// folder).
void destroyWindows();

} // namespace lumetra
