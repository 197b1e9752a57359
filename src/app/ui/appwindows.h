// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows and their wiring, in one place.
//
// Wiring convention: a window never reaches another window. Each window gets
// what it needs through its constructor: the document (*main().doc), the
// Prompter, the program folder (doc->exeDir) and, for the show window, the
// main window's ShowTimer. The folders come from the start-up options, found
// once by main(): the program folder is startup.folders.user, the user's
// guide is in startup.folders.data. The main window exposes one QAction per command
// (BeginSlideShow1, ViewImage1, EditSlideCaption1, ArrangeSlides1,
// SelectAudio1, ImportMusicFilemid1, ShowCaptions1, QuickStartGuide1,
// About1, ...) and signals for what it asks of others (creditsRequested,
// showCaptionChanged); the document signals its option changes. AppWindows
// connects those to the other windows' entry points in wire(), and nowhere
// else is a main-window command connected to another window.
#include "app/startup.h"
#include "export/ui/videoexporter.h"
#include "platform/decodebudget.h"

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QSettings;

namespace lumetra {

class MidiDevice;
class GuideHelp;
class HelpSystem;
class Prompter;
class TfmMain;
class TfmShow;
class TfmSelectSong;
class TfmArrange;
class TfmView;
class TfmPreview;
class TfmCaption;
class TfmQueryMusicSelect;
class VideoExportCommand;

// The music devices: the show's, and the track dialog's preview (a
// device of its own, whose notices never reach the show). The program
// hands in the synthesizer; where none is given, silent devices stand in.
struct AppMusic {
    MidiDevice *show;
    MidiDevice *preview;
    // Told when the user turns even loudness on or off (Options, "Even
    // &Loudness"), after the setting is kept.
    std::function<void(bool)> evenLoudness = {};
};

class AppWindows {
public:
    using Music = AppMusic;

    // Creates the windows in this order: fmMain (its creation sets up the
    // document and the working folder), fmShow, fmSelectSong, fmArrange,
    // fmView, fmCaption, fmQueryMusicSelect; fmPreview and the printer when
    // first wanted (see printer()). The viewer decodes
    // within `decodeBudget`, the program's one budget (main() decides it);
    // by default, the budget Qt's allocation limit holds. `video` writes and
    // renders exported videos; without it File, "Export &Video..." says that
    // this copy cannot. Its song decoders serve the import as well: without
    // them Options, "&Import Music File" takes MIDI files only.
    AppWindows(Prompter &prompter, const StartupOptions &startup, Music music = {},
               std::optional<DecodeBudget> decodeBudget = std::nullopt,
               VideoExporter::Services video = {});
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
    TfmPreview &fmPreview() const;
    TfmCaption &fmCaption() const { return *m_caption; }
    TfmQueryMusicSelect &fmQueryMusicSelect() const { return *m_queryMusicSelect; }
    // The help system over the user's guide, and the program's printer,
    // kept for the rest of the run once made. It is made when first wanted:
    // a printer loads the platform's print support (CUPS and the seventy-odd
    // libraries it brings) and asks it for the default printer, which a run
    // that never prints need not pay for at start-up.
    HelpSystem &help() const;
    QPrinter &printer() const;

    // File, "Export &Video...".
    VideoExportCommand &exportVideo() const { return *m_exportVideo; }

    // "&View Image": the viewer for the image selected in the check list
    // (the first one when none is); a message when the list is empty.
    void ViewImage1Click();

private:
    void wire();
    void EditSlideCaption1Click();
    void ArrangeSlides1Click();
    void FitSlidesToMusic1Click();
    void wireHelp();

    Prompter &m_rootPrompter; // the program's, which each window binds to itself
    // Kept until every window has gone: the windows use them to the end.
    mutable std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<GuideHelp> m_help;
    // The devices outlive the windows that use them.
    std::unique_ptr<MidiDevice> m_ownShowMusic;
    std::unique_ptr<MidiDevice> m_ownPreviewMusic;
    MidiDevice &m_showMusic;
    MidiDevice &m_previewMusic;
    // Declared in the order of creation, so that they are destroyed in reverse.
    std::unique_ptr<TfmMain> m_main;
    std::unique_ptr<TfmShow> m_show;
    std::unique_ptr<TfmSelectSong> m_selectSong;
    std::unique_ptr<TfmArrange> m_arrange;
    std::unique_ptr<TfmView> m_view;
    mutable std::unique_ptr<TfmPreview> m_preview;
    std::unique_ptr<TfmCaption> m_caption;
    std::unique_ptr<TfmQueryMusicSelect> m_queryMusicSelect;
    std::unique_ptr<QSettings> m_settings; // the user's settings
    std::unique_ptr<VideoExportCommand> m_exportVideo;
    SongDecoderMaker m_songs; // the import's
    std::function<void(bool)> m_evenLoudness;
};

} // namespace lumetra
