// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showorder.h"

#include <numeric>

namespace lumetra {

ShowOrder::ShowOrder(quint32 seed)
    : m_random(seed)
{
}

QList<int> ShowOrder::shuffledPass(int count, int avoidFirst, QRandomGenerator &random)
{
    // A negative count gives an empty pass. The slides 0..n-1 are shuffled from the last index
    // down, each swapped with a random index in [0, i].
    QList<int> pass(qMax(0, count));
    std::iota(pass.begin(), pass.end(), 0);
    for (int i = pass.size() - 1; i > 0; --i)
        std::swap(pass[i], pass[int(random.bounded(i + 1))]);
    // When the pass would start with avoidFirst, slot 0 swaps with a random slot from 1 to size-1.
    // A single slide has nothing to swap with.
    if (pass.size() > 1 && pass.first() == avoidFirst)
        std::swap(pass[0], pass[1 + int(random.bounded(int(pass.size()) - 1))]);
    return pass;
}

QList<int> ShowOrder::makePass(int avoidFirst)
{
    if (m_shuffle)
        return shuffledPass(m_count, avoidFirst, m_random);
    QList<int> pass(m_count);
    std::iota(pass.begin(), pass.end(), 0);
    return pass;
}

void ShowOrder::reset(int count, bool shuffle)
{
    m_shuffle = shuffle;
    m_count = qMax(0, count);
    // Drops every kept pass. The first pass avoids nothing (-1).
    m_passes = {makePass(-1)};
    m_current = 0;
}

int ShowOrder::slideAt(int position) const
{
    // Before any reset the pass list is empty, so positions map to themselves.
    if (m_current >= m_passes.size())
        return position;
    const QList<int> &pass = m_passes.at(m_current);
    return position >= 0 && position < pass.size() ? pass.at(position) : position;
}

int ShowOrder::firstOfNextPass()
{
    // The next pass is made once and kept. A later nextPass therefore begins with the same slide
    // firstOfNextPass reported, avoiding the current pass's last slide.
    if (m_current + 1 >= m_passes.size()) {
        const QList<int> &now = m_passes.at(m_current);
        m_passes.append(makePass(now.isEmpty() ? -1 : now.last()));
    }
    const QList<int> &next = m_passes.at(m_current + 1);
    return next.isEmpty() ? 0 : next.first();
}

void ShowOrder::nextPass()
{
    firstOfNextPass();
    ++m_current;
    // Drops the oldest passes until at most KeptPasses lie behind the current one. An index of 5
    // drops one pass and becomes 4.
    while (m_current > KeptPasses) {
        m_passes.removeFirst();
        --m_current;
    }
}

bool ShowOrder::previousPass()
{
    if (m_current == 0)
        return false;
    --m_current;
    return true;
}

int ShowOrder::slideOfPreviousPass(int position) const
{
    // At the oldest kept pass this reads the current pass instead.
    const int pass = m_current > 0 ? m_current - 1 : m_current;
    const QList<int> &p = m_passes.at(pass);
    return position >= 0 && position < p.size() ? p.at(position) : position;
}

} // namespace lumetra
