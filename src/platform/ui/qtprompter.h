// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/prompter.h"

class QWidget;

namespace lumetra {

// The real message boxes and file dialogs.
class QtPrompter : public Prompter {
public:
    Answer message(Kind kind, const QString &text, Buttons buttons) override;
    Answer detailedMessage(Kind kind, const QString &text, const QString &details,
                           Buttons buttons) override;
    QString openFile(const FileDialog &dialog) override;
    QString saveFile(const FileDialog &dialog) override;
};

} // namespace lumetra
