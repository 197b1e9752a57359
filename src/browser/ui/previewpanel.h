#pragma once
#include <QFrame>

class QLabel;

namespace lumetra {

// The preview pane (pnPreview): a sunken panel of 202 x 187 pixels whose own
// caption (the "Cannot read: " text) shows when the image control is hidden,
// holding the image control PreviewImage and the file-name label along its
// bottom, lbPreviewFile.
class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);

    QLabel *image() const { return m_image; }
    QLabel *fileLabel() const { return m_file; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_caption;
    QLabel *m_image;
    QLabel *m_file;
};

} // namespace lumetra
