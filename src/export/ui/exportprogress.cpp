// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ui/exportprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <thread>

namespace lumetra {

TfmExportProgress::TfmExportProgress(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmExportProgress"));
    setWindowTitle(tr("Export Video"));
    setModal(true);
    lbSlide = new QLabel(this);
    lbSlide->setObjectName(QStringLiteral("lbSlide"));
    pbDone = new QProgressBar(this);
    pbDone->setObjectName(QStringLiteral("pbDone"));
    pbDone->setRange(0, 100);
    // The percent sign as the user's language writes it ("12 %" in German).
    pbDone->setFormat(tr("%p%", "the progress bar's percentage; %p is the number"));
    pbDone->setMinimumWidth(320);
    lbTimeLeft = new QLabel(this);
    lbTimeLeft->setObjectName(QStringLiteral("lbTimeLeft"));
    btCancel = new QPushButton(tr("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btCancel, &QPushButton::clicked, this, &TfmExportProgress::cancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lbSlide);
    column->addWidget(pbDone);
    column->addWidget(lbTimeLeft);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btCancel);
    column->addLayout(row);
}

VideoExportResult TfmExportProgress::run(const VideoExporter &exporter, const VideoExportJob &job)
{
    m_cancel = false;
    m_running = true;
    btCancel->setEnabled(true);
    lbSlide->setText(exportSlideText(0, int(job.slides.size())));
    pbDone->setValue(0);
    lbTimeLeft->setText(QString());
    m_clock.start();

    VideoExportResult result;
    // The worker posts at most one update per slide and per percent.
    int lastSlide = -1, lastPercent = -1;
    std::thread worker([&] {
        result = exporter.run(job, m_cancel, [&](const VideoExportProgress &p) {
            const int percent = int(p.done * 100);
            if (p.slide == lastSlide && percent == lastPercent)
                return;
            lastSlide = p.slide;
            lastPercent = percent;
            m_handOver->post([this, p] { showProgress(p); });
        });
        m_handOver->post([this] {
            m_running = false;
            done(QDialog::Accepted);
        });
    });
    exec();
    // The loop ends early only when the program is asked to end (a
    // termination signal ends every running loop): the export is cancelled
    // then, as by the Cancel button, rather than waited for to its end.
    if (m_running)
        m_cancel = true;
    worker.join();
    m_running = false;
    return result;
}

void TfmExportProgress::showProgress(const VideoExportProgress &p)
{
    if (!m_running)
        return;
    lbSlide->setText(exportSlideText(p.slide, p.slides));
    pbDone->setValue(int(std::floor(p.done * 100)));
    // Frames under way when Cancel was pressed still report; the window goes
    // on saying that it is cancelling.
    lbTimeLeft->setText(m_cancel ? cancellingText()
                                 : exportTimeLeftText(m_clock.elapsed() / 1000.0, p.done));
    emit progressShown(p);
}

QString TfmExportProgress::cancellingText()
{
    return tr("Cancelling...");
}

void TfmExportProgress::cancel()
{
    m_cancel = true;
    btCancel->setEnabled(false);
    lbTimeLeft->setText(cancellingText());
}

void TfmExportProgress::reject()
{
    // The dialog stays until the export has stopped; it closes itself then.
    if (m_running)
        cancel();
    else
        QDialog::reject();
}

} // namespace lumetra
