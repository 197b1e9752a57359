// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/slidemotion.h"

#include <QImage>
#include <QWidget>

#include <functional>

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
    // A still picture.
    void setPicture(const QImage &image);
    // A moving one: `image` is the picture of `natural` size as decoded, and
    // each paint draws the frame `frameNow` gives (where the motion stands
    // then). The widget lies over the image area at `areaOrigin` (the image
    // area's top-left corner in the widget's coordinates).
    void setMovingPicture(const QImage &image, const QSize &natural, std::function<MotionFrame()> frameNow,
                          const QPoint &areaOrigin);
    bool isMoving() const { return bool(m_frameNow); }
    // The frame painted last (a moving picture).
    const MotionFrame &paintedFrame() const { return m_painted; }
    // Paints of a moving picture since it was set.
    int framesPainted() const { return m_framesPainted; }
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
    QSize m_natural;
    std::function<MotionFrame()> m_frameNow;
    QPoint m_areaOrigin;
    MotionFrame m_painted;
    int m_framesPainted = 0;
};

} // namespace lumetra
