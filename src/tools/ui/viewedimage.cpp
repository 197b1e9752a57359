#include "tools/ui/viewedimage.h"

#include "tools/viewerdecode.h"

#include <algorithm>
#include <climits>

namespace lumetra {

ViewedImage::ViewedImage()
{
    setDecodeLimit(decodeLimitBytes(physicalMemoryBytes()));
}

void ViewedImage::setDecodeLimit(qint64 bytes)
{
    m_limit = bytes;
    // The decodes planned here stay within `bytes`; Qt's limit must let
    // them through, with room for the decoder's intermediate picture (at a
    // power-of-two scale, larger than the size asked for).
    JpegLoader::raiseAllocationLimit(int(std::min<qint64>(bytes / (1024 * 1024) * 2, INT_MAX)));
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
    if (!m_loader.open(path)) {
        m_error = m_loader.errorString();
        return false;
    }
    m_size = m_loader.size();
    return true;
}

bool ViewedImage::prepare(QSize shown)
{
    if (m_size.isEmpty())
        return false;
    const QSize wanted = decodeSizeFor(m_size, shown, m_limit);
    if (!m_picture.isNull() && !needsDecode(m_picture.size(), wanted))
        return true;
    // The smaller picture goes first, so the two are never held at once.
    const QSize previous = m_picture.size();
    m_picture = QImage();
    m_picture = decode(wanted);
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
    const QSize wanted = decodeSizeFor(m_size, target, m_limit);
    if (!needsDecode(m_picture.size(), wanted))
        return m_picture;
    return decode(wanted);
}

} // namespace lumetra
