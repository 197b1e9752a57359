// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ui/exportvideodialog.h"

#include "document/paths.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

QString sizeCaption(const QSize &size)
{
    // A frame taller than it is wide gets the upright caption, e.g. 1080 × 1920, while 1920 × 1080
    // gets the plain one.
    if (size.height() > size.width())
        return QCoreApplication::translate("lumetra::TfmExportVideo", "%1 × %2 (upright, for phones)")
            .arg(size.width())
            .arg(size.height());
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QString motionCaption(Motion motion)
{
    // None breaks out of the switch to share the fallback text below it, which also answers any
    // value outside the three cases.
    switch (motion) {
    case Motion::None:
        break;
    case Motion::Gentle:
        return QCoreApplication::translate("lumetra::TfmExportVideo", "Motion: gentle pan and zoom across each slide");
    case Motion::Strong:
        return QCoreApplication::translate("lumetra::TfmExportVideo", "Motion: strong pan and zoom across each slide");
    }
    return QCoreApplication::translate("lumetra::TfmExportVideo", "Motion: none, each slide stands still");
}

} // namespace

// m_prompter is bound to the object m_ownPrompter holds, which relies on m_ownPrompter being
// initialized first, as the class declares its members.
TfmExportVideo::TfmExportVideo(Prompter &prompter, const VideoExportJob &show,
                               const VideoSettings &initial, const QString &target, QWidget *parent,
                               const SongDecoderMaker &songs)
    : QDialog(parent)
    , m_ownPrompter(prompter.forWindow(this))
    , m_prompter(*m_ownPrompter)
    , m_show(show)
{
    setObjectName(QStringLiteral("fmExportVideo"));
    setWindowTitle(tr("Export Video"));
    setModal(true);
    // Tracks are read only when the show plays music; with music off m_tracks stays empty and
    // replan plans without them.
    if (show.musicOn) {
        for (int t = 0; t < show.tracks.size(); ++t)
            m_tracks.append(readExportTrack(show.trackBytes(t), show.trackName(t), songs));
    }
    buildControls();
    // The check box is set before replan because replan reads it; the signals are connected only
    // further down, so this setChecked runs no handler.
    chkEndWithMusic->setChecked(initial.endWithMusic);
    replan();

    edTarget->setText(withVideoExtension(target, initial.format));
    (initial.format == VideoFormat::WebM ? rbWebM : rbMp4)->setChecked(true);
    // A size that is not among the standard frame sizes is added as an extra last entry, so with N
    // standard sizes it sits at index N and stays selectable.
    int size = int(videoFrameSizes().indexOf(initial.size));
    if (size < 0) {
        cbSize->addItem(sizeCaption(initial.size), initial.size);
        size = cbSize->count() - 1;
    }
    cbSize->setCurrentIndex(size);
    // The quality value is used directly as the index of the three entries Low, Medium and High
    // that buildControls adds.
    cbQuality->setCurrentIndex(int(initial.quality));
    lbMotion->setText(motionCaption(show.motion));
    // This is called by hand because the signals that keep the estimate current are connected only
    // below.
    updateEstimate();

    connect(btBrowse, &QPushButton::clicked, this, &TfmExportVideo::btBrowseClick);
    // Only rbMp4 is connected: both radio buttons share this parent and are exclusive, so a switch
    // either way toggles rbMp4.
    connect(rbMp4, &QRadioButton::toggled, this, &TfmExportVideo::formatChanged);
    connect(cbSize, &QComboBox::currentIndexChanged, this, &TfmExportVideo::updateEstimate);
    connect(cbQuality, &QComboBox::currentIndexChanged, this, &TfmExportVideo::updateEstimate);
    // Ending with the music changes the plan's length, so the plan is rebuilt before the estimate,
    // which is computed from m_plan.
    connect(chkEndWithMusic, &QCheckBox::toggled, this, [this] {
        replan();
        updateEstimate();
    });
}

void TfmExportVideo::replan()
{
    // With motion, the estimate counts every slide as moving (a slide too
    // small to move is the exception).
    m_plan = planVideo(int(m_show.slides.size()), m_show.delaySeconds, m_show.musicOn, m_tracks,
                       m_show.crossfadeMs, QList<bool>(m_show.slides.size(), m_show.motion != Motion::None),
                       chkEndWithMusic->isChecked());
    lbLength->setText(tr("Length: %1").arg(videoLengthText(m_plan.seconds())));
}

void TfmExportVideo::buildControls()
{
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edTarget = new QLineEdit(this);
    named(edTarget, "edTarget");
    edTarget->setMinimumWidth(360);
    btBrowse = new QPushButton(tr("&Browse..."), this);
    named(btBrowse, "btBrowse");
    rbMp4 = new QRadioButton(tr("&MP4 (H.264 video, AAC sound): plays everywhere"), this);
    named(rbMp4, "rbMp4");
    rbWebM = new QRadioButton(tr("&WebM (VP9 video, Opus sound)"), this);
    named(rbWebM, "rbWebM");
    cbSize = new QComboBox(this);
    named(cbSize, "cbSize");
    for (const QSize &s : videoFrameSizes())
        cbSize->addItem(sizeCaption(s), s);
    cbQuality = new QComboBox(this);
    named(cbQuality, "cbQuality");
    // The order of these entries is the VideoQuality index that settings() reads back.
    cbQuality->addItems({tr("Low (smaller file)"), tr("Medium"), tr("High (larger file)")});
    chkEndWithMusic = new QCheckBox(tr("End with the music"), this);
    named(chkEndWithMusic, "chkEndWithMusic");
    lbLength = new QLabel(this);
    named(lbLength, "lbLength");
    lbEstimate = new QLabel(this);
    named(lbEstimate, "lbEstimate");
    lbMotion = new QLabel(this);
    named(lbMotion, "lbMotion");

    auto *buttons = new QDialogButtonBox(this);
    // The accept role makes Export emit accepted, which runs the overridden accept with its
    // checks.
    btExport = buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
    named(btExport, "btExport");
    btCancel = buttons->addButton(QDialogButtonBox::Cancel);
    named(btCancel, "btCancel");
    // As the default button, Export is also what Enter presses, so Enter goes through the same
    // checks.
    btExport->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfmExportVideo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfmExportVideo::reject);

    auto *file = new QHBoxLayout;
    file->addWidget(edTarget, 1);
    file->addWidget(btBrowse);
    auto *formats = new QVBoxLayout;
    formats->addWidget(rbMp4);
    formats->addWidget(rbWebM);
    auto *form = new QFormLayout;
    // A row whose field is a layout gets no buddy of its own.
    auto *fileLabel = new QLabel(tr("&File:"), this);
    fileLabel->setBuddy(edTarget);
    form->addRow(fileLabel, file);
    form->addRow(tr("Format:"), formats);
    form->addRow(tr("Frame &size:"), cbSize);
    form->addRow(tr("&Quality:"), cbQuality);
    // An empty label places the check box in the field column, under the other fields.
    form->addRow(QString(), chkEndWithMusic);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addSpacing(6);
    column->addWidget(lbLength);
    column->addWidget(lbMotion);
    column->addWidget(lbEstimate);
    column->addStretch(1);
    column->addWidget(buttons);
}

VideoSettings TfmExportVideo::settings() const
{
    VideoSettings s;
    s.format = rbWebM->isChecked() ? VideoFormat::WebM : VideoFormat::Mp4;
    // The size comes from the item data, so the extra entry added for a non-standard size returns
    // that size.
    s.size = cbSize->currentData().toSize();
    // qBound keeps the cast within the three qualities, so a current index of -1 (no selection)
    // gives index 0.
    s.quality = VideoQuality(qBound(0, cbQuality->currentIndex(), 2));
    s.endWithMusic = chkEndWithMusic->isChecked();
    return s;
}

QString TfmExportVideo::target() const
{
    // Blanks typed around the path are ignored by every caller of target().
    return edTarget->text().trimmed();
}

void TfmExportVideo::formatChanged()
{
    // An empty field stays empty rather than gaining a bare extension.
    if (!target().isEmpty())
        edTarget->setText(withVideoExtension(target(), settings().format));
    updateEstimate();
}

void TfmExportVideo::updateEstimate()
{
    // m_plan is the last one replan built; size and quality changes alter only the estimate, not
    // the plan.
    lbEstimate->setText(
        tr("Estimated size: %1").arg(videoSizeEstimateText(estimateVideoBytes(m_plan, settings()))));
}

void TfmExportVideo::btBrowseClick()
{
    const VideoFormat format = settings().format;
    Prompter::FileDialog d;
    d.title = tr("Export Video");
    d.filter = format == VideoFormat::WebM ? tr("WebM Video (*.webm)") : tr("MP4 Video (*.mp4)");
    // The file dialog opens on the folder and file name currently typed.
    d.folder = folderPart(target());
    d.fileName = localName(target());
    d.defaultSuffix = videoExtension(format).mid(1);
    const QString chosen = m_prompter.saveFile(d);
    // An empty answer leaves the field as it was.
    if (!chosen.isEmpty())
        edTarget->setText(withVideoExtension(chosen, format));
}

void TfmExportVideo::accept()
{
    const QString path = withVideoExtension(target(), settings().format);
    // A target with no local file name is refused as well as an empty one, and the dialog stays
    // open.
    if (target().isEmpty() || localName(target()).isEmpty()) {
        m_prompter.message(Prompter::Kind::Error, tr("Give the video a file name."));
        return;
    }
    // The field is rewritten with the extension added, so target() read after the dialog closes
    // gives the full path.
    edTarget->setText(path);
    const QFileInfo info(path);
    // QFileInfo resolves a relative path against the current directory, so the folder check covers
    // typed relative paths too.
    if (!info.absoluteDir().exists()) {
        m_prompter.message(Prompter::Kind::Error,
                           tr("The folder %1 does not exist.").arg(info.absolutePath()));
        return;
    }
    if (info.isDir()) {
        m_prompter.message(Prompter::Kind::Error, tr("%1 is a folder.").arg(path));
        return;
    }
    // Any answer but Yes keeps the dialog open so that another name can be chosen.
    if (info.exists()
        && m_prompter.message(Prompter::Kind::Confirm,
                              tr("%1 already exists.\nDo you want to replace it?").arg(path),
                              Prompter::Buttons::YesNo)
               != Prompter::Answer::Yes)
        return;
    // The dialog closes with Accepted only after every check has passed.
    QDialog::accept();
}

} // namespace lumetra
