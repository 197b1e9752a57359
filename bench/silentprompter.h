// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' prompter: no box ever waits for a person. Every box gets
// the same answer, and the boxes are counted.
#include "platform/prompter.h"

namespace lumetra::bench {

class SilentPrompter : public Prompter {
public:
    explicit SilentPrompter(Answer answer = Answer::Ok) : m_answer(answer) {}

    int boxes = 0;
    Answer message(Kind, const QString &, Buttons) override
    {
        ++boxes;
        return m_answer;
    }
    QString openFile(const FileDialog &) override { return {}; }
    QString saveFile(const FileDialog &) override { return {}; }

private:
    Answer m_answer;
};

} // namespace lumetra::bench
