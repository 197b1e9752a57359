// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFrame>
#include <QPixmap>
#include <QStringList>

class QLabel;

namespace lumetra {

class PreviewLoader;
struct PreviewPicture;

// The preview pane (pnPreview): a sunken panel of 202 x 187 pixels holding the
// image control PreviewImage and, along its bottom, the file-name label
// lbPreviewFile; its own caption (the "Cannot read: " text) shows when the
// image control is hidden. It loads and clears its own picture, and tells the
// heading above it (lbSlideNo) what to say.
class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget *parent = nullptr);
    ~PreviewPanel() override;

    // ShowPreview: the image at path, decoded at the size shown; slide is its
    // index among the show's slides, or -1. False when it cannot be read.
    bool ShowPreview(const QString &path, int slide);
    // The same preview, prepared off the user-interface thread: the heading
    // and the file name come at once; the picture shown so far stays until
    // the new picture (or the "Cannot read: " text) is ready, unless another
    // preview or a clear came first. `ahead` are the files the user may look at next (most
    // likely first), read in the background meanwhile.
    void requestPreview(const QString &path, int slide, const QStringList &ahead = {});
    // A requested preview has not arrived yet.
    bool previewPending() const { return m_pending; }
    // Previews read and write the desktop's shared thumbnail cache from now
    // on; `programCache` is this program's cache folder (it holds the working
    // folders of open shows), whose files never get thumbnails. Until this is
    // called every preview is decoded and nothing is cached.
    void useThumbnailCache(const QString &programCache);
    // Folders whose files get no thumbnails in the shared cache (the open
    // show's working folder).
    void keepThumbnailsOutOf(const QStringList &folders);
    PreviewLoader &loader() { return *m_loader; }
    // ClearPreview: the idle picture, no file name, heading "No Preview".
    void ClearPreview();
    // An empty pane without the idle picture (a new show starts so).
    void blankPreview();

    // What the pane shows, for the tests and the windows that read it.
    QString caption() const { return m_caption; }
    QString heading() const { return m_heading; }
    QString fileName() const { return m_fileName; }
    // The label's text: the name, cut in the middle when it does not fit (its
    // tooltip holds the whole name).
    QString shownFileName() const;
    QRect imageGeometry() const;
    bool imageShown() const;
    QPixmap picture() const;

signals:
    // The heading above the pane changed ("Preview", "Preview: Slide #3", ...).
    void headingChanged(const QString &text);
    // A requested preview arrived and is drawn (ok) or failed.
    void previewFinished(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first steps of a preview: heading, no caption, file name, the image
    // control at 167 x 140 and hidden.
    void beginPreview(const QString &path, int slide);
    // The last steps: the picture placed and shown, or the failure text.
    bool present(const PreviewPicture &picture);
    // No preview is awaited any more; the busy pointer goes.
    void endPending();
    void setCaption(const QString &text);
    void setHeading(const QString &text);
    void setFileName(const QString &name);
    void placeFileLabel();

    QString m_caption;
    QString m_fileName;
    QString m_heading;
    QLabel *m_image;
    QLabel *m_file;
    PreviewLoader *m_loader;
    bool m_pending = false;
    QString m_pendingPath; // the preview awaited, and its slide index
    int m_pendingSlide = -1;
    bool m_busyCursor = false;
    QPixmap m_noPreview;
};

} // namespace lumetra
