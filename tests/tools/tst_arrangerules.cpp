// SPDX-License-Identifier: GPL-3.0-or-later
// The arrange dialog's typed position, stepping and exchange.
#include "document/showdocument.h"
#include "tools/arrangerules.h"

#include <QtTest>

using namespace lumetra;
using ArrangeRules::Outcome;

class TestArrangeRules : public QObject {
    Q_OBJECT
private slots:
    void parsePosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");

        QTest::newRow("decimal") << "5" << true << 5;
        QTest::newRow("blanks around") << "  2  " << true << 2;
        // Characters with codes up to 32 are trimmed from both ends, as the tab and the code-1
        // character show; a no-break space is not.
        QTest::newRow("control characters trimmed") << "\t2\x01" << true << 2;
        QTest::newRow("plus") << "+3" << true << 3;
        QTest::newRow("minus") << "-4" << true << -4;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("leading zeros") << "007" << true << 7;
        // A leading $ reads the rest as hexadecimal, in either letter case: $1aF is 431.
        QTest::newRow("hex") << "$2" << true << 2;
        QTest::newRow("hex letters, any case") << "$1aF" << true << 0x1af;
        QTest::newRow("hex trimmed") << " $a " << true << 10;
        // The accepted range is exactly that of int, in decimal and hex. One past either end is
        // refused, not wrapped.
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        QTest::newRow("int min") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("hex max") << "$7FFFFFFF" << true << 2147483647;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("digits then letters") << "3a" << false << 0;
        QTest::newRow("inner blank") << "1 2" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("dollar alone") << "$" << false << 0;
        QTest::newRow("bad hex digit") << "$1g" << false << 0;
        // A sign cannot be combined with $, and only one sign is allowed.
        QTest::newRow("signed hex") << "-$5" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        QTest::newRow("decimal point") << "2.0" << false << 0;
        QTest::newRow("above int max") << "2147483648" << false << 0;
        QTest::newRow("below int min") << "-2147483649" << false << 0;
        QTest::newRow("hex above int max") << "$80000000" << false << 0;
        // A run of digits far past int must be refused.
        QTest::newRow("very long") << QString(40, QLatin1Char('9')) << false << 0;
        // Only ASCII digits count: an Arabic-Indic three is refused.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663") << false << 0;
        QTest::newRow("nbsp is not trimmed") << QString::fromUtf8("\u00a02") << false << 0;
    }
    void parsePosition()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<int> n = ArrangeRules::parsePosition(text);
        // A refused text gives no value at all; the value is compared only for valid rows.
        QCOMPARE(n.has_value(), valid);
        if (valid)
            QCOMPARE(*n, value);
    }

    void stepIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        // Stepping wraps around the count: 4 + 1 with 5 slides is 0, and 0 - 1 is 4.
        QTest::newRow("forward") << 1 << 1 << 5 << 2;
        QTest::newRow("forward wraps to first") << 4 << 1 << 5 << 0;
        QTest::newRow("back") << 3 << -1 << 5 << 2;
        QTest::newRow("back wraps to last") << 0 << -1 << 5 << 4;
        QTest::newRow("two slides") << 1 << 1 << 2 << 0;
    }
    void stepIndex()
    {
        QFETCH(int, index);
        QFETCH(int, delta);
        QFETCH(int, count);
        QFETCH(int, result);
        QCOMPARE(ArrangeRules::stepIndex(index, delta, count), result);
    }

    void exchange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("order");

        // Typed positions count from 1 and results from 0. Slide C at index 2, typed to 5, goes to
        // index 4 and trades places with E, so ABCDE becomes ABEDC.
        QTest::newRow("C to 5 exchanges C and E") << 2 << "5" << int(Outcome::Exchanged) << 4 << "ABEDC";
        QTest::newRow("A to 2") << 0 << "2" << int(Outcome::Exchanged) << 1 << "BACDE";
        QTest::newRow("hex form") << 4 << "$1" << int(Outcome::Exchanged) << 0 << "EBCDA";
        QTest::newRow("blanks") << 0 << " 3 " << int(Outcome::Exchanged) << 2 << "CBADE";
        // Typing the slide's own position gives Same and changes nothing. Every refused case also
        // keeps the order and reports the starting index.
        QTest::newRow("same position") << 2 << "3" << int(Outcome::Same) << 2 << "ABCDE";
        QTest::newRow("zero") << 2 << "0" << int(Outcome::OutOfRange) << 2 << "ABCDE";
        QTest::newRow("negative") << 2 << "-1" << int(Outcome::OutOfRange) << 2 << "ABCDE";
        QTest::newRow("above the count") << 2 << "6" << int(Outcome::OutOfRange) << 2 << "ABCDE";
        // The int minimum parses but, like 0 and -1, is below position 1.
        QTest::newRow("int min") << 2 << "-2147483648" << int(Outcome::OutOfRange) << 2 << "ABCDE";
        QTest::newRow("letters") << 2 << "x" << int(Outcome::NotNumber) << 2 << "ABCDE";
        QTest::newRow("empty") << 2 << "" << int(Outcome::NotNumber) << 2 << "ABCDE";
    }
    void exchange()
    {
        QFETCH(int, from);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(int, index);
        QFETCH(QString, order);

        ShowDocument doc;
        // Five slides, A to E, each caption ending with its slide's letter, so both lists can be
        // read back as one letter per slide.
        for (const QChar c : QStringLiteral("ABCDE")) {
            doc.slideFiles.append(QStringLiteral("/p/%1.jpg").arg(c));
            doc.slideCaptions.append(QStringLiteral("cap %1").arg(c));
        }
        // A show opened with a track keeps its caption after the slides.
        doc.slideCaptions.append(QStringLiteral(" "));

        const ArrangeRules::Result r = ArrangeRules::exchange(doc, from, typed);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.index, index);
        QString files, captions;
        // "/p/A.jpg".mid(3, 1) is "A" and "cap A".right(1) is "A", so files and captions each
        // spell out the order.
        for (int i = 0; i < 5; ++i) {
            files += doc.slideFiles.at(i).mid(3, 1);
            captions += doc.slideCaptions.at(i).right(1);
        }
        QCOMPARE(files, order);
        // Each caption travelled with its slide.
        QCOMPARE(captions, order);
        // The exchange reaches only the five slides, so the sixth caption keeps its place.
        QCOMPARE(doc.slideCaptions.count(), 6);
        QCOMPARE(doc.slideCaptions.at(5), QStringLiteral(" "));
        // An exchange alone does not mark the show modified; closing the dialog does.
        QVERIFY(!doc.modified());
    }

    void countText()
    {
        QCOMPARE(ArrangeRules::countText(12), QStringLiteral("of 12"));
    }
};

QTEST_GUILESS_MAIN(TestArrangeRules)
#include "tst_arrangerules.moc"
