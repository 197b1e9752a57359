// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/crossfade.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace lumetra {

Crossfade::Crossfade(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Crossfade"));
    // Every paint covers the whole widget with the old picture first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks fall through to the show beneath while the fade covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Crossfade::frame);
    hide();
}

void Crossfade::start(const QPixmap &from, const QPixmap &to, int milliseconds, double frameRate)
{
    start(Side{from, {}}, Side{to, {}}, milliseconds, frameRate);
}

void Crossfade::start(Side from, Side to, int milliseconds, double frameRate)
{
    m_from = std::move(from);
    m_to = std::move(to);
    // At least 1 ms, so the progress division never divides by zero.
    m_length = qMax(1, milliseconds);
    // A rate of 1 or less, such as an unknown one of 0, is taken as 60.
    const double rate = frameRate > 1 ? frameRate : 60.0;
    m_framesPainted = 0;
    // A 500 ms fade at 60 Hz expects floor(30) = 30 frames.
    m_framesExpected = int(std::floor(m_length * rate / 1000.0));
    m_progress = 0;
    m_heldAt = -1;
    m_offset = 0;
    m_clock.start();
    // 60 Hz gives a 17 ms interval; very high rates still tick at least every 1 ms.
    m_timer.start(qMax(1, int(std::lround(1000.0 / rate))));
    show();
    raise();
    update();
}

void Crossfade::frame()
{
    // While held the timer keeps firing but progress stays frozen.
    if (m_heldAt >= 0)
        return;
    // Held time is subtracted: held at 200 ms and resumed at 700, the offset is 500, so at 900 ms
    // a 1000 ms fade is at 0.4.
    m_progress = std::min(1.0, double(m_clock.elapsed() - m_offset) / m_length);
    if (m_progress >= 1.0) {
        finish();
        return;
    }
    update();
}

void Crossfade::hold()
{
    // A second hold while already held keeps the first moment.
    if (isRunning() && m_heldAt < 0)
        m_heldAt = m_clock.elapsed();
}

void Crossfade::resume()
{
    if (m_heldAt >= 0) {
        m_offset += m_clock.elapsed() - m_heldAt;
        m_heldAt = -1;
    }
}

void Crossfade::finish()
{
    // finished is emitted only when a fade was running, so calling finish while idle emits
    // nothing.
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    m_progress = 1.0;
    m_heldAt = -1;
    hide();
    // The pictures and the layer are dropped so their memory is not kept between fades.
    m_from = Side();
    m_to = Side();
    m_layer = QImage();
    if (wasRunning)
        emit finished();
}

void Crossfade::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawPixmap(0, 0, m_from.ground);
    if (m_from.moving)
        m_from.moving(p);
    if (m_to.moving) {
        // The new side whole (its ground and the picture over it), then
        // faded in as one, as a still one is.
        const QSize size = m_to.ground.size();
        // The layer is reallocated only when the size changes and is otherwise reused for every
        // frame.
        if (m_layer.size() != size)
            m_layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(m_to.ground.devicePixelRatio());
        QPainter layer(&m_layer);
        // Source mode replaces the last frame's pixels, alpha included, instead of blending over
        // them.
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.drawPixmap(0, 0, m_to.ground);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_to.moving(layer);
        layer.end();
        // At progress 0 only the old side shows; at 1 the new side covers it.
        p.setOpacity(m_progress);
        p.drawImage(0, 0, m_layer);
    } else {
        p.setOpacity(m_progress);
        p.drawPixmap(0, 0, m_to.ground);
    }
    // Counted so framesPainted can be compared with framesExpected after the fade.
    ++m_framesPainted;
}

} // namespace lumetra
