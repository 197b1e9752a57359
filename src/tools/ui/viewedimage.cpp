// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/viewedimage.h"

#include "platform/jpegcheck.h"
#include "tools/viewerdecode.h"

namespace lumetra {

ViewedImage::ViewedImage(DecodeBudget budget)
    : m_loader(budget)
{
}

QImage ViewedImage::decode(QSize size)
{
    // The loader's reader has read the header; later decodes take new ones.
    QImage image = m_loader.read(size);
    if (image.isNull())
        m_error = m_loader.errorString();
    return image;
}

bool ViewedImage::open(const QString &path)
{
    m_path = path;
    m_size = QSize();
    m_picture = QImage();
    m_error.clear();
    m_incomplete = false;
    if (!m_loader.open(path)) {
        m_error = m_loader.errorString();
        return false;
    }
    m_size = m_loader.size();
    m_incomplete = checkJpegFile(path).defect == JpegDefect::DataEndsEarly;
    return true;
}

bool ViewedImage::prepare(QSize shown)
{
    if (m_size.isEmpty())
        return false;
    const QSize wanted = decodeSizeFor(m_size, shown, budget());
    if (!m_picture.isNull() && !needsDecode(m_picture.size(), wanted))
        return true;
    // The smaller picture goes first, so the two are never held at once.
    const QSize previous = m_picture.size();
    m_picture = QImage();
    // Nothing within the budget: the loader refuses the whole size and says why.
    m_picture = decode(wanted.isEmpty() ? m_size : wanted);
    if (!m_picture.isNull())
        return true;
    if (previous.isEmpty()) {
        m_size = QSize();
    } else {
        const QString error = m_error;
        m_picture = decode(previous);
        m_error = error;
    }
    return false;
}

QImage ViewedImage::pictureFor(QSize target)
{
    if (isNull())
        return QImage();
    const QSize wanted = decodeSizeFor(m_size, target, budget());
    if (wanted.isEmpty())
        return m_picture;
    if (m_picture.size() == wanted)
        return m_picture;
    // More than the target needs: no more pixels than it shows.
    if (!needsDecode(m_picture.size(), wanted))
        return m_picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return decode(wanted);
}

} // namespace lumetra
