#pragma once
#include "platform/ui/jpegloader.h"

#include <QFrame>
#include <QPixmap>

class QLabel;

namespace lumetra {

// The preview pane (pnPreview): a sunken panel of 202 x 187 pixels holding the
// image control PreviewImage and, along its bottom, the file-name label
// lbPreviewFile; its own caption (the "Cannot read: " text) shows when the
// image control is hidden. It loads and clears its own picture, and tells the
// heading above it (lbSlideNo) what to say.
class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget *parent = nullptr);

    // ShowPreview: the image at path, decoded at the size shown; slide is its
    // index among the show's slides, or -1. False when it cannot be read.
    bool ShowPreview(const QString &path, int slide);
    // ClearPreview: the idle picture, no file name, heading "No Preview".
    void ClearPreview();
    // An empty pane without the idle picture (a new show starts so).
    void blankPreview();

    // What the pane shows, for the tests and the windows that read it.
    QString caption() const { return m_caption; }
    QString heading() const { return m_heading; }
    QString fileName() const { return m_fileName; }
    // The label's text: the name, cut in the middle when it does not fit (its
    // tooltip holds the whole name).
    QString shownFileName() const;
    QRect imageGeometry() const;
    bool imageShown() const;
    QPixmap picture() const;

signals:
    // The heading above the pane changed ("Preview", "Preview: Slide #3", ...).
    void headingChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCaption(const QString &text);
    void setHeading(const QString &text);
    void setFileName(const QString &name);
    void placeFileLabel();

    QString m_caption;
    QString m_fileName;
    QString m_heading = QStringLiteral("Preview");
    QLabel *m_image;
    QLabel *m_file;
    JpegLoader m_jpeg;
    QPixmap m_noPreview;
};

} // namespace lumetra
