// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/textlist.h"

#include <QFile>
#include <QSaveFile>

namespace lumetra {

TextList::TextList(std::initializer_list<QString> items)
{
    for (const QString &s : items)
        append(s);
}

QString TextList::key(const QString &s)
{
    // Case folding is the key both indexOf and append use, so "A.JPG" and "a.jpg" share one hash
    // entry.
    return s.toCaseFolded();
}

void TextList::buildIndex() const
{
    // Walk backwards: insert overwrites, so the first index is the one kept.
    m_first.clear();
    m_first.reserve(m_items.size());
    for (int i = m_items.size() - 1; i >= 0; --i)
        m_first.insert(key(m_items.at(i)), i);
    m_indexValid = true;
}

void TextList::append(const QString &s)
{
    m_items.append(s);
    // A stale index is left stale here; the next indexOf rebuilds it from all items, this one
    // included.
    if (m_indexValid) {
        const QString k = key(s);
        // An existing key means an earlier item already matches and its index must stay first,
        // e.g. "a.jpg" appended after "A.JPG" at 0 leaves indexOf at 0.
        if (!m_first.contains(k))
            m_first.insert(k, int(m_items.size() - 1));
    }
}

void TextList::put(int i, const QString &s)
{
    m_items[i] = s;
    // Replacing, inserting, removing and swapping can move or change first indices, so these edits
    // only mark the hash stale instead of patching it.
    invalidate();
}

void TextList::insert(int i, const QString &s)
{
    m_items.insert(i, s);
    invalidate();
}

void TextList::removeAt(int i)
{
    m_items.removeAt(i);
    invalidate();
}

void TextList::clear()
{
    m_items.clear();
    m_first.clear();
    // An empty list has an empty hash, which is already exact, so no rebuild is needed.
    m_indexValid = true;
}

void TextList::setItems(const QStringList &items)
{
    m_items = items;
    invalidate();
}

void TextList::swap(int i, int j)
{
    m_items.swapItemsAt(i, j);
    invalidate();
}

int TextList::indexOf(const QString &s) const
{
    if (!m_indexValid)
        buildIndex();
    return m_first.value(key(s), -1);
}

QStringList TextList::splitLines(const QByteArray &data)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QString::fromUtf8(data.constData() + start, i - start));
        // CR followed by LF is one ending; skipping the LF keeps it from adding an empty line, so
        // "a\r\nb" gives "a","b" while "a\r\rb" gives "a","","b".
        if (c == '\r' && i + 1 < n && data.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Data ending in a line break leaves start equal to n, so "a\n" gives one line and no trailing
    // empty one.
    if (start < n)
        lines.append(QString::fromUtf8(data.constData() + start, n - start));
    return lines;
}

bool TextList::loadFromFile(const QString &path)
{
    // Clearing before opening means a file that cannot be opened leaves the list empty.
    clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    setItems(splitLines(f.readAll()));
    return true;
}

bool TextList::saveToFile(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &s : m_items) {
        f.write(s.toUtf8());
        f.write("\r\n", 2);
    }
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds, so a
    // failed write leaves the old file as it was.
    return f.commit();
}

} // namespace lumetra
