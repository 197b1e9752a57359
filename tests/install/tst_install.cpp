// SPDX-License-Identifier: GPL-3.0-or-later
// Installs the built tree into a temporary DESTDIR, as a package build does,
// and checks what a desktop gets: the layout, the launcher entry and the
// metainfo (by their validators), the show file type (by name and by
// content, through the MIME database built from the installed tree), the
// icons and the manual pages.
#include "platform/videomodule.h"
#include "showfile/cjfformat.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using lumetra::test::readFile;
using lumetra::test::writeFile;

namespace {

const QString DesktopId = QStringLiteral(LUMETRA_DESKTOP_ID);
const QString ComponentId = QStringLiteral(LUMETRA_APPSTREAM_ID);
const QString ShowType = QStringLiteral("application/x-lumetra-show");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
    QByteArray all() const { return out + err; }
};

// Runs a program to its end; exitCode -1 when it could not start or crashed.
Run run(const QString &program, const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
        r.err = p.errorString().toUtf8();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// `cmake --install` of the build tree under prefix into destdir.
Run install(const QString &destdir, const QString &prefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), destdir);
    return run(QStringLiteral(LUMETRA_CMAKE_COMMAND),
               {QStringLiteral("--install"), QStringLiteral(LUMETRA_BINARY_DIR),
                QStringLiteral("--prefix"), prefix},
               env);
}

// Every file and symbolic link below root, as paths relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QList<int> iconSizes()
{
    QList<int> sizes;
    for (const QString &s : QStringLiteral(LUMETRA_ICON_SIZES).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sizes.append(s.toInt());
    return sizes;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void staysInsideDestdir();
    void anyPrefix();
    void desktopEntry();
    void desktopEntryValidates();
    void metainfoValidates();
    void showTypeByNameAndContent_data();
    void showTypeByNameAndContent();
    void showTypeDescribed();
    void pngIcons_data();
    void pngIcons();
    void manPagesRender_data();
    void manPagesRender();
    void dataFollowsTheBuild();
    void installedToolWritesRecognisedShows();
    void installedProgramAnswers();
    void installedProgramFindsItsVideoModule();
    void installedBinariesAreHardened_data();
    void installedBinariesAreHardened();

private:
    QTemporaryDir m_dest;
    QTemporaryDir m_home;
    QString m_usr;  // DESTDIR + /usr
    QString m_share;
    QStringList m_installed; // what cmake --install put under /usr
};

void TestInstall::initTestCase()
{
    QVERIFY(m_dest.isValid());
    const Run r = install(m_dest.path(), QStringLiteral("/usr"));
    QVERIFY2(r.ok(), r.all().constData());
    m_usr = m_dest.path() + "/usr";
    m_share = m_usr + "/share";
    m_installed = filesBelow(m_usr);

    // Builds the MIME database of the installed tree, as the package's
    // trigger does on a real system.
    const Run mime = run(QStringLiteral("update-mime-database"), {m_share + "/mime"});
    QVERIFY2(mime.ok(), mime.all().constData());
    QVERIFY(QFileInfo(m_share + "/mime/mime.cache").isFile());
    // From here on this process looks up file types in the installed tree only
    // (and an empty home), never in the machine's own database.
    qputenv("XDG_DATA_DIRS", m_share.toUtf8());
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
}

void TestInstall::layout_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << "bin/lumetra" << true;
    QTest::newRow("show tool") << "bin/lumetra-cjf" << true;
    QTest::newRow("data folder") << "share/lumetra" << false;
    QTest::newRow("German catalogue") << "share/lumetra/translations/lumetra_de.qm" << false;
    QTest::newRow("launcher") << "share/applications/" + DesktopId + ".desktop" << false;
    QTest::newRow("metainfo") << "share/metainfo/" + ComponentId + ".metainfo.xml" << false;
    QTest::newRow("mime package") << "share/mime/packages/" + DesktopId + ".xml" << false;
    QTest::newRow("app svg") << "share/icons/hicolor/scalable/apps/" + DesktopId + ".svg" << false;
    QTest::newRow("show svg") << "share/icons/hicolor/scalable/mimetypes/application-x-lumetra-show.svg" << false;
    QTest::newRow("man lumetra") << "share/man/man1/lumetra.1.gz" << false;
    QTest::newRow("man lumetra-cjf") << "share/man/man1/lumetra-cjf.1.gz" << false;
    QTest::newRow("video module") << LUMETRA_LIB_FOLDER "/lumetra/modules/lumetra-video.so" << false;
}

void TestInstall::layout()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo fi(m_usr + "/" + path);
    QVERIFY2(fi.exists(), qPrintable(path));
    QCOMPARE(fi.isExecutable() && fi.isFile(), executable);
    // An SVG is a picture, not an empty placeholder.
    if (path.endsWith(".svg"))
        QVERIFY(readFile(fi.filePath()).contains("<svg"));
}

void TestInstall::staysInsideDestdir()
{
    for (const QString &f : filesBelow(m_dest.path()))
        QVERIFY2(f.startsWith("usr/"), qPrintable(f));
    QVERIFY(!m_installed.isEmpty());
    // The build's own helpers and tests are not installed.
    const QStringList programs = QDir(m_usr + "/bin").entryList(QDir::Files);
    QCOMPARE(programs, QStringList({"lumetra", "lumetra-cjf"}));
}

void TestInstall::anyPrefix()
{
    QTemporaryDir dest;
    const Run r = install(dest.path(), QStringLiteral("/opt/lumetra"));
    QVERIFY2(r.ok(), r.all().constData());
    const QString root = dest.path() + "/opt/lumetra";
    QCOMPARE(filesBelow(root), m_installed);
    // The installed copy finds its data from its executable's folder.
    QVERIFY(QFileInfo(root + "/bin/../share/lumetra").isDir());
}

void TestInstall::desktopEntry()
{
    const QString file = m_share + "/applications/" + DesktopId + ".desktop";
    QSettings entry(file, QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    QCOMPARE(entry.value("Type").toString(), QString("Application"));
    QCOMPARE(entry.value("Exec").toString(), QString("lumetra %f"));
    QCOMPARE(entry.value("Name").toString(), QString("Lumetra"));
    QVERIFY(!entry.value("GenericName").toString().isEmpty());
    QVERIFY(!entry.value("Comment").toString().isEmpty());
    // The window's class: Qt names it after the application name.
    QCOMPARE(entry.value("StartupWMClass").toString(), QString("Lumetra"));
    const QString mimeTypes = QString::fromUtf8(readFile(file)).section("MimeType=", 1).section('\n', 0, 0);
    QVERIFY(mimeTypes.split(';').contains(ShowType));
    const QString categories = QString::fromUtf8(readFile(file)).section("Categories=", 1).section('\n', 0, 0);
    QVERIFY(categories.split(';').contains("Graphics"));
    // The icon it names is installed.
    const QString icon = entry.value("Icon").toString();
    QCOMPARE(icon, DesktopId);
    QVERIFY(QFileInfo(m_share + "/icons/hicolor/scalable/apps/" + icon + ".svg").isFile());
}

void TestInstall::desktopEntryValidates()
{
    const Run r = run(QStringLiteral("desktop-file-validate"),
                      {m_share + "/applications/" + DesktopId + ".desktop"});
    QVERIFY2(r.ok(), r.all().constData());
    // Warnings and hints count too.
    QVERIFY2(r.all().trimmed().isEmpty(), r.all().constData());
}

void TestInstall::metainfoValidates()
{
    const Run file = run(QStringLiteral("appstreamcli"),
                         {"validate", "--no-net", m_share + "/metainfo/" + ComponentId + ".metainfo.xml"});
    QVERIFY2(file.ok(), file.all().constData());
    // The tree as a whole: the metainfo's launcher entry and icon are there.
    const Run tree = run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", m_dest.path()});
    QVERIFY2(tree.ok(), tree.all().constData());
}

void TestInstall::showTypeByNameAndContent_data()
{
    const QByteArray show = TCjfHeader::make(0, 10, true, true, true, true).toBytes();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("isShow");
    const int byName = int(QMimeDatabase::MatchExtension);
    const int byContent = int(QMimeDatabase::MatchContent);
    const int both = int(QMimeDatabase::MatchDefault);
    QTest::newRow("name") << "Trip.cjf" << QByteArray() << byName << true;
    QTest::newRow("name, capitals") << "TRIP.CJF" << QByteArray() << byName << true;
    QTest::newRow("content, other name") << "trip.bin" << show << byContent << true;
    QTest::newRow("content, no name") << "trip" << show << both << true;
    QTest::newRow("name and content") << "Trip.cjf" << show << both << true;
    QTest::newRow("other name") << "Trip.cjf.txt" << QByteArray() << byName << false;
    QTest::newRow("text") << "notes" << QByteArray("A CJFF show\n") << byContent << false;
    QTest::newRow("magic without its length")
        << "trip.bin" << show.mid(1) << byContent << false;
}

void TestInstall::showTypeByNameAndContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, isShow);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/" + name;
    QVERIFY(writeFile(path, content));
    const QMimeType t = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchMode(mode));
    QCOMPARE(t.name() == ShowType, isShow);
}

void TestInstall::showTypeDescribed()
{
    const QMimeType t = QMimeDatabase().mimeTypeForName(ShowType);
    QVERIFY(t.isValid());
    QCOMPARE(t.comment(), QString("Lumetra slide show"));
    QCOMPARE(t.globPatterns(), QStringList({"*.cjf"}));
    QCOMPARE(t.iconName(), QString("application-x-lumetra-show"));
    QVERIFY(QFileInfo(m_share + "/icons/hicolor/scalable/mimetypes/" + t.iconName() + ".svg").isFile());
}

void TestInstall::pngIcons_data()
{
    QTest::addColumn<int>("size");
    for (int s : iconSizes())
        QTest::addRow("%dx%d", s, s) << s;
}

void TestInstall::pngIcons()
{
    QFETCH(int, size);
    const QString dir = m_share + QString("/icons/hicolor/%1x%1/").arg(size);
    const QImage app(dir + "apps/" + DesktopId + ".png");
    const QImage show(dir + "mimetypes/application-x-lumetra-show.png");
    QCOMPARE(app.size(), QSize(size, size));
    QCOMPARE(show.size(), QSize(size, size));
    // Drawn to the canvas: transparent corners, an opaque middle, and two
    // different pictures.
    QCOMPARE(qAlpha(app.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(show.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(app.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(show.pixel(size / 2, size / 2)), 255);
    QVERIFY(app.convertToFormat(QImage::Format_ARGB32) != show.convertToFormat(QImage::Format_ARGB32));
}

void TestInstall::manPagesRender_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("lumetra") << "lumetra.1.gz" << "lumetra - make and play slide shows";
    QTest::newRow("lumetra-cjf") << "lumetra-cjf.1.gz" << "lumetra-cjf - list, create, unpack and export";
}

void TestInstall::manPagesRender()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "80");
    env.insert("LC_ALL", "C.UTF-8");
    const Run r = run(QStringLiteral("man"), {"--warnings", "-l", m_share + "/man/man1/" + page}, env);
    QVERIFY2(r.ok(), r.all().constData());
    // groff's warnings (bad requests, unknown escapes) land on standard error.
    QVERIFY2(r.err.trimmed().isEmpty(), r.err.constData());
    const QString text = QString::fromUtf8(r.out);
    QVERIFY2(text.contains(name), qPrintable(text));
    QVERIFY(text.contains("SYNOPSIS"));
    QVERIFY(text.contains("Lumetra " LUMETRA_VERSION));
    QVERIFY(!text.contains('@'));
}

void TestInstall::dataFollowsTheBuild()
{
    // What the build copy reads beside its executable, an installed copy
    // reads from share/lumetra: the user's guide and the shipped tracks.
    const QString build = QStringLiteral(LUMETRA_BINARY_DIR);
    const QString data = m_share + "/lumetra";
    QStringList expected;
    if (QFileInfo(build + "/LUMETRA USERS GUIDE.html").isFile())
        expected.append("LUMETRA USERS GUIDE.html");
    for (const QString &t : QDir(build + "/AudioTracks").entryList({"*.mid"}, QDir::Files))
        expected.append("AudioTracks/" + t);
    for (const QString &t : QDir(build + "/translations").entryList({"lumetra_*.qm"}, QDir::Files))
        expected.append("translations/" + t);
    if (expected.isEmpty())
        QSKIP("this build has no user's guide and no shipped tracks yet");
    for (const QString &f : expected) {
        QVERIFY2(QFileInfo(data + "/" + f).isFile(), qPrintable(f));
        QCOMPARE(readFile(data + "/" + f), readFile(build + "/" + f));
    }
}

void TestInstall::installedToolWritesRecognisedShows()
{
    // The installed lumetra-cjf runs on its own (nothing points into the
    // build) and its shows are recognised by content.
    QTemporaryDir tmp;
    const QString jpeg = lumetra::test::fixturesDir() + "/baseline-160x120.jpg";
    const QString show = tmp.path() + "/holiday.data";
    const Run made = run(m_usr + "/bin/lumetra-cjf", {"create", show, jpeg});
    QVERIFY2(made.ok(), made.all().constData());
    QCOMPARE(QMimeDatabase().mimeTypeForFile(show, QMimeDatabase::MatchContent).name(), ShowType);
    const Run listed = run(m_usr + "/bin/lumetra-cjf", {"list", show});
    QVERIFY2(listed.ok(), listed.all().constData());
    QVERIFY(listed.out.contains("baseline-160x120.jpg"));
}

void TestInstall::installedProgramAnswers()
{
    // The installed program runs from its new place (no display needed).
    const Run version = run(m_usr + "/bin/lumetra", {"--version"});
    QVERIFY2(version.ok(), version.all().constData());
    QCOMPARE(version.out, QByteArray("Lumetra " LUMETRA_VERSION "\n"));
    const Run help = run(m_usr + "/bin/lumetra", {"--help"});
    QVERIFY2(help.ok(), help.all().constData());
    for (const char *option : {"--minimized", "--maximized", "--program-folder"})
        QVERIFY2(help.out.contains(option), option);
    // It finds its German catalogue in its data folder.
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        german.remove(QLatin1String(name));
    german.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    const Run deutsch = run(m_usr + "/bin/lumetra", {"--help"}, german);
    QVERIFY2(deutsch.ok(), deutsch.all().constData());
    QVERIFY2(deutsch.out.contains("Mit minimiertem Hauptfenster starten."), deutsch.out.constData());
}

void TestInstall::installedProgramFindsItsVideoModule()
{
    // The program loads its video writer at the first export, from the
    // library folder of the prefix it is installed under.
    VideoModule videos(videoModuleCandidates(m_usr + "/bin", QStringLiteral(LUMETRA_LIB_FOLDER)));
    QVERIFY(videos.newEncoder());
    QCOMPARE(videos.loadedFrom(), m_usr + "/" LUMETRA_LIB_FOLDER "/lumetra/modules/lumetra-video.so");
}

// The installed binaries as a distribution builds its own: no .comment or
// .note section; and, in a tree built with the hardening flags, read-only
// relocations bound at start (-z relro -z now), the stack protector and the
// fortified libc calls (_FORTIFY_SOURCE) of an optimised build.
void TestInstall::installedBinariesAreHardened_data()
{
    QTest::addColumn<QString>("path");
    // Whether the binary makes libc calls whose sizes the compiler knows, so
    // that a fortified build imports their checked forms. The video module
    // copies only sizes known at run time.
    QTest::addColumn<bool>("checkedCalls");
    QTest::newRow("program") << "bin/lumetra" << true;
    QTest::newRow("show tool") << "bin/lumetra-cjf" << true;
    QTest::newRow("video module") << LUMETRA_LIB_FOLDER "/lumetra/modules/lumetra-video.so" << false;
}

void TestInstall::installedBinariesAreHardened()
{
    QFETCH(QString, path);
    QFETCH(bool, checkedCalls);
    const QString file = m_usr + "/" + path;
    const auto readelf = [&](const QString &what) {
        const Run r = run(QStringLiteral("readelf"), {what, QStringLiteral("-W"), file});
        return r.ok() ? QString::fromUtf8(r.out) : QString();
    };
    const QString sections = readelf(QStringLiteral("-S"));
    QVERIFY2(sections.contains(QLatin1String(".text")), "readelf (binutils) cannot read the binary");
    static const QRegularExpression unneeded(QStringLiteral("\\]\\s+\\.(comment|note)\\s"));
    QVERIFY2(!unneeded.match(sections).hasMatch(), qPrintable(unneeded.match(sections).captured()));
    if (!LUMETRA_HARDENED)
        QSKIP("built without the hardening flags (LUMETRA_HARDEN=OFF or a sanitizer tree)");
    const QString dynamic = readelf(QStringLiteral("-d"));
    QVERIFY2(dynamic.contains(QLatin1String("BIND_NOW")) || dynamic.contains(QLatin1String("Flags: NOW")),
             "not linked with -z now");
    QVERIFY2(readelf(QStringLiteral("-l")).contains(QLatin1String("GNU_RELRO")), "not linked with -z relro");
    const QString symbols = readelf(QStringLiteral("--dyn-syms"));
    QVERIFY2(symbols.contains(QLatin1String("__stack_chk_fail")), "no stack protector");
    if (LUMETRA_FORTIFIED && checkedCalls)
        QVERIFY2(symbols.contains(QLatin1String("_chk@")), "no fortified libc call");
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
