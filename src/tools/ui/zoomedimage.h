// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

namespace lumetra {

class ViewedImage;

// The viewer's picture (imgPix): drawn stretched to the widget's size. Only
// the part a paint event exposes is drawn, straight from the decoded picture,
// so a large photo at 200 % costs no scaled copy of the whole image.
class ZoomedImage : public QWidget {
    Q_OBJECT
public:
    explicit ZoomedImage(const ViewedImage &image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ViewedImage &m_image;
};

} // namespace lumetra
