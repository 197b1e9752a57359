// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names and captions as a .cjf stores them, and as they may safely be used
// here: the UTF-8 cut at a character boundary, the reading of stored bytes
// (UTF-8, else Windows-1252), and the sanitising of what a show brings along
// before it becomes a file name or reaches a terminal.
#include <QByteArray>
#include <QString>

namespace lumetra {

// The UTF-8 form of text, cut to at most maxBytes at a character boundary.
QByteArray utf8Cut(const QString &text, int maxBytes);
// Stored bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252.
QString decodeStoredText(const QByteArray &bytes);
// Characters that a stored name must not bring along: C0 and C1 controls,
// DEL, line and paragraph separators and the invisible format characters
// (direction overrides and marks, zero-width spaces, tags...), which can hide
// or reorder what a name shows ("photo\u202Egpj.exe" reads as "photoexe.jpg").
// Zero-width joiner and non-joiner are kept: several scripts spell words with them.
bool isHiddenOrControl(char32_t c);
// The name a stored entry is unpacked to: its name part (after the last '/',
// '\' or ':'), hidden and control characters replaced by '_', cut to fit a
// file name; an empty name part, "." or ".." becomes "unnamed" + the entry's
// number from 1.
QString safeLocalName(const QString &storedName, int entryIndex);
// Text from a show, made safe to print on a terminal on one line: '\' becomes
// "\\", tab, line feed and carriage return "\t", "\n", "\r", and every other
// hidden or control character "\u" and four hex digits (or "\U" and eight).
QString printableText(const QString &text);

} // namespace lumetra
