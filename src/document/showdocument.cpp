// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/showdocument.h"

#include "document/paths.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace lumetra {

ShowDocument::ShowDocument(QObject *parent)
    : QObject(parent)
{
}

int ShowDocument::clampDelay(int seconds)
{
    return std::clamp(seconds, MinDelay, MaxDelay);
}

QString ShowDocument::delayLabel() const
{
    return QCoreApplication::translate("ShowDocument", ": %1 Sec").arg(m_delay);
}

void ShowDocument::setDelay(int seconds)
{
    const int v = clampDelay(seconds);
    if (v == m_delay)
        return;
    m_delay = v;
    emit delayChanged(v);
    emit optionsChanged();
}

void ShowDocument::delayChange(int seconds)
{
    m_delay = clampDelay(seconds);
    m_modified = true;
    emit delayChanged(m_delay);
    emit optionsChanged();
    emit statusBarUpdate();
}

void ShowDocument::setAdvance(bool on)
{
    if (on == m_advance)
        return;
    m_advance = on;
    m_modified = true;
    emit optionsChanged();
    emit advanceChanged(on);
    emit statusBarUpdate();
}

void ShowDocument::setLoop(bool on)
{
    if (on == m_loop)
        return;
    m_loop = on;
    m_modified = true;
    emit optionsChanged();
    emit statusBarUpdate();
}

void ShowDocument::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    m_modified = true;
    emit optionsChanged();
    emit autoSizeChanged(on);
}

void ShowDocument::setMusicEnabled(bool on)
{
    if (on == m_musicEnabled)
        return;
    m_musicEnabled = on;
    m_modified = true;
    emit optionsChanged();
    emit musicEnabledChanged(on);
}

void ShowDocument::showOpened(const QString &file)
{
    showFile = file;
    m_modified = false;
}

void ShowDocument::rebuildSlideNames()
{
    QStringList names;
    names.reserve(slideFiles.count());
    for (const QString &f : slideFiles.items())
        names.append(localName(f));
    slideNames.setItems(names);
}

bool ShowDocument::syncSelection(const QVector<CheckItem> &items, const QString &folder,
                                 const std::function<void()> &showLimitMessage)
{
    rebuildSlideNames();

    // The walk below is the described one: each item in list order, appending
    // new names and deleting the first match of unchecked ones. Deletions are
    // marked, not carried out, and every name keeps the ascending list of its
    // live positions, so each item costs one hash look-up; the lists are
    // compacted once at the end, which leaves the same order.
    const int initial = slideFiles.count();
    QStringList files = slideFiles.items();
    QStringList captions = slideCaptions.items();
    QStringList names = slideNames.items();
    QVector<bool> dead(initial, false);
    QHash<QString, QVector<int>> live; // key -> ascending live positions
    live.reserve(initial + items.size());
    for (int i = 0; i < initial; ++i)
        live[TextList::key(names.at(i))].append(i);

    const QString prefix = AddSlash(folder);
    bool changed = false;
    for (const CheckItem &item : items) {
        const QString k = TextList::key(item.name);
        auto it = live.find(k);
        const bool found = it != live.end() && !it->isEmpty();
        if (item.checked && !found) {
            const int pos = int(files.size());
            names.append(item.name);
            files.append(prefix + item.name);
            captions.append(QStringLiteral(" "));
            dead.append(false);
            live[k].append(pos);
            changed = true;
        } else if (!item.checked && found) {
            const int pos = it->takeFirst();
            dead[pos] = true;
            changed = true;
        }
    }

    if (changed) {
        // Captions beyond the slides (a show opened with tracks) stay where
        // they are relative to the live slides: a deleted slide removes its
        // caption, an added one appends after the existing captions.
        QStringList newFiles, newNames, newCaptions;
        newFiles.reserve(files.size());
        newNames.reserve(files.size());
        newCaptions.reserve(captions.size());
        for (int i = 0; i < files.size(); ++i) {
            if (dead.at(i))
                continue;
            newFiles.append(files.at(i));
            newNames.append(names.at(i));
        }
        // Captions are aligned with slides only below the slide count; walk
        // the same deletions on the caption list.
        for (int i = 0; i < captions.size(); ++i) {
            if (i < dead.size() && dead.at(i))
                continue;
            newCaptions.append(captions.at(i));
        }
        slideFiles.setItems(newFiles);
        slideNames.setItems(newNames);
        slideCaptions.setItems(newCaptions);
    }

    if (slideFiles.count() <= MaxSlides)
        return false;

    if (showLimitMessage)
        showLimitMessage();
    QStringList keptFiles = slideFiles.items().mid(0, MaxSlides);
    QStringList keptCaptions = slideCaptions.items();
    // Delete from the last slide down to index 1500, in both lists.
    for (int i = slideFiles.count() - 1; i >= MaxSlides; --i)
        if (i < keptCaptions.size())
            keptCaptions.removeAt(i);
    slideFiles.setItems(keptFiles);
    slideCaptions.setItems(keptCaptions);
    return true;
}

bool ShowDocument::clickCheck(const QVector<CheckItem> &items, const QString &folder,
                              const std::function<void()> &showLimitMessage)
{
    m_modified = true;
    return syncSelection(items, folder, showLimitMessage);
}

QVector<bool> ShowDocument::checkMarks(const QStringList &listing)
{
    rebuildSlideNames();
    QVector<bool> marks;
    marks.reserve(listing.size());
    for (const QString &name : listing)
        marks.append(slideNames.indexOf(name.trimmed()) >= 0);
    return marks;
}

void ShowDocument::buildPackList()
{
    QStringList all = slideFiles.items();
    all += trackFiles.items();
    packFiles.setItems(all);
}

ButtonStates ShowDocument::buttonStates(int checkListItems) const
{
    ButtonStates b;
    b.arrange = slideFiles.count() >= 2;
    b.begin = slideFiles.count() >= 1;
    b.view = checkListItems >= 1;
    b.caption = checkListItems >= 1;
    return b;
}

QString ShowDocument::limitMessage()
{
    return QCoreApplication::translate("ShowDocument", "Maximum Slides allowed: %1").arg(MaxSlides);
}

void ShowDocument::clearShow()
{
    showFile.clear();
    packFiles.clear();
    slideFiles.clear();
    trackFiles.clear();
    slideCaptions.clear();
}

void ShowDocument::addTrack(const QString &path)
{
    trackFiles.append(path);
    m_modified = true;
}

void ShowDocument::clearTracks()
{
    trackFiles.clear();
    m_modified = true;
}

} // namespace lumetra
