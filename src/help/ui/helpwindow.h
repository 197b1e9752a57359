// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace lumetra {

// The help window: the user's guide in a browser with back, forward, contents
// and a search in the page. The help system keeps one for the whole run.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page of the guide (a fragment selects the topic) and brings the
    // window to the front.
    void showPage(const QUrl &url);
    // The guide: where "Contents" leads, and the only file the window shows.
    void setContents(const QUrl &url) { m_contents = url; }

    // A link the reader followed: a topic of the guide shows here, a web page
    // or an e-mail address goes to the desktop's own program, anything else
    // (javascript:, data:, other files) is ignored.
    void followLink(const QUrl &link);

    // Finds the search box's text in the page, after the current selection
    // (before it when backwards), wrapping round at the end. False when the
    // page does not hold it.
    bool findInPage(bool backwards = false);

    QTextBrowser *browser = nullptr;
    QToolButton *btBack = nullptr;
    QToolButton *btForward = nullptr;
    QToolButton *btContents = nullptr;
    QLineEdit *edFind = nullptr;
    QToolButton *btFindNext = nullptr;
    QToolButton *btFindPrevious = nullptr;
    QLabel *lbFind = nullptr;

private:
    QUrl m_contents;
};

} // namespace lumetra
