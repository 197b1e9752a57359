// SPDX-License-Identifier: GPL-3.0-or-later
// Check-mark speed of the show document: one toggle in a large folder (the
// user ticks or unticks an item, the document syncs, the list is marked again)
// and the marking of a whole listing. Each is measured against a straight
// form of the scans (linear, case-insensitive index-of over a QStringList,
// deleting from the lists as it goes), which is first checked to give the
// same slides, captions and marks as the document.
#include "document/paths.h"
#include "document/showdocument.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVector>

using namespace lumetra;

namespace {

const QString kFolder = QStringLiteral("/home/user/Pictures/Trip");

// A folder of `items` names in listing order; `slides` slides, half of them
// items of this folder (every k-th, stored in another letter case, as a show
// opened from elsewhere may hold them), half from other folders.
struct Fixture {
    QStringList listing;
    QStringList files;
    QStringList captions;
    int toggled = 0; // index of a listed item that is a slide
};

Fixture makeFixture(int items, int slides)
{
    Fixture f;
    f.listing.reserve(items);
    for (int i = 0; i < items; ++i)
        f.listing.append(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    const int here = slides / 2;
    const int step = std::max(1, items / std::max(1, here));
    for (int i = 0, n = 0; n < here && i < items; i += step, ++n)
        f.files.append(AddSlash(kFolder) + f.listing.at(i).toLower());
    for (int n = int(f.files.size()); n < slides; ++n)
        f.files.append(QStringLiteral("/home/user/Pictures/Other%1/DSC_%2.JPG").arg(n % 7).arg(n));
    for (int n = 0; n < f.files.size(); ++n)
        f.captions.append(n % 3 == 0 ? QStringLiteral("Caption %1").arg(n) : QStringLiteral(" "));
    f.toggled = (here / 2) * step; // a slide in the middle of the folder
    return f;
}

// ---- The straight form of the described scans ------------------------------

int straightIndexOf(const QStringList &list, const QString &s)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList straightNames(const QStringList &files)
{
    QStringList names;
    for (const QString &f : files)
        names.append(namePart(f));
    return names;
}

void straightSync(QStringList &files, QStringList &captions, const QVector<CheckItem> &items,
                  const QString &folder)
{
    QStringList names = straightNames(files);
    for (const CheckItem &item : items) {
        const int k = straightIndexOf(names, item.name);
        if (item.checked && k < 0) {
            names.append(item.name);
            files.append(AddSlash(folder) + item.name);
            captions.append(QStringLiteral(" "));
        } else if (!item.checked && k >= 0) {
            names.removeAt(k);
            files.removeAt(k);
            captions.removeAt(k);
        }
    }
    for (int i = int(files.size()) - 1; i >= ShowDocument::MaxSlides; --i) {
        files.removeAt(i);
        if (i < captions.size())
            captions.removeAt(i);
    }
}

QVector<bool> straightMarks(const QStringList &files, const QStringList &listing)
{
    const QStringList names = straightNames(files);
    QVector<bool> marks;
    marks.reserve(listing.size());
    for (const QString &name : listing)
        marks.append(straightIndexOf(names, name.trimmed()) >= 0);
    return marks;
}

QVector<CheckItem> itemsFor(const QStringList &listing, const QVector<bool> &marks)
{
    QVector<CheckItem> items;
    items.reserve(listing.size());
    for (int i = 0; i < listing.size(); ++i)
        items.append({listing.at(i), marks.at(i)});
    return items;
}

// Runs a few toggles both ways and compares every result; false on a mismatch.
bool sameResults(const Fixture &f)
{
    ShowDocument doc;
    doc.slideFiles.setItems(f.files);
    doc.slideCaptions.setItems(f.captions);
    QStringList files = f.files;
    QStringList captions = f.captions;
    QVector<bool> marks = doc.checkMarks(f.listing);
    if (marks != straightMarks(files, f.listing))
        return false;
    const int toggles[] = {f.toggled, 1, f.toggled, int(f.listing.size()) - 1, 1};
    for (int t : toggles) {
        marks[t] = !marks[t];
        const QVector<CheckItem> items = itemsFor(f.listing, marks);
        doc.clickCheck(items, kFolder, {});
        straightSync(files, captions, items, kFolder);
        if (doc.slideFiles.items() != files || doc.slideCaptions.items() != captions)
            return false;
        marks = doc.checkMarks(f.listing);
        if (marks != straightMarks(files, f.listing))
            return false;
    }
    return true;
}

// ---- Benchmarks ------------------------------------------------------------

void BM_Toggle(benchmark::State &state)
{
    const Fixture f = makeFixture(int(state.range(0)), int(state.range(1)));
    if (!sameResults(f)) {
        state.SkipWithError("document and straight scans disagree");
        return;
    }
    ShowDocument doc;
    doc.slideFiles.setItems(f.files);
    doc.slideCaptions.setItems(f.captions);
    QVector<CheckItem> items = itemsFor(f.listing, doc.checkMarks(f.listing));
    for (auto _ : state) {
        items[f.toggled].checked = !items[f.toggled].checked;
        doc.clickCheck(items, kFolder, {});
        benchmark::DoNotOptimize(doc.checkMarks(f.listing));
    }
    state.counters["slides"] = doc.slideFiles.count();
}

void BM_ToggleStraight(benchmark::State &state)
{
    const Fixture f = makeFixture(int(state.range(0)), int(state.range(1)));
    QStringList files = f.files;
    QStringList captions = f.captions;
    QVector<CheckItem> items = itemsFor(f.listing, straightMarks(files, f.listing));
    for (auto _ : state) {
        items[f.toggled].checked = !items[f.toggled].checked;
        straightSync(files, captions, items, kFolder);
        benchmark::DoNotOptimize(straightMarks(files, f.listing));
    }
    state.counters["slides"] = files.size();
}

void BM_Marks(benchmark::State &state)
{
    const Fixture f = makeFixture(int(state.range(0)), int(state.range(1)));
    ShowDocument doc;
    doc.slideFiles.setItems(f.files);
    if (doc.checkMarks(f.listing) != straightMarks(f.files, f.listing)) {
        state.SkipWithError("document and straight scans disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.checkMarks(f.listing));
}

void BM_MarksStraight(benchmark::State &state)
{
    const Fixture f = makeFixture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(straightMarks(f.files, f.listing));
}

// {items in the folder, slides in the show}
#define LUMETRA_SIZES ->Args({1000, 150})->Args({1000, 1500})->Args({10000, 1500})->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_Toggle) LUMETRA_SIZES;
BENCHMARK(BM_ToggleStraight) LUMETRA_SIZES;
BENCHMARK(BM_Marks) LUMETRA_SIZES;
BENCHMARK(BM_MarksStraight) LUMETRA_SIZES;

} // namespace

BENCHMARK_MAIN();
