// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ui/videoexportcommand.h"

#include "document/showdocument.h"
#include "export/ui/exportprogress.h"
#include "export/ui/exportvideodialog.h"
#include "platform/prompter.h"
#include "platform/settingsnotice.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace lumetra {

// Keeps references to the document, prompter, captions action and settings, so each of them must
// outlive this command.
VideoExportCommand::VideoExportCommand(ShowDocument &doc, Prompter &prompter, QAction &showCaptions,
                                       VideoExporter::Services services, QSettings &settings,
                                       std::function<ShowSettings()> showSettings, QWidget *parent)
    : QObject(parent)
    , m_doc(doc)
    , m_prompter(prompter)
    , m_showCaptions(showCaptions)
    , m_services(std::move(services))
    , m_settings(settings)
    , m_showSettings(std::move(showSettings))
    , m_parent(parent)
{
}

VideoExportCommand::~VideoExportCommand() = default;

void VideoExportCommand::exportVideo()
{
    // An empty slide list stops the command before the video writer is even tried.
    if (m_doc.slideFiles.isEmpty()) {
        m_prompter.message(Prompter::Kind::Plain, tr("No Images Selected!"));
        return;
    }
    // A writer made and dropped: the video module loads now, when the user
    // asks for it, and a copy without one says so before any choice is made.
    if (!m_services.encoder || !m_services.encoder()) {
        m_prompter.message(Prompter::Kind::Error, noVideoWriterText());
        return;
    }
    // The remembered choices seed the job, the dialog and the default target's format.
    const VideoSettings initial = VideoSettings::load(m_settings);
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    const ShowSettings show = m_showSettings ? m_showSettings() : ShowSettings();
    // The target is left empty here and is filled from the dialog only once the user accepts.
    VideoExportJob job = videoExportJob(m_doc, m_showCaptions.isChecked(), show.transitionMilliseconds(),
                                        initial, QString());
    job.motion = show.motion;
    {
        // The dialog lives in this inner scope, so it is destroyed before the progress dialog
        // opens.
        TfmExportVideo dialog(m_prompter, job, initial,
                              defaultVideoTarget(m_doc.showFile, videos, QDir::homePath(), initial.format),
                              m_parent, m_services.songs);
        if (onDialog)
            QTimer::singleShot(0, &dialog, [this, &dialog] { onDialog(&dialog); });
        if (dialog.exec() != QDialog::Accepted)
            return;
        job.settings = dialog.settings();
        job.target = dialog.target();
    }
    // The choices are saved only after acceptance; a cancelled dialog leaves the stored settings
    // as they were.
    job.settings.save(m_settings);
    keepSettings(m_settings, m_prompter);

    TfmExportProgress progress(m_parent);
    if (onDialog)
        QTimer::singleShot(0, &progress, [this, &progress] { onDialog(&progress); });
    // Slides are drawn with the parent's palette, or a default palette when there is no parent.
    const VideoExporter exporter(m_services, m_parent ? m_parent->palette() : QPalette());
    const VideoExportResult r = progress.run(exporter, job);
    // A cancel ends silently, a failure shows the exporter's error, and only a written file goes
    // on to a report.
    switch (r.outcome) {
    case VideoExportResult::Outcome::Cancelled:
        return;
    case VideoExportResult::Outcome::Failed:
        m_prompter.message(Prompter::Kind::Error, r.error);
        return;
    case VideoExportResult::Outcome::Written:
        break;
    }
    const QString warning = r.warningText();
    // An empty warning means the whole show went into the video, so a plain notice is enough.
    if (warning.isEmpty()) {
        m_prompter.message(Prompter::Kind::Information,
                           tr("The video was written to %1.").arg(job.target));
        return;
    }
    m_prompter.detailedMessage(
        Prompter::Kind::Warning,
        tr("The video was written to %1, but not all of the show could go into it.\n\n%2")
            .arg(job.target, warning),
        r.warningDetails());
}

} // namespace lumetra
