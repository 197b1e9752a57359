// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/jpegloader.h"

#include "platform/jpegcheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace lumetra {

namespace {

// Set on a thread whose decode was stopped on purpose: the decoder's
// complaint about the data ending early is then expected, and not printed.
thread_local bool t_stoppedOnPurpose = false;
std::atomic<QtMessageHandler> g_nextHandler{nullptr};

void quietWhenStopped(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_stoppedOnPurpose && context.category
        && qstrncmp(context.category, "qt.gui.imageio.jpeg", 19) == 0)
        return;
    if (const QtMessageHandler next = g_nextHandler.load())
        next(type, context, message);
}

void installQuietHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { g_nextHandler = qInstallMessageHandler(quietWhenStopped); });
}

// A device whose reads fail once the flag is set: the decoder then meets the
// end of its data at once. Over a whole file or a part of one.
template <class Device>
class Abortable : public Device {
public:
    template <class Source>
    Abortable(const Source &source, const std::atomic_bool *abort)
        : Device(source)
        , m_abort(abort)
    {
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_abort->load(std::memory_order_relaxed)) {
            t_stoppedOnPurpose = true;
            return -1;
        }
        return Device::readData(data, maxSize);
    }

private:
    const std::atomic_bool *m_abort;
};
using AbortableFile = Abortable<QFile>;
using AbortablePart = Abortable<FilePartDevice>;

} // namespace

JpegLoader::JpegLoader(DecodeBudget budget)
    : m_budget(budget)
    , m_available(budget)
{
}

JpegLoader::~JpegLoader() = default;

QString JpegLoader::failure(const QString &decoderError) const
{
    const QString cause = jpegDefectText(checkJpegFile(m_part));
    if (!cause.isEmpty())
        return cause;
    return decoderError.isEmpty() || decoderError == QLatin1String("Unknown error")
               ? QCoreApplication::translate("JpegLoader", "the image cannot be decoded")
               : decoderError;
}

std::unique_ptr<QImageReader> JpegLoader::makeReader()
{
    std::unique_ptr<QImageReader> reader;
    if (m_abort || !m_part.isWhole()) {
        if (m_abort)
            installQuietHandler();
        reader = std::make_unique<QImageReader>();
        if (m_part.isWhole())
            m_file = std::make_unique<AbortableFile>(m_part.path, m_abort);
        else if (m_abort)
            m_file = std::make_unique<AbortablePart>(m_part, m_abort);
        else
            m_file = std::make_unique<FilePartDevice>(m_part);
        if (m_file->open(QIODevice::ReadOnly))
            reader->setDevice(m_file.get());
        reader->setFormat("jpeg");
    } else {
        reader = std::make_unique<QImageReader>(m_part.path, "jpeg");
    }
    reader->setAutoTransform(true);
    return reader;
}

bool JpegLoader::open(const QString &path)
{
    return open(FilePart::whole(path));
}

bool JpegLoader::open(const FilePart &part)
{
    m_part = part;
    m_size = QSize();
    m_rotated = false;
    m_error.clear();
    m_reader.reset();
    m_available = m_budget;
    if (!QFileInfo(part.path).isFile()) {
        m_error = failure(QString());
        return false;
    }
    m_reader = makeReader();
    const QSize stored = m_reader->size();
    t_stoppedOnPurpose = false;
    if (!stored.isValid() || stored.isEmpty()) {
        m_error = failure(m_reader->errorString());
        m_reader.reset();
        return false;
    }
    // Before anything is decoded, what libjpeg would take beside the picture
    // (its markers tell): the coefficients of the whole image count against
    // the one budget, and a file of more scans than pictures have is refused.
    const JpegDecodeCost cost = jpegDecodeCostOfFile(part);
    if (cost.scans > JpegMostScans) {
        m_error = QCoreApplication::translate("JpegLoader", "the image is stored in too many scans (more than %1)")
                      .arg(JpegMostScans);
        m_reader.reset();
        return false;
    }
    m_available = DecodeBudget(std::max<qint64>(0, m_budget.bytes() - cost.coefficientBytes));
    m_rotated = m_reader->transformation().testFlag(QImageIOHandler::TransformationRotate90);
    m_size = m_rotated ? stored.transposed() : stored;
    return true;
}

QImage JpegLoader::read(const QSize &size)
{
    if (!m_size.isValid())
        return QImage();
    if (!m_available.allows(m_size, size)) {
        m_error = QCoreApplication::translate("JpegLoader", "the image is too large to decode (%1 x %2 pixels)")
                      .arg(m_size.width())
                      .arg(m_size.height());
        return QImage();
    }
    // A second read of the same image needs a reader of its own.
    std::unique_ptr<QImageReader> reader = std::move(m_reader);
    if (!reader)
        reader = makeReader();
    if (size.isValid() && !size.isEmpty() && size != m_size)
        reader->setScaledSize(m_rotated ? size.transposed() : size);
    QImage image = reader->read();
    t_stoppedOnPurpose = false;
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
