// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures a track's integrated loudness (EBU R128) from its sound, block by
// block. The program's one implementation is libebur128's
// (src/platform/ebur128/).
#include <functional>
#include <memory>

namespace lumetra {

class LoudnessMeter {
public:
    virtual ~LoudnessMeter() = default;
    // Starts a new measurement of stereo sound at the given rate; false when
    // the meter cannot be had.
    virtual bool start(int sampleRate) = 0;
    virtual void add(const float *left, const float *right, int frames) = 0;
    // The integrated loudness of all added, in LUFS: -infinity for silence.
    virtual double integratedLufs() const = 0;
    // The highest sample added, 1 = full scale.
    virtual double samplePeak() const = 0;
};

using LoudnessMeters = std::function<std::unique_ptr<LoudnessMeter>()>;

} // namespace lumetra
