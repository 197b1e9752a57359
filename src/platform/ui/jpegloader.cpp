#include "platform/ui/jpegloader.h"

#include "platform/jpegcheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace lumetra {

JpegLoader::JpegLoader(DecodeBudget budget)
    : m_budget(budget)
{
}

JpegLoader::~JpegLoader() = default;

QString JpegLoader::failure(const QString &decoderError) const
{
    const QString cause = jpegDefectText(checkJpegFile(m_path));
    if (!cause.isEmpty())
        return cause;
    return decoderError.isEmpty() || decoderError == QLatin1String("Unknown error")
               ? QCoreApplication::translate("JpegLoader", "the image cannot be decoded")
               : decoderError;
}

bool JpegLoader::open(const QString &path)
{
    m_path = path;
    m_size = QSize();
    m_rotated = false;
    m_error.clear();
    m_reader.reset();
    if (!QFileInfo(path).isFile()) {
        m_error = failure(QString());
        return false;
    }
    m_reader = std::make_unique<QImageReader>(path, "jpeg");
    m_reader->setAutoTransform(true);
    const QSize stored = m_reader->size();
    if (!stored.isValid() || stored.isEmpty()) {
        m_error = failure(m_reader->errorString());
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
    if (!m_budget.allows(m_size, size)) {
        m_error = QCoreApplication::translate("JpegLoader", "the image is too large to decode (%1 x %2 pixels)")
                      .arg(m_size.width())
                      .arg(m_size.height());
        return QImage();
    }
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
        m_error = failure(reader->errorString());
    return image;
}

void JpegLoader::useDecodeBudget(const DecodeBudget &budget)
{
    QImageReader::setAllocationLimit(budget.megabytes());
}

DecodeBudget JpegLoader::currentDecodeBudget()
{
    const int mb = QImageReader::allocationLimit();
    // 0: Qt sets no limit; the budget's ceiling still holds.
    return DecodeBudget(mb > 0 ? qint64(mb) * DecodeBudget::MB : DecodeBudget::Ceiling);
}

QImage JpegLoader::load(const QString &path, const QSize &size)
{
    JpegLoader loader;
    if (!loader.open(path))
        return QImage();
    return loader.read(size);
}

} // namespace lumetra
