// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRandomGenerator>

namespace lumetra {

// The order in which a show's positions map to slides. In order, position i
// is slide i. Shuffled, each pass through the show is a new random order of
// all slides without repeats, and a pass never begins with the slide the pass
// before it ended with. Passes already shown are kept (a few), so stepping
// back across a pass boundary goes back along the order that was shown.
class ShowOrder {
public:
    // Passes kept behind the current one for Back.
    static constexpr int KeptPasses = 4;

    explicit ShowOrder(quint32 seed = QRandomGenerator::global()->generate());

    // A new show of `count` slides: one pass, the first.
    void reset(int count, bool shuffle);
    // Shuffle on or off from the next pass on.
    void setShuffle(bool on) { m_shuffle = on; }
    bool shuffle() const { return m_shuffle; }
    int count() const { return m_count; }

    // The slide at `position` of the current pass.
    int slideAt(int position) const;
    // The pass after the current one begins (made when first needed).
    void nextPass();
    // Back across the start of the pass: the pass before it, when kept.
    // Returns false (the current pass stays) when none is kept.
    bool previousPass();
    // The slide the next pass begins with, and the slide at `position` of
    // the pass before (the current pass when none is kept), without moving.
    int firstOfNextPass();
    int slideOfPreviousPass(int position) const;

    // One pass of `count` slides in random order, not beginning with
    // `avoidFirst` when there are two slides or more.
    static QList<int> shuffledPass(int count, int avoidFirst, QRandomGenerator &random);

private:
    QList<int> makePass(int avoidFirst);

    QRandomGenerator m_random;
    bool m_shuffle = false;
    int m_count = 0;
    QList<QList<int>> m_passes; // kept passes, the current one and at most one ahead
    int m_current = 0;
};

} // namespace lumetra
