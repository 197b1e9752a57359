// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ebur128/ebur128meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumetra {

// State keeps the libebur128 handle out of the header behind a forward declaration; its destructor
// frees the handle only when one was created.
struct Ebur128Meter::State {
    ebur128_state *st = nullptr;
    ~State()
    {
        if (st)
            ebur128_destroy(&st);
    }
};

Ebur128Meter::Ebur128Meter() : m_state(std::make_unique<State>()) {}

Ebur128Meter::~Ebur128Meter() = default;

bool Ebur128Meter::start(int sampleRate)
{
    // Calling start() again discards the earlier measurement and begins anew; a failed init leaves
    // st null, so add() and the readers then do nothing.
    if (m_state->st)
        ebur128_destroy(&m_state->st);
    m_state->st = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    return m_state->st != nullptr;
}

void Ebur128Meter::add(const float *left, const float *right, int frames)
{
    if (!m_state->st || frames <= 0)
        return;
    // The library takes interleaved frames, so the reused buffer holds two floats a frame: 512
    // frames become 1024 values, L0 R0 L1 R1 and so on.
    m_interleaved.resize(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        m_interleaved[2 * size_t(i)] = left[i];
        m_interleaved[2 * size_t(i) + 1] = right[i];
    }
    ebur128_add_frames_float(m_state->st, m_interleaved.data(), size_t(frames));
}

double Ebur128Meter::integratedLufs() const
{
    double lufs = -std::numeric_limits<double>::infinity();
    // No meter, or no loudness to report yet, both give negative infinity.
    if (!m_state->st || ebur128_loudness_global(m_state->st, &lufs) != EBUR128_SUCCESS)
        return -std::numeric_limits<double>::infinity();
    return lufs;
}

double Ebur128Meter::samplePeak() const
{
    double peak = 0;
    // The louder of the two channels' sample peaks; a channel whose query fails counts as 0, as
    // does a meter never started.
    for (unsigned int c = 0; m_state->st && c < 2; ++c) {
        double p = 0;
        if (ebur128_sample_peak(m_state->st, c, &p) == EBUR128_SUCCESS)
            peak = std::max(peak, p);
    }
    return peak;
}

} // namespace lumetra
