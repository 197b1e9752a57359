// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace lumetra {

// An ordered list of strings indexed from 0. indexOf ignores letter case and
// returns the first match (or -1); it is answered from a hash that is rebuilt
// lazily after an edit, so a long list costs one pass per batch of edits, not
// one scan per look-up. Appending keeps the hash current.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<QString> items);

    int count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QString &at(int i) const { return m_items.at(i); }
    const QString &operator[](int i) const { return m_items.at(i); }
    const QStringList &items() const { return m_items; }

    void append(const QString &s);
    void put(int i, const QString &s);
    void insert(int i, const QString &s);
    void removeAt(int i);
    void clear();
    void setItems(const QStringList &items);
    void swap(int i, int j);

    int indexOf(const QString &s) const;
    bool contains(const QString &s) const { return indexOf(s) >= 0; }

    // Lines end at CR, LF or CR LF; a final line without an ending counts.
    // A file that cannot be read leaves the list empty and returns false.
    bool loadFromFile(const QString &path);
    // Every line is ended by CR LF. Returns false when the file cannot be written.
    bool saveToFile(const QString &path) const;

    static QStringList splitLines(const QByteArray &data);
    static QString key(const QString &s);

    bool operator==(const TextList &o) const { return m_items == o.m_items; }

private:
    void invalidate() { m_indexValid = false; }
    void buildIndex() const;

    QStringList m_items;
    mutable QHash<QString, int> m_first; // case-folded item -> first index
    mutable bool m_indexValid = true;
};

} // namespace lumetra
