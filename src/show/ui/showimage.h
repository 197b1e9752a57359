// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>
#include <QWidget>

namespace lumetra {

// The show window's image control (jpgImage): draws its picture scaled to
// its own size while stretching is on ("Fit Image to &Window"), at its natural
// size and centred otherwise. It paints the image as it is, without a pixmap
// copy, so a photo shown at its natural size costs its pixels once.
class ShowImage : public QWidget {
    Q_OBJECT
public:
    explicit ShowImage(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &image);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_stretch = true;
};

} // namespace lumetra
