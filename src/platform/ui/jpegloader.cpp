#include "platform/ui/jpegloader.h"

#include <QFileInfo>
#include <QImageReader>

namespace lumetra {

JpegLoader::JpegLoader() = default;
JpegLoader::~JpegLoader() = default;

bool JpegLoader::open(const QString &path)
{
    m_path = path;
    m_size = QSize();
    m_rotated = false;
    m_error.clear();
    m_reader.reset();
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("not a file");
        return false;
    }
    m_reader = std::make_unique<QImageReader>(path, "jpeg");
    m_reader->setAutoTransform(true);
    const QSize stored = m_reader->size();
    if (!stored.isValid() || stored.isEmpty()) {
        m_error = m_reader->errorString();
        m_reader.reset();
        return false;
    }
    m_rotated = m_reader->transformation().testFlag(QImageIOHandler::TransformationRotate90);
    m_size = m_rotated ? stored.transposed() : stored;
    return true;
}

QImage JpegLoader::read(const QSize &size)
{
    if (!m_size.isValid())
        return QImage();
    // A second read of the same image needs a reader of its own.
    std::unique_ptr<QImageReader> reader = std::move(m_reader);
    if (!reader) {
        reader = std::make_unique<QImageReader>(m_path, "jpeg");
        reader->setAutoTransform(true);
    }
    if (size.isValid() && !size.isEmpty() && size != m_size)
        reader->setScaledSize(m_rotated ? size.transposed() : size);
    QImage image = reader->read();
    if (image.isNull())
        m_error = reader->errorString();
    return image;
}

void JpegLoader::raiseAllocationLimit(int megabytes)
{
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

QImage JpegLoader::load(const QString &path, const QSize &size)
{
    JpegLoader loader;
    if (!loader.open(path))
        return QImage();
    return loader.read(size);
}

} // namespace lumetra
