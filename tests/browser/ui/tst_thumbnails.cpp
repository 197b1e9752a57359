// SPDX-License-Identifier: GPL-3.0-or-later
// The preview and the desktop's shared thumbnail cache: what the program
// writes follows the cache's rules and is read back by an independent reader;
// thumbnails of changed files and damaged or foreign PNGs are never used;
// the working folder is left alone; the preview keeps its sizes and places
// with and without thumbnails; previews are prepared off the user-interface
// thread and always end on the selected item.
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "common/ui/previewloader.h"
#include "common/ui/previewpanel.h"
#include "imagefiles.h"
#include "showfile/workfolder.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImageReader>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

QString canon(const QString &p)
{
    return QDir(p).canonicalPath();
}

// The cache's name of a file, worked out here from the rules themselves:
// "file://", the path percent-encoded except for unreserved characters and
// "/", its MD5 in hex.
QByteArray uriOf(const QString &path)
{
    return "file://" + path.toUtf8().toPercentEncoding("/");
}

QString md5Name(const QString &path)
{
    return QString::fromLatin1(QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex())
        + ".png";
}

// Calls back at every event of one type that reaches an object.
class EventWatch : public QObject {
public:
    EventWatch(QObject *target, QEvent::Type type, std::function<void()> onEvent)
        : m_type(type)
        , m_onEvent(std::move(onEvent))
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            m_onEvent();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_onEvent;
};

qint64 mtimeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return st.st_mtime;
}

int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool setMTime(const QString &path, qint64 seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                         QFileDevice::FileModificationTime);
}

// Every file under the folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A thumbnail as another program of the desktop would write it (Qt's own
// PNG writer, which puts long values into compressed chunks).
bool plantThumbnail(const QString &file, const QSize &size, QColor colour, const QString &forPath,
                    const QMap<QString, QString> &override = {})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QMap<QString, QString> keys{{"Thumb::URI", QString::fromLatin1(uriOf(forPath))},
                                {"Thumb::MTime", QString::number(mtimeOf(forPath))}};
    for (auto it = override.begin(); it != override.end(); ++it) {
        if (it.value().isNull())
            keys.remove(it.key());
        else
            keys.insert(it.key(), it.value());
    }
    for (auto it = keys.begin(); it != keys.end(); ++it)
        img.setText(it.key(), it.value());
    return QDir().mkpath(QFileInfo(file).absolutePath()) && img.save(file, "PNG");
}

QColor centreOf(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestThumbnails : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writtenThumbnailFollowsTheStandard();
    void thumbnailServesTheNextVisit();
    void staleThumbnailIsNotUsed_data();
    void staleThumbnailIsNotUsed();
    void damagedOrForeignPngIsIgnored_data();
    void damagedOrForeignPngIsIgnored();
    void untrustedFoldersAreNotUsed_data();
    void untrustedFoldersAreNotUsed();
    void unreadableFileIsRecordedOnce();
    void refusedByTheDecodeBudgetIsNotRecorded();
    void abandonedWorkIsNeitherShownNorCached();
    void workingFolderAndCacheLeftAlone_data();
    void workingFolderAndCacheLeftAlone();
    void previewTableWithAndWithoutThumbnails_data();
    void previewTableWithAndWithoutThumbnails();
    void paneKeepsItsPictureUntilTheNextIsReady_data();
    void paneKeepsItsPictureUntilTheNextIsReady();
    void steppingFastEndsOnTheSelectedItem();

private:
    QString thumbs() const { return m_dirs->cache() + "/thumbnails"; }
    // The cache as the main window sets it up.
    ThumbnailStore store() const
    {
        return ThumbnailStore(thumbs(), QFileInfo(workFolderBase()).absolutePath());
    }
    QString pics() const { return canon(m_dirs->pics()); }
    // The window's browser on a folder, with its first preview drawn.
    bool browse(TfmMain &w, const QString &folder);
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestThumbnails::init()
{
    m_dirs = std::make_unique<test::WindowFolders>();
}

void TestThumbnails::cleanup()
{
    m_dirs.reset();
}

bool TestThumbnails::browse(TfmMain &w, const QString &folder)
{
    w.Splitter3->dlb1->setDirectory(folder);
    return QTest::qWaitFor([&] { return !w.pnPreview->previewPending(); }, 20000);
}

void TestThumbnails::writtenThumbnailFollowsTheStandard()
{
    // A name with a blank and an accent, which the URI percent-encodes.
    const QString path = pics() + QString::fromUtf8("/Caf\u00e9 night 01.jpg");
    QVERIFY(test::writeJpeg(path, 1200, 800, QColor(30, 160, 90)));
    QVERIFY(setMTime(path, 1650000000));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(browse(w, pics()));
    QVERIFY(w.pnPreview->imageShown());
    w.pnPreview->loader().waitForIdle();

    const QString file = thumbs() + "/large/" + md5Name(path);
    QCOMPARE(filesUnder(thumbs()), QStringList{"large/" + md5Name(path)}); // no temporary left
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(thumbs()), 0700);
    QCOMPARE(modeOf(thumbs() + "/large"), 0700);
    // Qt's PNG reader (libpng underneath) reads it back; it drops a text
    // chunk whose CRC is wrong. (QImageReader::text() splits keys at ':'
    // and cannot name these keys, so they are read from the image.)
    QImageReader reader(file, "png");
    QCOMPARE(reader.size(), QSize(256, 171));
    const QImage thumb = reader.read();
    QCOMPARE(thumb.text("Thumb::URI"), QString::fromLatin1(uriOf(path)));
    QCOMPARE(thumb.text("Thumb::MTime"), QString("1650000000"));
    QCOMPARE(thumb.text("Thumb::Size"), QString::number(QFileInfo(path).size()));
    QCOMPARE(thumb.text("Thumb::Mimetype"), QString("image/jpeg"));
    QCOMPARE(thumb.text("Thumb::Image::Width"), QString("1200"));
    QCOMPARE(thumb.text("Thumb::Image::Height"), QString("800"));
    QVERIFY(thumb.text("Software").startsWith("Lumetra"));
    QVERIFY(test::near(centreOf(thumb), QColor(30, 160, 90)));
    // Plain text chunks, where every reader of the cache looks.
    const QByteArray bytes = test::readFile(file);
    QVERIFY(bytes.contains(QByteArray("tEXtThumb::URI\0", 15) + uriOf(path)));
    QVERIFY(bytes.contains(QByteArray("tEXtThumb::MTime\0" "1650000000", 27)));
}

void TestThumbnails::thumbnailServesTheNextVisit()
{
    const QString path = pics() + "/a.jpg";
    QVERIFY(test::writeJpeg(path, 1600, 1200, QColor(200, 40, 40)));
    const ThumbnailStore store = this->store();
    const PreviewPicture first = preparePreview(path, store);
    QVERIFY(first.ok);
    QVERIFY(!first.fromThumbnail);
    const PreviewPicture second = preparePreview(path, store);
    QVERIFY(second.ok);
    QVERIFY(second.fromThumbnail);
    QCOMPARE(second.place, first.place);
    QCOMPARE(second.image.size(), first.image.size());
    QVERIFY(test::near(centreOf(second.image), QColor(200, 40, 40)));
}

void TestThumbnails::staleThumbnailIsNotUsed_data()
{
    QTest::addColumn<bool>("sameTime"); // the file changed within its second
    QTest::newRow("modified later, same size") << false;
    QTest::newRow("same time, other size") << true;
}

void TestThumbnails::staleThumbnailIsNotUsed()
{
    QFETCH(bool, sameTime);
    const QString path = pics() + "/a.jpg";
    QVERIFY(test::writeJpeg(path, 1200, 800, QColor(220, 30, 30)));
    QVERIFY(setMTime(path, 1650000000));
    const ThumbnailStore store = this->store();
    QVERIFY(preparePreview(path, store).ok);
    QVERIFY(QFileInfo::exists(thumbs() + "/large/" + md5Name(path)));

    // Another picture under the same name, padded after its end so that
    // only the one key of the case tells it from the first.
    const qint64 before = QFileInfo(path).size();
    QImage blue(1200, 800, QImage::Format_RGB32);
    blue.fill(QColor(30, 30, 220));
    QVERIFY(blue.save(path, "JPEG", 90));
    const qint64 target = sameTime ? before + 100 : before;
    QVERIFY(QFileInfo(path).size() <= target);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray(target - f.size(), '\0'));
    }
    QCOMPARE(QFileInfo(path).size(), target);
    QVERIFY(setMTime(path, sameTime ? 1650000000 : 1650000060));
    const PreviewPicture p = preparePreview(path, store);
    QVERIFY(p.ok);
    QVERIFY(!p.fromThumbnail);
    QVERIFY(test::near(centreOf(p.image), QColor(30, 30, 220)));
    // The thumbnail was made anew for the file as it is now.
    const QImage remade(thumbs() + "/large/" + md5Name(path), "png");
    QCOMPARE(remade.text("Thumb::Size"), QString::number(QFileInfo(path).size()));
    QVERIFY(test::near(centreOf(remade), QColor(30, 30, 220)));
    QVERIFY(preparePreview(path, store).fromThumbnail);
}

void TestThumbnails::damagedOrForeignPngIsIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("bytes spoilt") << "spoilt";
    QTest::newRow("not a PNG") << "garbage";
    QTest::newRow("empty") << "empty";
    QTest::newRow("huge file") << "huge";
    QTest::newRow("too large for its folder") << "oversized";
    QTest::newRow("another file's") << "foreign uri";
    QTest::newRow("no modification time") << "no mtime";
    QTest::newRow("sideways") << "sideways";
    QTest::newRow("link to a good one") << "link";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestThumbnails::damagedOrForeignPngIsIgnored()
{
    QFETCH(QString, kind);
    const QString path = pics() + "/a.jpg";
    const QColor real(40, 200, 40), planted(250, 0, 250);
    QVERIFY(test::writeJpeg(path, 1200, 800, real));
    const QString file = thumbs() + "/large/" + md5Name(path);
    const QString good = m_dirs->cache() + "/good.png";
    // A thumbnail that would be used, in a colour of its own.
    QVERIFY(plantThumbnail(good, QSize(256, 171), planted, path));
    const QByteArray goodBytes = test::readFile(good);
    QVERIFY(QDir().mkpath(thumbs() + "/large"));
    if (kind == "cut") {
        QVERIFY(test::writeFile(file, goodBytes.left(goodBytes.size() - 30)));
    } else if (kind == "spoilt") {
        QByteArray b = goodBytes;
        for (qsizetype i = b.size() / 2; i < b.size() - 12; i += 7)
            b[i] = char(b[i] ^ 0x5A);
        QVERIFY(test::writeFile(file, b));
    } else if (kind == "garbage") {
        QVERIFY(test::writeFile(file, QByteArray(5000, '\x42')));
    } else if (kind == "empty") {
        QVERIFY(test::writeFile(file, QByteArray()));
    } else if (kind == "huge") {
        // A good PNG followed by megabytes of padding.
        QVERIFY(test::writeFile(file, goodBytes + QByteArray(2 * 1024 * 1024, '\0')));
    } else if (kind == "oversized") {
        QVERIFY(plantThumbnail(file, QSize(600, 400), planted, path));
    } else if (kind == "foreign uri") {
        QVERIFY(plantThumbnail(file, QSize(256, 171), planted, path,
                               {{"Thumb::URI", QString::fromLatin1(uriOf(pics() + "/b.jpg"))}}));
    } else if (kind == "no mtime") {
        QVERIFY(plantThumbnail(file, QSize(256, 171), planted, path, {{"Thumb::MTime", QString()}}));
    } else if (kind == "sideways") {
        QVERIFY(plantThumbnail(file, QSize(171, 256), planted, path));
    } else if (kind == "link") {
        QVERIFY(QFile::link(good, file));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(file));
    }
    const ThumbnailStore store = this->store();
    const PreviewPicture p = preparePreview(path, store);
    QVERIFY(p.ok);
    QVERIFY(!p.fromThumbnail);
    QCOMPARE(p.image.size(), QSize(167, 111));
    QVERIFY(test::near(centreOf(p.image), real));
    // The same file, well formed, is used: the cases above differ from a good
    // thumbnail only in what makes them bad.
    if (kind == "cut" || kind == "spoilt" || kind == "huge" || kind == "link") {
        QFile::remove(file);
        QVERIFY(test::writeFile(file, goodBytes));
        const PreviewPicture q = preparePreview(path, store);
        QVERIFY(q.fromThumbnail);
        QVERIFY(test::near(centreOf(q.image), planted));
        // The picture held for the preview keeps none of the PNG's text.
        QCOMPARE(q.image.textKeys(), QStringList());
    }
}

// Messages of the program's log, as the test's own handler sees them.
static QStringList g_log;
static void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

void TestThumbnails::untrustedFoldersAreNotUsed_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("named"); // the folder the log names, below the cache
    QTest::addColumn<QString>("why");
    QTest::newRow("the user's own folders") << "own" << true << "" << "";
    QTest::newRow("the root open to others") << "root 0777" << false << "thumbnails" << "others may write in it";
    QTest::newRow("the root writable by its group") << "root 0770" << false << "thumbnails" << "others may write in it";
    QTest::newRow("large open to others") << "large 0757" << false << "thumbnails/large" << "others may write in it";
    QTest::newRow("the root of another user") << "root nobody" << false << "thumbnails" << "it belongs to another user";
    QTest::newRow("large of another user") << "large nobody" << false << "thumbnails/large"
                                           << "it belongs to another user";
    QTest::newRow("large a link to a folder of the user's")
        << "large link" << false << "thumbnails/large" << "it is a symbolic link";
    QTest::newRow("the root a link to a folder of the user's")
        << "root link" << false << "thumbnails" << "it is a symbolic link";
    QTest::newRow("the folder of failures a link")
        << "fail link" << true << "thumbnails/fail" << "it is a symbolic link";
}

void TestThumbnails::untrustedFoldersAreNotUsed()
{
    QFETCH(QString, setup);
    QFETCH(bool, used);
    QFETCH(QString, named);
    QFETCH(QString, why);
    if (setup.endsWith("nobody") && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString path = pics() + "/a.jpg";
    const QString broken = pics() + "/broken.jpg";
    const QColor real(40, 200, 40), planted(250, 0, 250);
    QVERIFY(test::writeJpeg(path, 1200, 800, real));
    QVERIFY(test::writeFile(broken, "not a picture"));
    // A thumbnail that would be used, where another program put it (for the
    // links: in a folder elsewhere that the link leads to).
    const QString elsewhere = m_dirs->cache() + "/elsewhere";
    const QString where = setup == "large link" ? elsewhere + "/large"
                          : setup == "root link" ? elsewhere + "/thumbnails/large"
                                                 : thumbs() + "/large";
    QVERIFY(plantThumbnail(where + "/" + md5Name(path), QSize(256, 171), planted, path));
    const QString mode = setup.section(' ', 1);
    const QString folder = setup.startsWith("root") ? thumbs() : thumbs() + "/large";
    if (setup == "large link") {
        QVERIFY(QDir().mkpath(thumbs()));
        QVERIFY(QFile::link(elsewhere + "/large", thumbs() + "/large"));
    } else if (setup == "root link") {
        QVERIFY(QFile::link(elsewhere + "/thumbnails", thumbs()));
    } else if (setup == "fail link") {
        QVERIFY(QDir().mkpath(elsewhere + "/fail"));
        QVERIFY(QFile::link(elsewhere + "/fail", thumbs() + "/fail"));
    } else if (mode == "nobody") {
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    } else if (mode.startsWith(QLatin1Char('0'))) {
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode.toUInt(nullptr, 8))), 0);
    }
    const QStringList before = filesUnder(thumbs());
    const QStringList beforeElsewhere = filesUnder(elsewhere);

    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const ThumbnailStore store = this->store();
    for (int round = 0; round < 2; ++round) {
        const PreviewPicture p = preparePreview(path, store);
        QVERIFY(p.ok);
        QCOMPARE(p.fromThumbnail, used);
        QVERIFY(test::near(centreOf(p.image), used ? planted : real));
        QVERIFY(!preparePreview(broken, store).ok);
    }
    qInstallMessageHandler(previous);
    // Nothing was written where it should not be, nor through a link: the
    // planted thumbnail is still the other program's, and the only file
    // added is the failure entry, where the root and its folder of failures
    // are the user's own.
    QCOMPARE(filesUnder(elsewhere), beforeElsewhere);
    QVERIFY(test::near(centreOf(QImage(where + "/" + md5Name(path), "png")), planted));
    const int added = setup == "own" || setup.startsWith("large") ? 1 : 0;
    QCOMPARE(filesUnder(thumbs()).size(), before.size() + added);
    // Said once, naming the folder and why.
    const QStringList said = g_log.filter("thumbnail cache");
    if (named.isEmpty())
        QCOMPARE(said, QStringList());
    else
        QCOMPARE(said, QStringList{QString("lumetra: the thumbnail cache is not used in %1: %2")
                                       .arg(m_dirs->cache() + "/" + named, why)});
}

void TestThumbnails::unreadableFileIsRecordedOnce()
{
    const QString path = pics() + "/x.jpg";
    QVERIFY(test::writeJpeg(path, 400, 300, QColor(10, 120, 200)));
    const QByteArray good = test::readFile(path);
    QByteArray spoilt = good;
    spoilt[0] = 'X'; // no JPEG marker: not a picture, same size
    QVERIFY(test::writeFile(path, spoilt));
    QVERIFY(setMTime(path, 1650000000));
    const ThumbnailStore store = this->store();
    QVERIFY(!preparePreview(path, store).ok);
    // One entry, in the program's own folder of failures.
    const QStringList files = filesUnder(thumbs());
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression("^fail/lumetra-[0-9]+\\.[0-9]+\\.[0-9]+/" + md5Name(path) + "$")
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    const QString fail = thumbs() + "/" + files.first();
    QCOMPARE(modeOf(fail), 0600);
    const QImage mark(fail, "png");
    QCOMPARE(mark.text("Thumb::URI"), QString::fromLatin1(uriOf(path)));
    QCOMPARE(mark.text("Thumb::MTime"), QString("1650000000"));

    // Mended behind the cache's back (same size, same time): not tried again.
    QVERIFY(test::writeFile(path, good));
    QVERIFY(setMTime(path, 1650000000));
    QVERIFY(!preparePreview(path, store).ok);
    // Changed as files change: tried again, and shown.
    QVERIFY(setMTime(path, 1650000100));
    QVERIFY(preparePreview(path, store).ok);

    // A file that cannot be opened is not recorded: permissions change
    // without touching the modification time.
    if (::geteuid() != 0) {
        const QString locked = pics() + "/locked.jpg";
        QVERIFY(test::writeJpeg(locked, 400, 300));
        QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
        QVERIFY(!preparePreview(locked, store).ok);
        QVERIFY(!QFileInfo::exists(QFileInfo(fail).absolutePath() + "/" + md5Name(locked)));
    }
}

void TestThumbnails::refusedByTheDecodeBudgetIsNotRecorded()
{
    // A header that claims 65000 x 65000 pixels: even an eighth of it is
    // more than Qt's default allocation limit (the budget here) allows. The
    // refusal costs only the header, and depends on the machine, not on the
    // file: it gets no failure entry.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(128);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    const QString path = pics() + "/giant.jpg";
    QVERIFY(test::writeJpeg(path, 400, 300));
    QVERIFY(test::claimJpegSize(path, 65000, 65000));
    const ThumbnailStore store = this->store();
    const PreviewPicture p = preparePreview(path, store);
    QVERIFY(!p.ok);
    QCOMPARE(p.natural, QSize(65000, 65000)); // the header was read: the budget refused it
    QCOMPARE(filesUnder(thumbs()), QStringList());
}

void TestThumbnails::abandonedWorkIsNeitherShownNorCached()
{
    const QString a = pics() + "/a.jpg";
    const QString b = pics() + "/b.jpg";
    // Grain over two colours, so that the file is large and its decode
    // takes a while, as a photo's does.
    QImage grain(3000, 2000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < grain.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grain.scanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            const int n = int(rng.bounded(41u)) - 20;
            line[x] = x < grain.width() / 2 ? qRgb(200 + n, 40 + n, 40 + n) : qRgb(40 + n, 40 + n, 200 + n);
        }
    }
    QVERIFY(grain.save(a, "JPEG", 95));
    QVERIFY(test::writeJpeg(b, 3000, 2000, QColor(40, 160, 40)));
    const ThumbnailStore store = this->store();

    // Stopped from the start: no picture, no verdict on the file.
    std::atomic_bool stop{true};
    const PreviewPicture stopped = preparePreview(a, store, {}, &stop);
    QVERIFY(stopped.abandoned);
    QVERIFY(!stopped.ok);
    QCOMPARE(filesUnder(thumbs()), QStringList());

    // Away from a and back while its decode runs on the one worker: the
    // stopped decode is thrown away and a is read again, whole.
    PreviewLoader loader;
    loader.setStore(store);
    loader.setWorkers(1);
    QList<PreviewPicture> shown;
    connect(&loader, &PreviewLoader::ready, this,
            [&](const PreviewPicture &p) { shown.append(p); });
    QVERIFY(!loader.request(a, {}));
    // Most often the worker is inside the decode by now; when it is not,
    // the file's bytes stop before the header and the same must hold.
    QThread::msleep(15);
    QVERIFY(!loader.request(b, {}));
    QVERIFY(!loader.request(a, {}));
    QTRY_COMPARE(shown.size(), 1);
    loader.waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(shown.first().path, a);
    QVERIFY(shown.first().ok);
    const QImage &picture = shown.first().image;
    QVERIFY(test::near(picture.pixelColor(2, 2), QColor(200, 40, 40)));
    QVERIFY(test::near(picture.pixelColor(picture.width() - 3, picture.height() - 3),
                       QColor(40, 40, 200)));
    // The thumbnail written is of the whole picture too.
    const PreviewPicture again = preparePreview(a, store);
    QVERIFY(again.fromThumbnail);
    QVERIFY(test::near(again.image.pixelColor(again.image.width() - 3, again.image.height() - 3),
                       QColor(40, 40, 200)));
    QCOMPARE(shown.size(), 1);
}

void TestThumbnails::workingFolderAndCacheLeftAlone_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("working folder") << "work";
    QTest::newRow("thumbnail cache") << "thumbnails";
}

void TestThumbnails::workingFolderAndCacheLeftAlone()
{
    QFETCH(QString, where);
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    const QString folder = where == "work" ? w.doc->workDir : thumbs() + "/pictures";
    QVERIFY(!folder.isEmpty());
    QVERIFY(test::writeJpeg(folder + "/big.jpg", 1200, 800));
    QVERIFY(test::writeFile(folder + "/broken.jpg", "not a picture"));
    const QStringList before = filesUnder(thumbs());
    QVERIFY(browse(w, folder));
    QVERIFY(w.pnPreview->imageShown());
    w.Splitter3->clb1->setFocus();
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_Down); // broken.jpg
    QVERIFY(QTest::qWaitFor([&] { return !w.pnPreview->previewPending(); }, 20000));
    QCOMPARE(w.pnPreview->caption(), QString("Cannot read: broken.jpg"));
    w.pnPreview->loader().waitForIdle();
    QCOMPARE(filesUnder(thumbs()), before);
    // The same picture elsewhere gets its thumbnail.
    QVERIFY(QFile::copy(folder + "/big.jpg", pics() + "/big.jpg"));
    QVERIFY(browse(w, pics()));
    w.pnPreview->loader().waitForIdle();
    QCOMPARE(filesUnder(thumbs()).size(), before.size() + 1);
}

void TestThumbnails::previewTableWithAndWithoutThumbnails_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QString>("folder"); // where another program keeps its thumbnail
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<bool>("planted");
    const struct {
        const char *name;
        QSize natural;
        QRect shown;
        const char *folder;
        QSize thumb;
    } rows[] = {
        {"640x480", {640, 480}, {17, 31, 167, 125}, "large", {256, 192}},
        {"480x640", {480, 640}, {54, 31, 94, 125}, "large", {192, 256}},
        {"1000x958", {1000, 958}, {17, 13, 167, 160}, "large", {256, 245}},
        {"1000x960", {1000, 960}, {36, 31, 130, 125}, "large", {256, 246}},
        {"167x140", {167, 140}, {26, 31, 149, 125}, "large", {167, 140}},
        {"168x125", {168, 125}, {17, 31, 167, 124}, "large", {168, 125}},
        {"167x125", {167, 125}, {17, 31, 167, 125}, "large", {167, 125}},
        {"100x100", {100, 100}, {51, 43, 100, 100}, "normal", {100, 100}},
    };
    for (const auto &r : rows) {
        QTest::addRow("%s without", r.name) << r.natural << r.shown << r.folder << r.thumb << false;
        QTest::addRow("%s with", r.name) << r.natural << r.shown << r.folder << r.thumb << true;
    }
}

void TestThumbnails::previewTableWithAndWithoutThumbnails()
{
    QFETCH(QSize, natural);
    QFETCH(QRect, shown);
    QFETCH(QString, folder);
    QFETCH(QSize, thumb);
    QFETCH(bool, planted);
    const QColor real(200, 120, 60), other(20, 60, 220);
    const QString path = pics() + "/img.jpg";
    QVERIFY(test::writeJpeg(path, natural.width(), natural.height(), real));
    if (planted)
        QVERIFY(plantThumbnail(thumbs() + "/" + folder + "/" + md5Name(path), thumb, other, path));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(browse(w, pics()));
    QCOMPARE(w.pnPreview->imageGeometry(), shown);
    QVERIFY(w.pnPreview->imageShown());
    const QImage drawn = w.pnPreview->picture().toImage();
    QCOMPARE(drawn.size(), shown.size());
    QVERIFY(test::near(centreOf(drawn), planted ? other : real));
    QCOMPARE(w.pnPreview->caption(), QString());
    QCOMPARE(w.pnPreview->fileName(), QString("img.jpg"));
    QCOMPARE(w.lbSlideNo->text(), QString("Preview"));
}

void TestThumbnails::paneKeepsItsPictureUntilTheNextIsReady_data()
{
    QTest::addColumn<bool>("fromReadable");
    QTest::addColumn<bool>("toReadable");
    QTest::newRow("picture to picture") << true << true;
    QTest::newRow("picture to unreadable") << true << false;
    QTest::newRow("unreadable to picture") << false << true;
}

void TestThumbnails::paneKeepsItsPictureUntilTheNextIsReady()
{
    QFETCH(bool, fromReadable);
    QFETCH(bool, toReadable);
    const QColor red(200, 30, 30), blue(0, 0, 200);
    const QString a = pics() + "/a.jpg", b = pics() + "/b.jpg";
    QVERIFY(fromReadable ? test::writeJpeg(a, 64, 48, red) : test::writeFile(a, "not a picture"));
    QVERIFY(toReadable ? test::writeJpeg(b, 2400, 1600, blue) : test::writeFile(b, "nor this"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(browse(w, pics()));
    QVERIFY(test::userToggle(w, "b.jpg"));
    w.Splitter3->clb1->setFocus();
    w.Splitter3->clb1->selectRow(0);
    QVERIFY(QTest::qWaitFor([&] { return !w.pnPreview->previewPending(); }, 20000));
    // What was read ahead is forgotten: b.jpg must be read after the key.
    w.pnPreview->loader().waitForIdle();
    QCoreApplication::processEvents();
    w.pnPreview->loader().forget();

    // The pane as it shows a.jpg.
    const QString caption = w.pnPreview->caption();
    const bool shown = w.pnPreview->imageShown();
    const QRect geometry = w.pnPreview->imageGeometry();
    QCOMPARE(w.pnPreview->fileName(), QString("a.jpg"));
    QCOMPARE(shown, fromReadable);
    // The heading and the name follow the key at once; a.jpg's picture (or
    // its "Cannot read: " text) stays until b.jpg's is ready.
    const auto showsA = [&] {
        return w.lbSlideNo->text() == "Preview: Slide #1" && w.pnPreview->fileName() == "b.jpg"
            && w.pnPreview->caption() == caption && w.pnPreview->imageShown() == shown
            && w.pnPreview->imageGeometry() == geometry
            && (!fromReadable || test::near(centreOf(w.pnPreview->picture().toImage()), red));
    };

    // Each paint while b.jpg is read finds a.jpg's picture in the pane.
    int blankPaints = 0;
    bool awaiting = true;
    EventWatch paints(w.pnPreview, QEvent::Paint, [&] {
        if (awaiting && w.pnPreview->previewPending() && !showsA())
            ++blankPaints;
    });
    QSignalSpy finished(w.pnPreview, &PreviewPanel::previewFinished);
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_Down);
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 1);
    QVERIFY(w.pnPreview->previewPending());
    QVERIFY(showsA());
    w.pnPreview->repaint();
    QVERIFY(finished.wait(20000));
    awaiting = false;
    QCOMPARE(blankPaints, 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), toReadable);

    // Then b.jpg's picture.
    QCOMPARE(w.lbSlideNo->text(), QString("Preview: Slide #1"));
    QCOMPARE(w.pnPreview->fileName(), QString("b.jpg"));
    QCOMPARE(w.pnPreview->imageShown(), toReadable);
    if (toReadable) {
        QCOMPARE(w.pnPreview->caption(), QString());
        QCOMPARE(w.pnPreview->imageGeometry(), QRect(17, 38, 167, 111));
        QVERIFY(test::near(centreOf(w.pnPreview->picture().toImage()), blue));
    } else {
        QCOMPARE(w.pnPreview->caption(), QString("Cannot read: b.jpg"));
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestThumbnails::steppingFastEndsOnTheSelectedItem()
{
    // Twelve pictures, each its own colour.
    QList<QColor> colours;
    for (int i = 0; i < 12; ++i) {
        colours << QColor::fromHsv(i * 30, 255, 220);
        QVERIFY(test::writeJpeg(QString("%1/p%2.jpg").arg(pics()).arg(i, 2, 10, QChar('0')), 1200, 800,
                                colours.last()));
    }
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(browse(w, pics()));
    w.Splitter3->clb1->setFocus();
    w.Splitter3->clb1->selectRow(0);
    // Every picture drawn is the one its name says.
    QStringList drawn;
    int mismatched = 0;
    connect(w.pnPreview, &PreviewPanel::previewFinished, this, [&](bool) {
        const QString name = w.pnPreview->fileName();
        drawn << name;
        const int i = name.mid(1, 2).toInt();
        if (!test::near(centreOf(w.pnPreview->picture().toImage()), colours.at(i)))
            ++mismatched;
    });
    // The key held down: presses come faster than pictures are read, at
    // first with the event loop running between them, then in a burst that
    // leaves the work for earlier items finishing after the last key.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(w.Splitter3->clb1, Qt::Key_Down);
        if (i < 5)
            QTest::qWait(15);
    }
    QVERIFY(QTest::qWaitFor([&] { return !w.pnPreview->previewPending(); }, 30000));
    w.pnPreview->loader().waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 11);
    QCOMPARE(w.pnPreview->fileName(), QString("p11.jpg"));
    QVERIFY(w.pnPreview->imageShown());
    QVERIFY(test::near(centreOf(w.pnPreview->picture().toImage()), colours.at(11)));
    QCOMPARE(mismatched, 0);
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn.last(), QString("p11.jpg"));
    // Nothing stale came after the end.
    QCOMPARE(drawn.count("p11.jpg"), 1);
}

QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
