// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lumetra {

// A crossfade from one picture of the show to the next: the old picture, and
// over it the new one with an opacity rising from 0 to 1, repainted at the
// display's frame rate. It covers the region the two pictures were taken of
// and hides when done; the show's timing never waits for it.
class Crossfade : public QWidget {
    Q_OBJECT
public:
    explicit Crossfade(QWidget *parent = nullptr);

    // One of the two pictures: a picture of this widget's geometry and, for
    // a slide that moves, what draws the moving picture over it at each
    // frame (in this widget's coordinates).
    struct Side {
        QPixmap ground;
        std::function<void(QPainter &)> moving;
    };

    // Fades from `from` to `to` (pictures of this widget's geometry) over
    // `milliseconds`, with frames every 1000 / `frameRate` ms.
    void start(const QPixmap &from, const QPixmap &to, int milliseconds, double frameRate);
    // The same with sides that may move: both go on moving while they fade.
    void start(Side from, Side to, int milliseconds, double frameRate);
    // Ends at once on the new picture (the user stepped again, the show ended).
    void finish();
    bool isRunning() const { return m_timer.isActive(); }
    // How far the fade has come, 0 to 1.
    double progress() const { return m_progress; }
    // Holds the fade where it is (pictures of a fade half way); resume() goes on.
    void hold();
    void resume();

    // Frames painted in the last fade, and the frames its length and the
    // frame rate called for.
    int framesPainted() const { return m_framesPainted; }
    int framesExpected() const { return m_framesExpected; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void frame();

    QTimer m_timer;
    QElapsedTimer m_clock;
    Side m_from;
    Side m_to;
    QImage m_layer; // the moving new side, drawn whole before it is faded in
    int m_length = 0;
    qint64 m_heldAt = -1;
    qint64 m_offset = 0;
    double m_progress = 1.0;
    int m_framesPainted = 0;
    int m_framesExpected = 0;
};

} // namespace lumetra
