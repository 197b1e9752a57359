#pragma once
#include <QWidget>

namespace lumetra {

// The show window: modeless, it takes the main window's place while a show
// runs. Created at start-up and kept for the whole run.
class TfmShow : public QWidget {
    Q_OBJECT
public:
    explicit TfmShow(QWidget *parent = nullptr);

    // The music plays during the show (follows "&Enable Music Tracks").
    bool musicOn = true;
    // jpgImage draws its picture stretched to the window ("Fit Image to &Window").
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

private:
    bool m_stretch = true;
};

} // namespace lumetra
