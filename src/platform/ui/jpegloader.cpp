#include "platform/ui/jpegloader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutex>

#include <mutex>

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
    const int limit = allocationLimitMB(m_size, size);
    if (limit > MaxDecodeMB) {
        m_error = QStringLiteral("The image is too large to decode (%1 x %2 pixels).")
                      .arg(m_size.width())
                      .arg(m_size.height());
        return QImage();
    }
    raiseAllocationLimit(limit);
    QImage image = reader->read();
    if (image.isNull())
        m_error = reader->errorString();
    return image;
}

int JpegLoader::allocationLimitMB(const QSize &fullSize, const QSize &target)
{
    qint64 w = qMax(0, fullSize.width());
    qint64 h = qMax(0, fullSize.height());
    if (target.isValid() && !target.isEmpty() && target.width() < w && target.height() < h) {
        // libjpeg decodes at the largest of 1/8, 1/4 and 1/2 that still
        // covers the target; the step to the exact size is a small copy.
        const qint64 ratio = qMin(w / target.width(), h / target.height());
        const qint64 denom = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
        w = (w + denom - 1) / denom;
        h = (h + denom - 1) / denom;
    }
    // 32 bits per pixel, rounded up to whole megabytes, never below Qt's own
    // default.
    const qint64 mb = (w * h * 4 + (1 << 20) - 1) >> 20;
    return int(qBound<qint64>(128, mb, qint64(MaxDecodeMB) + 1));
}

void JpegLoader::raiseAllocationLimit(int megabytes)
{
    // The limit is one for the whole program and the show decodes on worker
    // threads: lowering it for a small picture could make a large one being
    // decoded elsewhere fail. So it only rises, and the bound on what one
    // decode may take is kept by read() itself.
    static QBasicMutex lock;
    const std::lock_guard<QBasicMutex> guard(lock);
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
