#include "app/ui/appwindows.h"

#include "app/ui/mainwindow.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"

namespace lumetra {

AppWindows::AppWindows(Prompter &prompter, const StartupOptions &startup)
    : m_prompter(prompter)
{
    m_main = std::make_unique<TfmMain>(prompter, startup);
    TfmMain *parent = m_main.get();
    m_show = std::make_unique<TfmShow>();
    m_selectSong = std::make_unique<TfmSelectSong>(parent);
    m_arrange = std::make_unique<TfmArrange>(parent);
    m_view = std::make_unique<TfmView>(parent);
    m_preview = std::make_unique<TfmPreview>(parent);
    m_caption = std::make_unique<TfmCaption>(parent);
    m_queryMusicSelect = std::make_unique<TfmQueryMusicSelect>(parent);
    wire();
}

AppWindows::~AppWindows() = default;

void AppWindows::wire()
{
    TfmMain &main = *m_main;
    ShowDocument &doc = *main.doc;
    TfmShow *show = m_show.get();
    // The show window follows the options and the show's name.
    QObject::connect(&doc, &ShowDocument::autoSizeChanged, show, &TfmShow::setStretch);
    QObject::connect(&doc, &ShowDocument::musicEnabledChanged, show,
                     [show](bool on) { show->musicOn = on; });
    QObject::connect(&main, &TfmMain::showCaptionChanged, show, &QWidget::setWindowTitle);
}

} // namespace lumetra
