// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/loudnessmeter.h"

#include <memory>
#include <vector>

namespace lumetra {

// The loudness meter on libebur128: integrated loudness and sample peak.
class Ebur128Meter : public LoudnessMeter {
public:
    Ebur128Meter();
    ~Ebur128Meter() override;
    Ebur128Meter(const Ebur128Meter &) = delete;
    Ebur128Meter &operator=(const Ebur128Meter &) = delete;

    bool start(int sampleRate) override;
    void add(const float *left, const float *right, int frames) override;
    double integratedLufs() const override;
    double samplePeak() const override;

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::vector<float> m_interleaved;
};

} // namespace lumetra
