#pragma once
// The program's windows and their wiring, in one place.
//
// Wiring convention: a window never reaches another window. Each window gets
// what it needs through its constructor: the document (*main().doc), the
// Prompter, the program folder (doc->exeDir) and, for the show window, the
// main window's ShowTimer. The main window exposes one QAction per command
// (BeginSlideShow1, ViewImage1, EditSlideCaption1, ArrangeSlides1,
// SelectAudio1, ImportMusicFilemid1, ShowCaptions1, QuickStartGuide1,
// About1, ...) and signals for what it asks of others (creditsRequested,
// showCaptionChanged); the document signals its option changes. AppWindows
// connects those to the other windows' entry points in wire(), and nowhere
// else is a main-window command connected to another window.
#include "app/startup.h"

#include <memory>

namespace lumetra {

class Prompter;
class TfmMain;
class TfmShow;
class TfmSelectSong;
class TfmArrange;
class TfmView;
class TfmPreview;
class TfmCaption;
class TfmQueryMusicSelect;

class AppWindows {
public:
    // Creates the windows in this order: fmMain (its creation sets up the
    // document and the working folder), fmShow, fmSelectSong, fmArrange,
    // fmView, fmPreview, fmCaption, fmQueryMusicSelect.
    AppWindows(Prompter &prompter, const StartupOptions &startup);
    // Destroys them in the reverse order, fmMain last (which removes the
    // working folder).
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    TfmMain &fmMain() const { return *m_main; }
    TfmShow &fmShow() const { return *m_show; }
    TfmSelectSong &fmSelectSong() const { return *m_selectSong; }
    TfmArrange &fmArrange() const { return *m_arrange; }
    TfmView &fmView() const { return *m_view; }
    TfmPreview &fmPreview() const { return *m_preview; }
    TfmCaption &fmCaption() const { return *m_caption; }
    TfmQueryMusicSelect &fmQueryMusicSelect() const { return *m_queryMusicSelect; }

private:
    void wire();

    Prompter &m_prompter;
    // Declared in the order of creation, so that they are destroyed in reverse.
    std::unique_ptr<TfmMain> m_main;
    std::unique_ptr<TfmShow> m_show;
    std::unique_ptr<TfmSelectSong> m_selectSong;
    std::unique_ptr<TfmArrange> m_arrange;
    std::unique_ptr<TfmView> m_view;
    std::unique_ptr<TfmPreview> m_preview;
    std::unique_ptr<TfmCaption> m_caption;
    std::unique_ptr<TfmQueryMusicSelect> m_queryMusicSelect;
};

} // namespace lumetra
