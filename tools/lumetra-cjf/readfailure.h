// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra::cjftool {

// Reports a show the reader refused: the reader's message when it has one,
// with its reason ("Not a valid *.CJF file. (1603 entries, more than 1602)"),
// else the error, which names the file. Returns the exit status.
int readFailure(const QString &path, const QString &message, const QString &error);

// Why path cannot be stored or read as a show, or empty when it is a regular file.
QString notAFileReason(const QString &path);

} // namespace lumetra::cjftool
