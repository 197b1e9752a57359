// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures with the make-up of photographs, for measuring what the video
// writer spends on them: a sky's gradient, hills and things in the light,
// and texture whose detail falls off with its scale as in nature (each
// octave half as strong as the one twice its size), so that a picture
// shrunk to a video's frame keeps the detail a photo would. Flat colour or
// plain noise would tell nothing about photos: an encoder spends next to
// nothing on the one and everything on the other. Header-only; used by the
// tests and the benchmarks of the export.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumetra::test {

// How much fine detail the picture holds.
enum class PhotoDetail {
    Smooth,  // sky, sea, a portrait against a wall: gradients and soft shapes
    Natural, // a landscape: smooth sky above, grass, trees and rock below
    Busy,    // a forest, a crowd, a market: detail everywhere
};

namespace photo_detail {

// Value noise of one octave: random values on a grid of `cell` pixels,
// blended smoothly between the grid's points, from -1 to 1.
inline void addOctave(std::vector<float> &field, int w, int h, int cell, float amplitude,
                      QRandomGenerator &random)
{
    const int gw = w / cell + 2, gh = h / cell + 2;
    std::vector<float> grid(size_t(gw) * size_t(gh));
    for (float &v : grid)
        v = float(random.generateDouble() * 2 - 1);
    for (int y = 0; y < h; ++y) {
        const float fy = float(y) / float(cell);
        const int gy = int(fy);
        float ty = fy - float(gy);
        ty = ty * ty * (3 - 2 * ty);
        const float *row0 = grid.data() + size_t(gy) * size_t(gw);
        const float *row1 = row0 + gw;
        float *out = field.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(cell);
            const int gx = int(fx);
            float tx = fx - float(gx);
            tx = tx * tx * (3 - 2 * tx);
            const float top = row0[gx] + (row0[gx + 1] - row0[gx]) * tx;
            const float bottom = row1[gx] + (row1[gx + 1] - row1[gx]) * tx;
            out[x] += amplitude * (top + (bottom - top) * ty);
        }
    }
}

// Texture from the picture's size down to two pixels, each octave half as
// strong as the one above: about -1 to 1.
inline std::vector<float> naturalTexture(int w, int h, QRandomGenerator &random)
{
    std::vector<float> field(size_t(w) * size_t(h), 0.0f);
    float amplitude = 0.5f;
    for (int cell = std::max(2, std::max(w, h) / 4); cell >= 2; cell /= 2) {
        addOctave(field, w, h, cell, amplitude, random);
        amplitude *= 0.5f;
    }
    return field;
}

} // namespace photo_detail

inline QImage photoLike(int w, int h, int seed, PhotoDetail detail = PhotoDetail::Natural)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    {
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 230));
        sky.setColorAt(1, QColor::fromHsv((seed * 47 + 40) % 360, 60, 255));
        p.fillRect(img.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            p.setBrush(QColor::fromHsv(int(random.bounded(360)), 80 + int(random.bounded(150)),
                                       60 + int(random.bounded(180))));
            const int r = w / 20 + int(random.bounded(std::max(1, w / 6)));
            p.drawEllipse(QPoint(int(random.bounded(std::max(1, w))), h / 2 + int(random.bounded(std::max(1, h / 2)))),
                          r, r / 2);
        }
    }
    // Texture: how strong it is (in levels of 255) at the top and at the
    // bottom of the picture, and the grain of the sensor.
    float above = 0, below = 0;
    int grain = 3;
    switch (detail) {
    case PhotoDetail::Smooth:
        break;
    case PhotoDetail::Natural:
        above = 8;
        below = 70;
        break;
    case PhotoDetail::Busy:
        above = 70;
        below = 90;
        grain = 4;
        break;
    }
    std::vector<float> light, tint;
    if (below > 0) {
        light = photo_detail::naturalTexture(w, h, random);
        tint = photo_detail::naturalTexture(w, h, random);
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // The ground's texture comes in below the horizon.
        const float t = std::clamp((float(y) / float(h) - 0.35f) / 0.2f, 0.0f, 1.0f);
        const float strength = above + (below - above) * t;
        for (int x = 0; x < w; ++x) {
            float l = float(int(random.bounded(2 * grain + 1)) - grain);
            float c = 0;
            if (!light.empty()) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                l += strength * light[i];
                c = strength * 0.4f * tint[i];
            }
            const QRgb px = line[x];
            line[x] = qRgb(std::clamp(int(float(qRed(px)) + l + c), 0, 255),
                           std::clamp(int(float(qGreen(px)) + l), 0, 255),
                           std::clamp(int(float(qBlue(px)) + l - c), 0, 255));
        }
    }
    return img;
}

} // namespace lumetra::test
