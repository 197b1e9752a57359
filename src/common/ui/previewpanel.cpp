#include "common/ui/previewpanel.h"

#include "common/previewfit.h"
#include "common/ui/icons.h"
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
}

bool PreviewPanel::ShowPreview(const QString &path, int slide)
{
    setHeading(slide < 0 ? QStringLiteral("Preview")
                         : QStringLiteral("Preview: Slide #%1").arg(slide + 1));
    WaitCursor wait;
    setCaption(QString());
    setFileName(localName(path));
    m_image->resize(PreviewGeometry::BoxWidth, PreviewGeometry::ImageHeight);
    m_image->hide();

    QImage image;
    PreviewPlacement place;
    try {
        if (m_jpeg.open(path)) {
            place = previewFit(m_jpeg.size().width(), m_jpeg.size().height());
            // Decoded straight at the size shown.
            image = m_jpeg.read(QSize(place.width, place.height));
        }
    } catch (const std::exception &) {
        image = QImage();
    }
    if (image.isNull()) {
        m_image->setPixmap(QPixmap());
        setCaption(QStringLiteral("Cannot read: ") + localName(path));
        return false;
    }
    m_image->setGeometry(place.left, place.top, place.width, place.height);
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->show();
    return true;
}

void PreviewPanel::ClearPreview()
{
    m_image->setGeometry(PreviewGeometry::IdleLeft, PreviewGeometry::IdleTop,
                         PreviewGeometry::IdleWidth, PreviewGeometry::IdleHeight);
    m_image->setPixmap(m_noPreview);
    // After a failed preview the image was hidden behind the "Cannot read: "
    // text; with nothing to preview that text would name a file no longer in
    // view, so the pane goes back to its idle picture.
    setCaption(QString());
    m_image->show();
    setHeading(QStringLiteral("No Preview"));
    setFileName(QString());
}

void PreviewPanel::blankPreview()
{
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
