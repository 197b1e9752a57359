/*
 * A fixed-size sunken frame that paints an optional caption behind two child labels: the image
 * label, whose picture stretches to whatever geometry it is given, starting at the idle place, and
 * the file-name label, placed along the bottom on every resize. Setting an unchanged caption
 * causes no repaint.
 */
#include "browser/ui/previewpanel.h"

#include "browser/previewfit.h"

#include <QLabel>
#include <QPainter>

namespace lumetra {

PreviewPanel::PreviewPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnPreview"));
    // Lowered outer and inner bevels, 2 pixels each.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMidLineWidth(0);
    setFixedSize(PreviewGeometry::PanelWidth, PreviewGeometry::PanelHeight);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("PreviewImage"));
    // The pixmap is stretched to the label, so moving and sizing the label is what scales the
    // picture.
    m_image->setScaledContents(true);
    m_image->setGeometry(PreviewGeometry::IdleLeft, PreviewGeometry::IdleTop,
                         PreviewGeometry::IdleWidth, PreviewGeometry::IdleHeight);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("lbPreviewFile"));
    m_file->setAlignment(Qt::AlignCenter);
    m_file->setTextFormat(Qt::PlainText);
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
    const QRect c = contentsRect();
    const int h = m_file->sizeHint().height();
    // With the 2-pixel frame the contents rect runs from 2,2 to 199,184, so a label 16 high sits
    // at left 4, top 167, width 194.
    m_file->setGeometry(c.left() + 2, c.bottom() - h - 1, c.width() - 4, h);
}

} // namespace lumetra
