// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace lumetra {

// Help context numbers: the user's guide has a topic for each. 0 means none.
namespace HelpContext {
constexpr int None = 0;
constexpr int MainWindow = 200;
constexpr int Browser = 220;      // drive box, folder list, image check list
constexpr int SelectAudio = 230;  // "Select Audio &Tracks"
constexpr int ShowOptions = 240;  // fit, loop, advance, delay
constexpr int ShowWindow = 250;
constexpr int ArrangeOk = 260;
constexpr int FileMenus = 290;    // the "&File" and "&Options" menus and their items
constexpr int PrintScale = 840;
constexpr int PrintSetup = 845;
constexpr int Caption = 860;
constexpr int ArrangeStep = 870;
constexpr int ArrangePosition = 880;
constexpr int TrackLibrary = 900;
constexpr int TrackPreview = 910;
constexpr int TrackGrid = 920;
constexpr int PageLayout = 930;
} // namespace HelpContext

// Every help context number the program uses, in ascending order.
QList<int> helpContexts();

// The topic ID "&User's Guide" opens.
inline constexpr char IntroTopic[] = "INTRO";

// The guide's anchor for a help context number ("context-860").
QString helpContextAnchor(int helpContext);

// Context help walks from the control concerned outward through its parents
// to its window; `chain` holds their numbers in that order. The first
// non-zero number is the topic; 0 when none has one.
int helpContextOf(const QList<int> &chain);

// The ids and names of the anchors in an HTML page, in document order.
QStringList htmlAnchors(const QString &html);

// The topic element of an HTML page whose id (or name) is `anchor`, whole, from
// its start tag to its matching end tag; empty when the page has none.
QString htmlTopic(const QString &html, const QString &anchor);

} // namespace lumetra
