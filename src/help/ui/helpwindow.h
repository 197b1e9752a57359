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
    // Where "Contents" leads.
    void setContents(const QUrl &url) { m_contents = url; }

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
