// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/storedtext.h"

#include "document/paths.h"

#include <QStringDecoder>

#include <cstdint>

namespace lumetra {

namespace {

// ---- Windows-1252 ----------------------------------------------------------

// 0x80 to 0x9F; the five codes Windows leaves undefined map to the C1 control
// of the same value, as Windows itself does. 0xA0 to 0xFF equal Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromCp1252(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        s.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
    }
    return s;
}

// Calls f with each code point of text; a lone surrogate counts as a code
// point of its own.
template <typename F>
void forEachCodePoint(const QString &text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        f(c);
    }
}

void appendCodePoint(QString &s, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        s.append(QChar(QChar::highSurrogate(c)));
        s.append(QChar(QChar::lowSurrogate(c)));
    } else {
        s.append(QChar(char16_t(c)));
    }
}

} // namespace

QByteArray utf8Cut(const QString &text, int maxBytes)
{
    QByteArray b = text.toUtf8();
    if (b.size() <= maxBytes)
        return b;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (std::uint8_t(b.at(cut)) & 0xC0) == 0x80)
        --cut;
    b.truncate(cut);
    return b;
}

QString decodeStoredText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return fromCp1252(bytes);
}

bool isHiddenOrControl(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if (c == 0x200C || c == 0x200D)
        return false;
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Format || cat == QChar::Separator_Line
           || cat == QChar::Separator_Paragraph;
}


QString printableText(const QString &text)
{
    QString s;
    s.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        switch (c) {
        case U'\\': s.append(QLatin1String("\\\\")); return;
        case U'\t': s.append(QLatin1String("\\t")); return;
        case U'\n': s.append(QLatin1String("\\n")); return;
        case U'\r': s.append(QLatin1String("\\r")); return;
        default: break;
        }
        if (isHiddenOrControl(c) || QChar::isSurrogate(c)) {
            s.append(c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                                : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')));
            return;
        }
        appendCodePoint(s, c);
    });
    return s;
}


QString safeLocalName(const QString &storedName, int entryIndex)
{
    QString name;
    forEachCodePoint(namePart(storedName), [&](char32_t c) {
        if (isHiddenOrControl(c))
            name.append(QLatin1Char('_'));
        else
            appendCodePoint(name, c);
    });
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("unnamed%1").arg(entryIndex + 1);
    // A name read as Windows-1252 may need more than 255 bytes in UTF-8,
    // more than a file name may have: shorten the stem, keep the extension.
    constexpr int maxBytes = 255;
    if (name.toUtf8().size() > maxBytes) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        QString ext = (dot > 0 && name.size() - dot <= 16) ? name.mid(dot) : QString();
        const QByteArray stem = utf8Cut(name.left(name.size() - ext.size()),
                                        maxBytes - int(ext.toUtf8().size()));
        name = QString::fromUtf8(stem) + ext;
    }
    return name;
}

} // namespace lumetra
