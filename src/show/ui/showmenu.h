// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showplayer.h"
#include "show/showscreen.h"
#include "show/showsettings.h"

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QScreen;
class QWidget;

namespace lumetra {

// The show's pop-up menu (popSlideMenu): the show's own commands, then, after a
// separator, the user's settings for shows (Shuffle, the transition, the
// motion and the screen). It holds no state of its own: refresh() sets the
// items from the show and the settings as the menu opens, and a pick of a
// setting is handed on as a signal.
class ShowMenu : public QObject {
    Q_OBJECT
public:
    explicit ShowMenu(QWidget *owner);

    // The items' state as the menu opens. `fullScreenOn` is the screen the
    // show fills, if any.
    void refresh(const PopupState &state, const ShowSettings &settings, QScreen *fullScreenOn);

    QMenu *popSlideMenu = nullptr;
    QAction *Pause1 = nullptr;
    QAction *Resume1 = nullptr;
    QAction *Back1 = nullptr;
    QAction *Next1 = nullptr;
    QAction *HideCaption1 = nullptr;
    QAction *MusicOn1 = nullptr;
    QAction *StopShow1 = nullptr;
    QAction *Shuffle1 = nullptr;
    QMenu *Transition1 = nullptr;
    QMenu *Motion1 = nullptr;
    QMenu *ShowOnScreen1 = nullptr;

signals:
    void shuffleChosen(bool on);
    void transitionChosen(lumetra::Transition kind, double seconds);
    void motionChosen(lumetra::Motion motion);
    void screenChosen(QScreen *screen);

private:
    void fillScreenMenu(QScreen *fullScreenOn);

    QActionGroup *m_transitions = nullptr;
    QActionGroup *m_motions = nullptr;
};

// The texts of the caption and music items as the menu first shows them;
// the window tells the items' state by them.
QString hideCaptionText();
QString musicOffText();

// The screens as the settings name them, in the order Qt lists them.
QList<ScreenIdentity> presentScreens();

} // namespace lumetra
