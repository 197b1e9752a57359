// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "export/ui/videoexporter.h"
#include "show/showsettings.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QSettings;
class QWidget;

namespace lumetra {

class Prompter;
class ShowDocument;

// File, "Export &Video...": asks for the target and the choices, exports the
// show with a progress dialog, then says how it went. The choices are
// remembered in the user's settings.
class VideoExportCommand : public QObject {
    Q_OBJECT
public:
    // showCaptions is the main menu's "&Show Slide Captions"; showSettings
    // gives the show's transition and motion at the time of the export
    // (none of either when empty).
    VideoExportCommand(ShowDocument &doc, Prompter &prompter, QAction &showCaptions,
                       VideoExporter::Services services, QSettings &settings,
                       std::function<ShowSettings()> showSettings, QWidget *parent);
    ~VideoExportCommand() override;

    void exportVideo();

    // For tests: a hook called with each dialog once it is shown.
    std::function<void(QWidget *dialog)> onDialog;

private:
    ShowDocument &m_doc;
    Prompter &m_prompter;
    QAction &m_showCaptions;
    VideoExporter::Services m_services;
    QSettings &m_settings;
    std::function<ShowSettings()> m_showSettings;
    QWidget *m_parent;
};

} // namespace lumetra
