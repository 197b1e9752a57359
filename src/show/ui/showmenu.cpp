// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/showmenu.h"

#include "show/showscreen.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace lumetra {

// The same texts (and context) as the player's captions of these items.
QString hideCaptionText()
{
    // These strings use the player's translation context rather than the menu's, so the menu's
    // starting captions read the same as the captions that refresh later sets.
    return QCoreApplication::translate("ShowWindow", "&Hide Caption");
}

QString musicOffText()
{
    return QCoreApplication::translate("ShowWindow", "&Music Off");
}

// The screens as the settings name them, in the order Qt lists them.
QList<ScreenIdentity> presentScreens()
{
    QList<ScreenIdentity> list;
    // The list follows QGuiApplication::screens(), so fillScreenMenu can pair entry i with screen
    // i.
    for (QScreen *s : QGuiApplication::screens())
        list << ScreenIdentity{s->name(), s->manufacturer(), s->model(), s->serialNumber(), s->geometry(), 0};
    // The zero in each entry's last field is left for numberAlikeScreens to fill in.
    numberAlikeScreens(list);
    return list;
}

ShowMenu::ShowMenu(QWidget *owner)
    : QObject(owner)
{
    // The menu's texts belong to the show window's catalogue.
    popSlideMenu = new QMenu(owner);
    popSlideMenu->setObjectName(QStringLiteral("popSlideMenu"));
    // The action pointer is taken by reference, so each call fills in the member it names.
    auto item = [this](QAction *&action, const char *name, const QString &caption) {
        action = popSlideMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
    };
    item(Pause1, "Pause1", QCoreApplication::translate("lumetra::TfmShow", "&Pause"));
    item(Resume1, "Resume1", QCoreApplication::translate("lumetra::TfmShow", "&Resume"));
    item(Back1, "Back1", QCoreApplication::translate("lumetra::TfmShow", "&Back"));
    item(Next1, "Next1", QCoreApplication::translate("lumetra::TfmShow", "&Next"));
    item(HideCaption1, "HideCaption1", hideCaptionText());
    // The item starts with its "Music Off" text; refresh replaces it with the caption it is given.
    item(MusicOn1, "MusicOn1", musicOffText());
    item(StopShow1, "StopShow1", QCoreApplication::translate("lumetra::TfmShow", "&Stop Show"));
    // Resume starts disabled until refresh enables it.
    Resume1->setEnabled(false);

    // Beyond the show's own commands, after a separator: the user's settings.
    popSlideMenu->addSeparator();
    Shuffle1 = popSlideMenu->addAction(QCoreApplication::translate("lumetra::TfmShow", "Shu&ffle"));
    Shuffle1->setObjectName(QStringLiteral("Shuffle1"));
    Shuffle1->setCheckable(true);
    connect(Shuffle1, &QAction::triggered, this, &ShowMenu::shuffleChosen);

    Transition1 = popSlideMenu->addMenu(QCoreApplication::translate("lumetra::TfmShow", "&Transition"));
    Transition1->setObjectName(QStringLiteral("Transition1"));
    // A QActionGroup is exclusive by default, so at most one transition item is checked.
    m_transitions = new QActionGroup(this);
    auto choice = [this](const QString &text, Transition kind, double seconds) {
        QAction *a = Transition1->addAction(text);
        a->setCheckable(true);
        // The seconds are stored in each item's data so refresh can match the item to the setting.
        // The "None" item stores 0.
        a->setData(QVariant::fromValue(seconds));
        m_transitions->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind, seconds] { emit transitionChosen(kind, seconds); });
    };
    choice(QCoreApplication::translate("lumetra::TfmShow", "&None"), Transition::None, 0);
    // The labels are formatted for the locale with two significant digits. In English, 0.3 reads
    // "0.3", 1.0 reads "1" and 1.5 reads "1.5".
    for (double seconds : {0.3, 0.5, 0.7, 1.0, 1.5, 2.0})
        choice(QCoreApplication::translate("lumetra::TfmShow", "Crossfade, %1 s").arg(QLocale().toString(seconds, 'g', 2)),
               Transition::Crossfade, seconds);

    // Beside the transition: how much each slide moves.
    Motion1 = popSlideMenu->addMenu(QCoreApplication::translate("lumetra::TfmShow", "Mot&ion"));
    Motion1->setObjectName(QStringLiteral("Motion1"));
    m_motions = new QActionGroup(this);
    // QT_TRANSLATE_NOOP only marks these strings for translation; each is translated when its item
    // is added, with the same context.
    const std::pair<const char *, Motion> motions[] = {
        {QT_TRANSLATE_NOOP("lumetra::TfmShow", "&None"), Motion::None},
        {QT_TRANSLATE_NOOP("lumetra::TfmShow", "&Gentle"), Motion::Gentle},
        {QT_TRANSLATE_NOOP("lumetra::TfmShow", "&Strong"), Motion::Strong},
    };
    for (const auto &[text, motion] : motions) {
        QAction *a = Motion1->addAction(QCoreApplication::translate("lumetra::TfmShow", text));
        // Each item's object name is built from motionName, so each gets a distinct name.
        a->setObjectName(QStringLiteral("Motion_") + motionName(motion));
        a->setCheckable(true);
        // The motion's number is stored in the item's data, so refresh can match it against the
        // setting.
        a->setData(int(motion));
        m_motions->addAction(a);
        connect(a, &QAction::triggered, this, [this, motion] { emit motionChosen(motion); });
    }

    // "&Stop Show" has the S.
    ShowOnScreen1 = popSlideMenu->addMenu(QCoreApplication::translate("lumetra::TfmShow", "Show &on Screen"));
    ShowOnScreen1->setObjectName(QStringLiteral("ShowOnScreen1"));
}

void ShowMenu::refresh(const PopupState &s, const ShowSettings &settings, QScreen *fullScreenOn)
{
    // Enabled states, captions and checks are all set from the given state and settings, and the
    // screen submenu is rebuilt.
    MusicOn1->setEnabled(s.musicEnabled);
    MusicOn1->setText(s.musicCaption);
    Pause1->setEnabled(s.pauseEnabled);
    Resume1->setEnabled(s.resumeEnabled);
    HideCaption1->setText(s.captionCaption);
    Shuffle1->setChecked(settings.shuffle);
    for (QAction *a : m_transitions->actions()) {
        const double seconds = a->data().toDouble();
        // For "None", only the 0-second item is checked. Otherwise the clamped setting is compared
        // with each item's seconds; 1 is added to both sides because qFuzzyCompare cannot compare
        // values near zero. A clamped value of 0.8 s checks no item.
        a->setChecked(settings.transition == Transition::None
                          ? seconds == 0
                          : qFuzzyCompare(seconds + 1, clampCrossfade(settings.crossfadeSeconds) + 1));
    }
    for (QAction *a : m_motions->actions())
        a->setChecked(a->data().toInt() == int(settings.motion));
    fillScreenMenu(fullScreenOn);
}

void ShowMenu::fillScreenMenu(QScreen *fullScreenOn)
{
    // The submenu is rebuilt on each refresh, so it follows screens being added and removed.
    ShowOnScreen1->clear();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QList<ScreenIdentity> identities = presentScreens();
    // Offered only where there is a choice.
    ShowOnScreen1->menuAction()->setVisible(screens.size() > 1);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QScreen *screen = screens.at(i);
        // Entries are numbered from 1, in Qt's order of the screens.
        QAction *a = ShowOnScreen1->addAction(screenEntryText(int(i) + 1, identities.at(i)));
        a->setCheckable(true);
        a->setChecked(fullScreenOn == screen);
        // Each entry holds its own screen pointer and emits it when the entry is chosen.
        connect(a, &QAction::triggered, this, [this, screen] { emit screenChosen(screen); });
    }
}

} // namespace lumetra
