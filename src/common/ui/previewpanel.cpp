// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/previewpanel.h"

#include "common/previewfit.h"
#include "common/ui/icons.h"
#include "common/ui/previewloader.h"
#include "document/paths.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace lumetra {

namespace {

// The hourglass for the whole application, restored on every path out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PreviewPanel::PreviewPanel(QWidget *parent)
    : QFrame(parent)
    , m_heading(tr("Preview"))
    , m_loader(new PreviewLoader(this))
    , m_noPreview(Icons::noPreview())
{
    setObjectName(QStringLiteral("pnPreview"));
    // Lowered outer and inner bevels, 2 pixels each.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMidLineWidth(0);
    setFixedSize(PreviewGeometry::PanelWidth, PreviewGeometry::PanelHeight);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("PreviewImage"));
    m_image->setScaledContents(true);
    m_image->setGeometry(PreviewGeometry::IdleLeft, PreviewGeometry::IdleTop,
                         PreviewGeometry::IdleWidth, PreviewGeometry::IdleHeight);
    m_image->setPixmap(m_noPreview);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("lbPreviewFile"));
    m_file->setAlignment(Qt::AlignCenter);
    m_file->setTextFormat(Qt::PlainText);

    connect(m_loader, &PreviewLoader::ready, this, [this](const PreviewPicture &picture) {
        if (!m_pending)
            return;
        endPending();
        // The picture goes and comes in one step: the pane is never empty.
        beginPreview(m_pendingPath, m_pendingSlide);
        emit previewFinished(present(picture));
    });
}

PreviewPanel::~PreviewPanel()
{
    endPending();
}

void PreviewPanel::beginPreview(const QString &path, int slide)
{
    setHeading(slide < 0 ? tr("Preview")
                         : tr("Preview: Slide #%1").arg(slide + 1));
    setCaption(QString());
    setFileName(localName(path));
    m_image->resize(PreviewGeometry::BoxWidth, PreviewGeometry::ImageHeight);
    m_image->hide();
}

bool PreviewPanel::present(const PreviewPicture &picture)
{
    if (!picture.ok || picture.image.isNull()) {
        m_image->setPixmap(QPixmap());
        setCaption(tr("Cannot read: %1").arg(localName(picture.path)));
        return false;
    }
    const PreviewPlacement &place = picture.place;
    m_image->setGeometry(place.left, place.top, place.width, place.height);
    m_image->setPixmap(QPixmap::fromImage(picture.image));
    m_image->show();
    return true;
}

bool PreviewPanel::ShowPreview(const QString &path, int slide)
{
    // A preview under way is overtaken by this one.
    m_loader->cancel();
    endPending();
    beginPreview(path, slide);
    WaitCursor wait;
    if (std::optional<PreviewPicture> held = m_loader->held(path))
        return present(*held);
    try {
        return present(preparePreview(path, m_loader->store(), m_loader->keepOut()));
    } catch (const std::exception &) {
        PreviewPicture failed;
        failed.path = path;
        return present(failed);
    }
}

void PreviewPanel::requestPreview(const QString &path, int slide, const QStringList &ahead)
{
    // The heading and the name follow the selection at once; the picture (or
    // the "Cannot read: " text) on screen stays until the new one is ready,
    // so stepping through the list never shows an empty pane in between.
    setHeading(slide < 0 ? tr("Preview") : tr("Preview: Slide #%1").arg(slide + 1));
    setFileName(localName(path));
    m_pendingPath = path;
    m_pendingSlide = slide;
    // Pending before asking: a picture that is ready comes inside the call.
    m_pending = true;
    if (!m_loader->request(path, ahead) && m_pending && !m_busyCursor) {
        // The pointer with the busy sign while a picture is on its way: the
        // list and the keys go on working meanwhile.
        m_busyCursor = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
}

void PreviewPanel::useThumbnailCache(const QString &programCache)
{
    m_loader->setStore(ThumbnailStore(thumbnailRoot(), programCache));
}

void PreviewPanel::keepThumbnailsOutOf(const QStringList &folders)
{
    m_loader->setKeepOut(folders);
}

void PreviewPanel::endPending()
{
    m_pending = false;
    if (m_busyCursor) {
        m_busyCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

void PreviewPanel::ClearPreview()
{
    m_loader->cancel();
    endPending();
    m_image->setGeometry(PreviewGeometry::IdleLeft, PreviewGeometry::IdleTop,
                         PreviewGeometry::IdleWidth, PreviewGeometry::IdleHeight);
    m_image->setPixmap(m_noPreview);
    // After a failed preview the image was hidden behind the "Cannot read: "
    // text; with nothing to preview that text would name a file no longer in
    // view, so the pane goes back to its idle picture.
    setCaption(QString());
    m_image->show();
    setHeading(tr("No Preview"));
    setFileName(QString());
}

void PreviewPanel::blankPreview()
{
    m_loader->cancel();
    endPending();
    m_image->setPixmap(QPixmap());
    setFileName(QString());
}

QString PreviewPanel::shownFileName() const
{
    return m_file->text();
}

void PreviewPanel::setFileName(const QString &name)
{
    m_fileName = name;
    m_file->setToolTip(name);
    placeFileLabel();
}

QRect PreviewPanel::imageGeometry() const
{
    return m_image->geometry();
}

bool PreviewPanel::imageShown() const
{
    return !m_image->isHidden();
}

QPixmap PreviewPanel::picture() const
{
    return m_image->pixmap();
}

void PreviewPanel::setHeading(const QString &text)
{
    m_heading = text;
    emit headingChanged(text);
}

void PreviewPanel::setCaption(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    update();
}

void PreviewPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect r = contentsRect().adjusted(6, 0, -6, 0);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

void PreviewPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeFileLabel();
}

// The label along the bottom; a long name loses its middle, so that both
// its start and its extension stay readable.
void PreviewPanel::placeFileLabel()
{
    const QRect c = contentsRect();
    const int h = m_file->fontMetrics().height() + 2;
    m_file->setGeometry(c.left() + 2, c.bottom() - h - 1, c.width() - 4, h);
    m_file->setText(m_file->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle,
                                                     m_file->contentsRect().width()));
}

} // namespace lumetra
