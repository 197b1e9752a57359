// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/showdocument.h"
#include "showfile/cjfformat.h"
#include "showfile/filecommands.h"
#include "showfile/workfolder.h"
#include "showfile/workfolderfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <utility>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace lumetra;

namespace {

// Stands in for the main window: records what the commands asked of it.
class FakeHost : public FileCommandsHost {
public:
    // Every host call is appended by name. Some tests compare the whole sequence, so the order in
    // which the commands call the host is part of what they check.
    QStringList calls;
    QString mainCaption = QStringLiteral("Lumetra - Untitled");
    QString showCaption = QStringLiteral("SlideShow: Untitled");
    QString browsed;
    // Raised by setBusy(true) and lowered by setBusy(false). Zero after a command means every busy
    // call was matched, even on failure or cancel.
    int busyDepth = 0;
    int progressCalls = 0;
    int cancelAfter = -1; // cancel at this progress call; -1 never
    // Runs once, at the first progress call of the next long operation (as
    // another program would act while a save writes).
    std::function<void()> duringNextProgress;

    void setCaptions(const QString &m, const QString &s) override
    {
        mainCaption = m;
        showCaption = s;
        calls << "captions";
    }
    void browseTo(const QString &folder) override { browsed = folder; calls << "browse"; }
    void listImages() override { calls << "list"; }
    void updateSelAllCaption() override { calls << "selall"; }
    void updateStatusBar() override { calls << "status"; }
    void updateButtons() override { calls << "buttons"; }
    void blankPreview() override { calls << "clearpreview"; }
    void previewFirstImage() override { calls << "preview"; }
    void applyDelayControls() override { calls << "delay"; }
    void recentFilesChanged() override { calls << "recent"; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    // The returned callback counts calls and returns false to cancel. With cancelAfter 2, the
    // first call gives ++progressCalls = 1 < 2 and continues, and the second gives 2 < 2 and
    // cancels. With -1 it always continues.
    CjfProgressFn startProgress(const QString &) override
    {
        return [this](const CjfProgress &) {
            if (duringNextProgress)
                std::exchange(duringNextProgress, {})();
            return cancelAfter < 0 || ++progressCalls < cancelAfter;
        };
    }
    void finishProgress() override { calls << "progressdone"; }
};

// Members are built in declaration order, so commands comes last: the document, host and prompter
// it keeps references to already exist.
struct Fixture {
    QTemporaryDir tmp;
    ShowDocument doc;
    FakeHost host;
    test::ScriptedPrompter prompter;
    ShowFileCommands commands{doc, host, prompter};

    // exeDir and workDir both lie under the temporary folder. workDir is named like this run's
    // working folder (number 1, under "cache"), which the working-folder tests rely on.
    Fixture()
    {
        doc.exeDir = tmp.filePath(QStringLiteral("exe"));
        doc.workDir = tmp.filePath(QStringLiteral("cache/~LumetraSlides1"));
        QDir().mkpath(doc.exeDir);
        QDir().mkpath(doc.workDir);
    }
    QString path(const QString &rel) const { return tmp.filePath(rel); }
    // A slide (or track) of n bytes in the pictures folder, added to the show.
    QString addSlide(const QString &name, int bytes = 100, const QString &caption = QStringLiteral(" "))
    {
        const QString p = path(QStringLiteral("pics/") + name);
        // The fill letter follows the slide's position: the first slide is all 'a' and the second
        // all 'b'. openRestoresShowAndOptions reads b.jpg back as 20 'b' bytes.
        test::writeFile(p, QByteArray(bytes, char('a' + doc.slideFiles.count() % 26)));
        doc.slideFiles.append(p);
        doc.slideCaptions.append(caption);
        return p;
    }
    QString addTrack(const QString &name, int bytes = 50)
    {
        const QString p = path(QStringLiteral("music/") + name);
        test::writeFile(p, QByteArray(bytes, 'm'));
        doc.trackFiles.append(p);
        return p;
    }
    // The written file's directory; empty when it cannot be read.
    std::optional<CjfDirectory> directory(const QString &file)
    {
        CjfDirectory dir;
        QString message;
        if (!ReadCjfDirectory(file, dir, &message))
            return std::nullopt;
        return dir;
    }
};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    // The prompter queue holds one chosen name. An untitled save must ask once with the "Save
    // SlideShow" dialog, append ".cjf", retitle the captions, add the file to the recent list and
    // leave busyDepth balanced.
    void saveUntitledAsksAndRecordsRecent()
    {
        Fixture f;
        f.addSlide("a.jpg", 100, "First");
        f.addSlide("b.jpg", 200);
        f.addTrack("t.mid");
        f.doc.saveFinished(false); // changed since its last save
        const QString target = f.path("shows/Trip");
        QDir().mkpath(f.path("shows"));
        f.prompter.choose(target); // typed without an extension
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);

        QCOMPARE(f.prompter.dialogs.size(), 1);
        const auto &dlg = f.prompter.dialogs.first().dialog;
        QCOMPARE(dlg.title, QStringLiteral("Save SlideShow"));
        // The name the captions give the show ("Lumetra - Untitled").
        QCOMPARE(dlg.fileName, QStringLiteral("Untitled"));
        QCOMPARE(dlg.folder, f.doc.exeDir);
        QCOMPARE(f.doc.showFile, target + ".cjf");
        QVERIFY(!f.doc.modified());
        QCOMPARE(f.host.mainCaption, QStringLiteral("Lumetra - Trip"));
        QCOMPARE(f.host.showCaption, QStringLiteral("SlideShow: Trip"));
        QCOMPARE(f.doc.recentFiles.items(), QStringList{target + ".cjf"});
        QVERIFY(f.host.calls.contains("recent"));
        QCOMPARE(f.host.busyDepth, 0);
        QVERIFY(f.prompter.boxes.isEmpty());

        const std::optional<CjfDirectory> dir = f.directory(target + ".cjf");
        QVERIFY(dir);
        // Slides are stored before tracks: a.jpg, b.jpg, then t.mid at index 2. The delay is the
        // default 10 seconds.
        QCOMPARE(dir->header.entryCount, 3);
        QCOMPARE(dir->header.delaySeconds, 10);
        QCOMPARE(dir->entries.at(0).caption, QStringLiteral("First"));
        QCOMPARE(dir->entries.at(2).fileName, QStringLiteral("t.mid"));

        // Saving a titled show again asks nothing, though the file exists.
        f.doc.saveFinished(false); // changed since its last save
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        QCOMPARE(f.prompter.dialogs.size(), 1);
        QVERIFY(f.prompter.boxes.isEmpty());
        // Saving under the same name again adds no second recent entry.
        QCOMPARE(f.doc.recentFiles.count(), 1);
    }

    void saveAsOntoExistingNoThenCancel()
    {
        Fixture f;
        f.addSlide("a.jpg");
        const QString current = f.path("cur.cjf");
        const QString existing = f.path("other.cjf");
        test::writeFile(existing, "keep me");
        f.doc.showFile = current;
        f.prompter.choose(existing);
        // Queued answers are used in order. No refuses to overwrite other.cjf, and the dialog that
        // follows is cancelled, so the result is NoFileChosen with the show and other.cjf
        // unchanged.
        f.prompter.answer(Prompter::Answer::No);
        f.prompter.choose(QString()); // cancel the dialog that comes back
        QCOMPARE(f.commands.SaveShow(true), ShowFileCommands::SaveResult::NoFileChosen);
        QCOMPARE(f.prompter.dialogs.size(), 2);
        QCOMPARE(f.prompter.dialogs.at(0).dialog.title, QStringLiteral("Save SlideShow As"));
        // Save As offers the current file's name and its folder.
        QCOMPARE(f.prompter.dialogs.at(0).dialog.fileName, QStringLiteral("cur.cjf"));
        QCOMPARE(f.prompter.dialogs.at(0).dialog.folder, f.tmp.path());
        QCOMPARE(f.prompter.texts(), QStringList{"Overwrite existing file: other.cjf?"});
        QCOMPARE(f.doc.showFile, current);
        QVERIFY(f.doc.modified());
        QCOMPARE(test::readFile(existing), QByteArray("keep me"));
    }

    void deletedSlideLeftOutWithItsCaption()
    {
        Fixture f;
        f.addSlide("a.jpg", 10, "A");
        const QString gone = f.addSlide("b.jpg", 10, "B");
        f.addSlide("c.jpg", 10, "C");
        // The slide is removed from disk after it was added. The save skips it together with its
        // caption, so "C" still goes with c.jpg and no box is shown.
        QFile::remove(gone);
        f.doc.showFile = f.path("s.cjf");
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        const std::optional<CjfDirectory> dir = f.directory(f.doc.showFile);
        QVERIFY(dir);
        QCOMPARE(dir->header.entryCount, 2);
        QCOMPARE(dir->entries.at(1).fileName, QStringLiteral("c.jpg"));
        QCOMPARE(dir->entries.at(1).caption, QStringLiteral("C"));
        QVERIFY(f.prompter.boxes.isEmpty());
        // The show itself still holds the missing slide.
        QCOMPARE(f.doc.slideFiles.count(), 3);
    }

    void fifteenHundredSlidesAndTracksSaveFirst1600()
    {
        Fixture f;
        // 1500 slides and 120 tracks make 1620 files, of which only the first 1600 are stored.
        // That is every slide followed by tracks t0 to t99, so index 1599 holds t99.mid.
        for (int i = 0; i < 1500; ++i)
            f.addSlide(QStringLiteral("s%1.jpg").arg(i), 1);
        for (int i = 0; i < 120; ++i)
            f.addTrack(QStringLiteral("t%1.mid").arg(i), 1);
        f.doc.showFile = f.path("big.cjf");
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        const std::optional<CjfDirectory> dir = f.directory(f.doc.showFile);
        QVERIFY(dir);
        QCOMPARE(dir->header.entryCount, 1600);
        QCOMPARE(dir->entries.at(1499).fileName, QStringLiteral("s1499.jpg"));
        QCOMPARE(dir->entries.at(1599).fileName, QStringLiteral("t99.mid"));
    }

    // A save that cannot be written says so, keeps the changes and the old file.
    void failedWriteIsReported()
    {
        Fixture f;
        f.addSlide("a.jpg");
        const QString target = f.path("show.cjf");
        // A folder where the show should go makes the write fail. Yes answers the overwrite
        // question, so two boxes follow: that question and the write error.
        QDir().mkpath(target); // a folder where the file should go: the replace fails
        f.doc.saveFinished(false); // changed since its last save
        f.prompter.choose(target);
        f.prompter.answer(Prompter::Answer::Yes); // overwrite
        QCOMPARE(f.commands.SaveShow(true), ShowFileCommands::SaveResult::NotSaved);
        QVERIFY(f.doc.modified());
        QVERIFY(f.doc.recentFiles.isEmpty());
        QVERIFY(!f.host.calls.contains("recent"));
        QCOMPARE(f.prompter.boxes.size(), 2);
        QCOMPARE(f.prompter.boxes.last().kind, Prompter::Kind::Error);
        const QString text = f.prompter.boxes.last().text;
        QVERIFY(text.startsWith("Unable to write file " + target + "\n"));
        // The cause follows on its own line, without naming the file again.
        QCOMPARE(text.count(target), 1);
        QVERIFY(text.section('\n', 1).size() > 0);
        QVERIFY(QFileInfo(target).isDir());
        // The target is a folder, so any file left in the temporary folder would be a leftover of
        // the failed write.
        QCOMPARE(QDir(f.tmp.path()).entryList(QDir::Files).size(), 0); // no temporary left
        // The show keeps the name it had: untitled.
        QVERIFY(f.doc.showFile.isEmpty());
        QCOMPARE(f.host.mainCaption, QStringLiteral("Lumetra - Untitled"));
        QCOMPARE(f.host.busyDepth, 0);
    }

    void cancelledSaveLeavesPreviousFile()
    {
        Fixture f;
        // Two 300000-byte slides, so the save reports progress more than once. With cancelAfter 2,
        // the second progress call cancels it.
        f.addSlide("a.jpg", 300000);
        f.addSlide("b.jpg", 300000);
        f.doc.showFile = f.path("s.cjf");
        test::writeFile(f.doc.showFile, "previous show");
        f.host.cancelAfter = 2;
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::NotSaved);
        QVERIFY(f.doc.modified());
        QCOMPARE(test::readFile(f.doc.showFile), QByteArray("previous show"));
        QVERIFY(f.prompter.boxes.isEmpty());
        QVERIFY(f.host.calls.contains("progressdone"));
    }

    void openRestoresShowAndOptions()
    {
        Fixture f;
        f.addSlide("a.jpg", 10, "Alpha");
        f.addSlide("b.jpg", 20);
        f.addTrack("song.mid", 30);
        const QString file = f.path("trip.cjf");
        TextList caps = f.doc.slideCaptions;
        // The file is written directly with CombineFiles: three entries, with 60 as the stored
        // delay. It opens as 45 seconds, giving a 45000 ms timer and the label ": 45 Sec".
        QVERIFY(CombineFiles(f.doc.slideFiles.items() + f.doc.trackFiles.items(), file,
                             TCjfHeader::make(3, 60, false, false, true, false), caps));
        f.doc.saveFinished(false); // changed since its last save
        // No answers the save-changes question. The open dialog then chooses the file, since
        // LoadShow gets an empty path.
        f.prompter.answer(Prompter::Answer::No); // do not save the current show
        f.prompter.choose(file);
        QVERIFY(f.commands.LoadShow(QString()));

        QCOMPARE(f.prompter.texts(), QStringList{"Save Changes to Untitled.cjf?"});
        QCOMPARE(f.prompter.dialogs.first().dialog.title, QStringLiteral("Open Slideshow"));
        QCOMPARE(f.prompter.dialogs.first().dialog.folder, f.doc.exeDir);
        const QString w = f.doc.workDir + "/";
        QCOMPARE(f.doc.slideFiles.items(), (QStringList{w + "a.jpg", w + "b.jpg"}));
        QCOMPARE(f.doc.trackFiles.items(), QStringList{w + "song.mid"});
        // The track also has a caption slot, which is a single space.
        QCOMPARE(f.doc.slideCaptions.items(), (QStringList{"Alpha", " ", " "}));
        QCOMPARE(f.doc.delay(), 45);
        QCOMPARE(f.doc.showTimerInterval(), 45000);
        QCOMPARE(f.doc.delayLabel(), QStringLiteral(": 45 Sec"));
        QVERIFY(!f.doc.musicEnabled() && !f.doc.autoSize() && f.doc.advance() && !f.doc.loop());
        QVERIFY(!f.doc.modified());
        QCOMPARE(f.doc.showFile, file);
        QCOMPARE(f.host.browsed, f.doc.workDir);
        QCOMPARE(f.host.mainCaption, QStringLiteral("Lumetra - trip"));
        QCOMPARE(f.doc.recentFiles.items(), QStringList{file});
        // The host calls from "delay" onward must come in exactly this order: options, browse,
        // captions, lists, status and buttons, then recent files and the preview.
        const QStringList after = f.host.calls.mid(f.host.calls.indexOf("delay"));
        QCOMPARE(after, (QStringList{"delay", "browse", "captions", "list", "status", "buttons",
                                     "selall", "recent", "preview"}));
        QCOMPARE(test::readFile(w + "b.jpg"), QByteArray(20, 'b'));
    }

    void openFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("message");
        // The text is long enough to be read as a header, so the show is refused as not a CJF. For
        // the missing path, the message ends with the path.
        QTest::newRow("not a cjf") << QByteArray("just some text, long enough to be read as a header....")
                                   << false << "Not a valid *.CJF file.";
        QTest::newRow("missing path") << QByteArray() << true << "Unable to locate file ";
    }
    void openFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(QString, message);
        Fixture f;
        f.addSlide("keep.jpg");
        f.doc.showFile = f.path("current.cjf");
        // A file already in the working folder shows whether the open emptied it. A missing show
        // leaves it, while an invalid show clears it along with the show.
        test::writeFile(f.doc.workDir + "/unpacked.jpg", "x");
        const QString file = f.path("input.cjf");
        if (!missing)
            test::writeFile(file, bytes);
        QVERIFY(!f.commands.LoadShow(file));
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Error);
        if (missing) {
            QCOMPARE(f.prompter.boxes.first().text, message + file);
            // Nothing changed, not even the working folder.
            QCOMPARE(f.doc.slideFiles.count(), 1);
            QCOMPARE(f.doc.showFile, f.path("current.cjf"));
            QVERIFY(QFileInfo::exists(f.doc.workDir + "/unpacked.jpg"));
        } else {
            QCOMPARE(f.prompter.boxes.first().text, message);
            // A new, untitled show.
            QVERIFY(f.doc.slideFiles.isEmpty());
            QVERIFY(f.doc.showFile.isEmpty());
            QCOMPARE(f.host.mainCaption, QStringLiteral("Lumetra - Untitled"));
            QCOMPARE(f.host.showCaption, QStringLiteral("SlideShow: Untitled"));
            QVERIFY(!QFileInfo::exists(f.doc.workDir + "/unpacked.jpg"));
        }
    }

    void folderIsNotAShow()
    {
        Fixture f;
        // A folder path is reported like a missing file, with the same "Unable to locate file"
        // text.
        QVERIFY(!f.commands.LoadShow(f.doc.exeDir));
        QCOMPARE(f.prompter.texts(), QStringList{"Unable to locate file " + f.doc.exeDir});
    }

    void cancelToSaveChangesKeepsEverything()
    {
        Fixture f;
        f.addSlide("a.jpg");
        f.doc.saveFinished(false); // changed since its last save
        f.prompter.answer(Prompter::Answer::Cancel);
        QVERIFY(!f.commands.LoadShow(f.path("whatever.cjf")));
        QCOMPARE(f.prompter.texts(), QStringList{"Save Changes to Untitled.cjf?"});
        QVERIFY(f.doc.modified());
        QCOMPARE(f.doc.slideFiles.count(), 1);
        QVERIFY(f.prompter.dialogs.isEmpty());

        // Cancel to the save-changes question also stops newShow, leaving the slide and the
        // modified state.
        f.prompter.answer(Prompter::Answer::Cancel);
        f.commands.newShow();
        QCOMPARE(f.doc.slideFiles.count(), 1);
        QVERIFY(f.doc.modified());
    }

    // "Yes" to saving changes, and the save fails: New stops instead of
    // throwing the show away.
    void failedSaveStopsNew()
    {
        Fixture f;
        f.addSlide("a.jpg");
        f.doc.saveFinished(false); // changed since its last save
        const QString target = f.path("blocked.cjf");
        // A folder at the show's path makes the save fail after Yes. The boxes are the question
        // and the write error, and newShow then stops before emptying the show, so "list" is never
        // called.
        QDir().mkpath(target);
        f.doc.showFile = target;
        f.prompter.answer(Prompter::Answer::Yes);
        f.commands.newShow();
        QCOMPARE(f.prompter.boxes.size(), 2);
        QVERIFY(f.prompter.boxes.at(1).text.startsWith("Unable to write file "));
        QCOMPARE(f.doc.slideFiles.count(), 1);
        QCOMPARE(f.doc.showFile, target);
        QVERIFY(f.doc.modified());
        QVERIFY(!f.host.calls.contains("list"));
    }

    // A show named by a relative path is kept by its absolute path, so the
    // browser's change of folder does not lose it.
    void relativePathIsKeptAbsolute()
    {
        Fixture f;
        f.addSlide("a.jpg");
        const QString file = f.path("shows/rel.cjf");
        QDir().mkpath(f.path("shows"));
        QVERIFY(CombineFiles(f.doc.slideFiles.items(), file, TCjfHeader::make(1, 10, true, true, true, true),
                             f.doc.slideCaptions));
        // The current folder is restored before the checks. showFile must be the absolute path,
        // although LoadShow got "rel.cjf" and the folder changed afterwards.
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(f.path("shows"));
        const bool opened = f.commands.LoadShow(QStringLiteral("rel.cjf"));
        QDir::setCurrent(f.doc.workDir); // what the browser does
        QDir::setCurrent(oldCwd);
        QVERIFY(opened);
        QCOMPARE(f.doc.showFile, file);
        QCOMPARE(f.doc.recentFiles.items(), QStringList{file});
    }

    // A local name may hold ':' or '\'; it is stored so that it unpacks whole.
    void localNamesWithSeparatorsOfOtherSystems()
    {
        Fixture f;
        // ':' and '\' in local names are each stored as '_', as the entries read back show.
        f.addSlide("x:y.jpg", 10);
        f.addSlide("back\\slash.jpg", 10);
        f.doc.showFile = f.path("names.cjf");
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        const std::optional<CjfDirectory> dir = f.directory(f.doc.showFile);
        QVERIFY(dir);
        QCOMPARE(dir->entries.at(0).fileName, QStringLiteral("x_y.jpg"));
        QCOMPARE(dir->entries.at(1).fileName, QStringLiteral("back_slash.jpg"));
    }

    void newEmptiesShowKeepsOptions()
    {
        Fixture f;
        f.addSlide("a.jpg");
        f.addTrack("t.mid");
        f.doc.setLoop(false);
        // Marked saved, so newShow asks no question. The loop option set just before must survive,
        // while the show's files, its name and the working folder's contents go.
        f.doc.saveFinished(true);
        f.doc.showFile = f.path("x.cjf");
        test::writeFile(f.doc.workDir + "/old.jpg", "x");
        f.commands.newShow();
        QVERIFY(f.prompter.boxes.isEmpty());
        QVERIFY(f.doc.slideFiles.isEmpty() && f.doc.trackFiles.isEmpty() && f.doc.showFile.isEmpty());
        QVERIFY(!f.doc.loop());
        QVERIFY(!f.doc.modified());
        QVERIFY(!QFileInfo::exists(f.doc.workDir + "/old.jpg"));
        QCOMPARE(f.host.calls, (QStringList{"clearpreview", "captions", "list", "selall", "status",
                                            "buttons", "preview"}));
    }

    void openOfShortFileWarnsAndOpens()
    {
        Fixture f;
        f.addSlide("a.jpg", 1000);
        f.addSlide("b.jpg", 1000);
        const QString file = f.path("short.cjf");
        QVERIFY(CombineFiles(f.doc.slideFiles.items(), file, TCjfHeader::make(2, 10, true, true, true, true),
                             f.doc.slideCaptions));
        // Cutting 500 bytes from the end removes half of b.jpg's 1000 bytes. The warning names
        // only b.jpg, and the unpacked b.jpg is 500 bytes.
        QFile(file).resize(QFileInfo(file).size() - 500);
        QVERIFY(f.commands.LoadShow(file));
        QCOMPARE(f.doc.slideFiles.count(), 2);
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Warning);
        QVERIFY(f.prompter.boxes.first().text.contains("b.jpg"));
        QVERIFY(!f.prompter.boxes.first().text.contains("a.jpg"));
        QCOMPARE(QFileInfo(f.doc.workDir + "/b.jpg").size(), 500);
    }

    // When a disk fills, the box names the file whose write failed and the
    // system's reason, under the first line that names the show.
    void failureNamesTheFileThatFailed_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save: the show cannot grow") << true;
        QTest::newRow("open: the unpacked slide cannot grow") << false;
    }
    void failureNamesTheFileThatFailed()
    {
        QFETCH(bool, save);
        Fixture f;
        const QString slide = f.addSlide("big.jpg", 400000);
        const QString show = f.path("shows/show.cjf");
        QDir().mkpath(f.path("shows"));
        if (!save)
            QVERIFY(CombineFiles({slide}, show, TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
        // The system's text for EFBIG, used as the expected cause in the box.
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        bool done;
        {
            // Limits the size of files written to 100000 bytes, only inside this block. The
            // 400000-byte slide cannot be written whole, whether into the show or unpacked from
            // it.
            test::FileSizeLimit limit(100000);
            QVERIFY(limit.ok());
            f.doc.showFile = show;
            done = save ? f.commands.SaveShow(false) == ShowFileCommands::SaveResult::Saved
                        : f.commands.LoadShow(show);
        }
        QVERIFY(!done);
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Error);
        // A failing show is named once; another failing file is named with the cause.
        const QString expected = save ? "Unable to write file " + show + "\n" + tooLarge
                                      : "Unable to read file " + show + "\n" + f.doc.workDir + "/big.jpg: " + tooLarge;
        QCOMPARE(f.prompter.boxes.first().text, expected);
    }

    // Many files that end early: the box names a few and counts the rest,
    // its details list them all.
    void shortFilesWarningStaysSmall_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("text");
        QTest::newRow("three") << 3 << "The show file ends early. These files are incomplete:\n"
                                       "s0.jpg\ns1.jpg\ns2.jpg";
        // With 20 short files the box lists eight names, then "and 12 more" (20 − 8). The details
        // still list all 20.
        QTest::newRow("twenty") << 20 << "The show file ends early. These files are incomplete:\n"
                                         "s0.jpg\ns1.jpg\ns2.jpg\ns3.jpg\ns4.jpg\ns5.jpg\ns6.jpg\ns7.jpg\n"
                                         "and 12 more";
    }
    void shortFilesWarningStaysSmall()
    {
        QFETCH(int, files);
        QFETCH(QString, text);
        Fixture f;
        QList<test::RawFile> raw;
        QStringList details;
        for (int i = 0; i < files; ++i) {
            raw.append({QStringLiteral("s%1.jpg").arg(i).toUtf8(), " ", QByteArray(10, 'x')});
            details.append(QStringLiteral("s%1.jpg (0 of 10 bytes)").arg(i));
        }
        QByteArray bytes = test::rawShow(raw);
        // Each entry's 10 bytes of data come after every directory entry, so chopping files × 10
        // bytes removes them all. Each detail reads "(0 of 10 bytes)".
        bytes.chop(files * 10); // every file's contents missing
        const QString show = f.path("short.cjf");
        QVERIFY(test::writeFile(show, bytes));
        QVERIFY(f.commands.LoadShow(show));
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Warning);
        QCOMPARE(f.prompter.boxes.first().text, text);
        QCOMPARE(f.prompter.boxes.first().details, details.join('\n'));
    }

    // A name too long for a box is cut in the middle there, whole in the details.
    void longNameShortenedInWarning()
    {
        // A 104-character name. The box line is cut to at most 60 characters but keeps its end,
        // while the details keep it whole with its byte counts.
        const QString name = QString(100, 'n') + ".jpg";
        const ShortFilesWarning w = shortFilesWarning({{0, name, 10, 4}});
        const QString shown = w.text.section('\n', 1);
        QVERIFY2(shown.size() <= 60, qPrintable(shown));
        QVERIFY(shown.endsWith("nnn.jpg"));
        QCOMPARE(w.details, name + " (4 of 10 bytes)");
    }

    // Another program (another copy of Lumetra, say) saved over the show
    // since this copy opened or last saved it: a save asks before replacing
    // it, and Save As is the way out.
    void saveOverAShowChangedElsewhere_data()
    {
        QTest::addColumn<QString>("known");   // how this copy knows the file: "saved", "opened"
        QTest::addColumn<QString>("change");  // by the other program: "none", "replaced", "touched", "deleted"
        QTest::addColumn<QString>("answer");  // to the question: "yes", "no", "cancel"; "" none expected
        QTest::addColumn<QString>("saveAs");  // the name chosen after No; "" a cancelled dialog
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("showHolds"); // afterwards: "ours" (this save), "theirs" (left as it was)
        QTest::newRow("unchanged since saved") << "saved" << "none" << "" << "" << true << "ours";
        QTest::newRow("unchanged since opened") << "opened" << "none" << "" << "" << true << "ours";
        QTest::newRow("replaced, Yes replaces it") << "saved" << "replaced" << "yes" << "" << true << "ours";
        QTest::newRow("opened, replaced, Yes") << "opened" << "replaced" << "yes" << "" << true << "ours";
        QTest::newRow("replaced, Cancel keeps it") << "saved" << "replaced" << "cancel" << "" << false << "theirs";
        QTest::newRow("opened, replaced, Cancel") << "opened" << "replaced" << "cancel" << "" << false << "theirs";
        QTest::newRow("replaced, No saves as another name") << "saved" << "replaced" << "no" << "copy.cjf" << true
                                                            << "theirs";
        QTest::newRow("replaced, No, dialog cancelled") << "saved" << "replaced" << "no" << "" << false << "theirs";
        QTest::newRow("rewritten in place later") << "saved" << "touched" << "cancel" << "" << false << "theirs";
        QTest::newRow("deleted: written anew") << "saved" << "deleted" << "" << "" << true << "ours";
        // The other program saves while this save writes: the question comes
        // right before the new file would take the name.
        QTest::newRow("replaced while saving, Yes") << "saved" << "replaced while saving" << "yes" << "" << true
                                                    << "ours";
        QTest::newRow("replaced while saving, Cancel") << "saved" << "replaced while saving" << "cancel" << ""
                                                       << false << "theirs";
        QTest::newRow("opened, replaced while saving, Cancel") << "opened" << "replaced while saving" << "cancel"
                                                               << "" << false << "theirs";
        QTest::newRow("replaced while saving, No saves as another name")
            << "saved" << "replaced while saving" << "no" << "copy.cjf" << true << "theirs";
        QTest::newRow("replaced while saving, No, dialog cancelled")
            << "opened" << "replaced while saving" << "no" << "" << false << "theirs";
        QTest::newRow("rewritten in place while saving") << "saved" << "touched while saving" << "cancel" << ""
                                                         << false << "theirs";
        QTest::newRow("deleted while saving: written anew") << "saved" << "deleted while saving" << "" << ""
                                                            << true << "ours";
    }
    void saveOverAShowChangedElsewhere()
    {
        QFETCH(QString, known);
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, saved);
        QFETCH(QString, showHolds);
        Fixture f;
        const QString slide = f.addSlide("a.jpg");
        const QString show = f.path("shows/show.cjf");
        QVERIFY(QDir().mkpath(f.path("shows")));
        // "saved" means this copy wrote the show itself; "opened" means it loaded a file another
        // program wrote.
        if (known == "saved") {
            f.prompter.choose(show);
            QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        } else {
            QVERIFY(CombineFiles({slide}, show, TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
            QVERIFY(f.commands.LoadShow(show));
        }

        QByteArray left;
        // Dropping " while saving" lets both timings share one change action.
        const QString how = QString(change).remove(" while saving");
        const auto changeIt = [&] {
            if (how == "replaced") { // as a save of another copy does: a new file in its place
                const QString theirs = f.path("theirs.jpg");
                QVERIFY(test::writeFile(theirs, "their slide"));
                QVERIFY(CombineFiles({theirs}, show, TCjfHeader::make(1, 20, true, false, true, true), TextList{}));
            } else if (how == "touched") { // the same file written again, later
                // The same bytes are written back and only the modification time moves 10 seconds
                // later. This must still count as a change made elsewhere.
                const QByteArray bytes = test::readFile(show);
                QFile file(show);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QCOMPARE(file.write(bytes), bytes.size());
                QVERIFY(file.flush());
                QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(10),
                                         QFileDevice::FileModificationTime));
            } else if (how == "deleted") {
                QVERIFY(QFile::remove(show));
            }
            // Records what the other program left, which the "theirs" rows compare the show
            // against afterwards.
            left = test::readFile(show);
        };
        // The "while saving" rows run the change at the first progress call of this save, between
        // the start of the write and the renaming of the new file onto the show.
        if (change.endsWith("while saving"))
            f.host.duringNextProgress = changeIt;
        else
            changeIt();

        // This copy turns loop off, so a show it writes reads back with loopShow 0. The other
        // program's file in the "replaced" rows was written with different options.
        f.doc.setLoop(false); // this copy's change
        if (!answer.isEmpty())
            f.prompter.answer(answer == "yes" ? Prompter::Answer::Yes
                              : answer == "no" ? Prompter::Answer::No : Prompter::Answer::Cancel);
        // No leads to the Save As dialog. An empty choice cancels it.
        if (answer == "no")
            f.prompter.choose(saveAs.isEmpty() ? QString() : f.path("shows/" + saveAs));
        const ShowFileCommands::SaveResult result = f.commands.SaveShow(false);

        QCOMPARE(result == ShowFileCommands::SaveResult::Saved, saved);
        QCOMPARE(f.doc.modified(), !saved);
        if (answer.isEmpty()) {
            QVERIFY(f.prompter.boxes.isEmpty());
        } else {
            QCOMPARE(f.prompter.boxes.size(), 1);
            QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Confirm);
            QCOMPARE(f.prompter.boxes.first().buttons, Prompter::Buttons::YesNoCancel);
            QVERIFY(f.prompter.boxes.first().text.startsWith(
                "show.cjf was changed by another program since it was opened. Replace it?"));
        }
        // Every queued answer must have been used: no question was skipped, and none was asked
        // twice.
        QVERIFY(!f.prompter.answersLeft());
        if (showHolds == "theirs") {
            QCOMPARE(test::readFile(show), left);
        } else {
            const std::optional<CjfDirectory> dir = f.directory(show);
            QVERIFY(dir);
            QCOMPARE(dir->header.loopShow, std::uint8_t(0));
            QCOMPARE(dir->entries.first().fileName, QStringLiteral("a.jpg"));
        }
        const QString savedAs = saveAs.isEmpty() ? show : f.path("shows/" + saveAs);
        if (saved) {
            QCOMPARE(f.doc.showFile, savedAs);
            // After a save, the file under the name the document now holds is this copy's.
            QCOMPARE(f.directory(savedAs)->header.loopShow, std::uint8_t(0));
            // What this copy saved is what it knows now: the next save asks nothing.
            f.prompter.boxes.clear();
            // A further save finds the show as this copy last wrote it, so no question comes.
            QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
            QVERIFY(f.prompter.boxes.isEmpty());
        } else {
            QCOMPARE(f.doc.showFile, show);
        }
    }

    // A save into a working folder (this run's, another run's, through a
    // link) is refused, saying why: the folder goes when its program ends,
    // and the show with it. The dialog comes back.
    void saveIntoAWorkingFolderIsRefused_data()
    {
        QTest::addColumn<QString>("target"); // relative to the fixture's folder
        QTest::addColumn<bool>("refused");
        QTest::newRow("this run's working folder") << "cache/~LumetraSlides1/mine.cjf" << true;
        QTest::newRow("another run's working folder") << "cache/~LumetraSlides7/mine.cjf" << true;
        QTest::newRow("a folder inside one") << "cache/~LumetraSlides7/sub/mine.cjf" << true;
        QTest::newRow("through a link to one") << "linked/mine.cjf" << true;
        QTest::newRow("a file that links into one") << "shows/link.cjf" << true;
        QTest::newRow("the cache folder itself") << "cache/mine.cjf" << false;
        QTest::newRow("no number") << "cache/~LumetraSlides/mine.cjf" << false;
        QTest::newRow("another folder of that name elsewhere") << "shows/~LumetraSlides2/mine.cjf" << false;
    }
    void saveIntoAWorkingFolderIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(bool, refused);
        Fixture f;
        f.addSlide("a.jpg");
        for (const char *folder : {"cache/~LumetraSlides7/sub", "cache/~LumetraSlides", "shows/~LumetraSlides2"})
            QVERIFY(QDir().mkpath(f.path(folder)));
        // A symbolic link to this run's working folder, and below it a link file that points at a
        // show inside another run's working folder.
        QVERIFY(QFile::link(f.path("cache/~LumetraSlides1"), f.path("linked")));
        QVERIFY(test::writeFile(f.path("cache/~LumetraSlides7/theirs.cjf"), "x"));
        QVERIFY(QFile::link(f.path("cache/~LumetraSlides7/theirs.cjf"), f.path("shows/link.cjf")));
        f.prompter.choose(f.path(target));
        // A refused target gives an error box, and the dialog comes back; here it is cancelled. An
        // allowed target that already exists needs Yes to overwrite.
        if (refused)
            f.prompter.choose(QString()); // the dialog again: cancelled
        else if (QFileInfo::exists(f.path(target)))
            f.prompter.answer(Prompter::Answer::Yes);
        const ShowFileCommands::SaveResult result = f.commands.SaveShow(true);
        if (refused) {
            QCOMPARE(result, ShowFileCommands::SaveResult::NoFileChosen);
            QCOMPARE(f.prompter.dialogs.size(), 2);
            QCOMPARE(f.prompter.boxes.size(), 1);
            QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Error);
            QCOMPARE(f.prompter.boxes.first().text,
                     QFileInfo(target).fileName()
                         + " cannot be saved there: the folder is a working folder of Lumetra, whose files are "
                           "removed when the program ends. Please choose another folder.");
            // A refused save writes nothing. The linked theirs.cjf keeps its "x".
            QVERIFY(!QFileInfo::exists(f.path(target)) || test::readFile(f.path(target)) == "x");
            QVERIFY(f.doc.showFile.isEmpty());
            QVERIFY(f.doc.modified());
        } else {
            QCOMPARE(result, ShowFileCommands::SaveResult::Saved);
            QVERIFY(f.directory(f.path(target)));
        }
    }

    // A show opened from a working folder (put there by hand, or saved there
    // by an older version) is not saved back there: Save asks for a name.
    void openedFromAWorkingFolderSavesElsewhere()
    {
        Fixture f;
        const QString slide = f.addSlide("a.jpg");
        const QString inside = f.path("cache/~LumetraSlides4/mine.cjf");
        QVERIFY(QDir().mkpath(f.path("cache/~LumetraSlides4")));
        QVERIFY(CombineFiles({slide}, inside, TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
        QVERIFY(f.commands.LoadShow(inside));
        const QByteArray before = test::readFile(inside);
        f.doc.setLoop(false);
        // Plain Save, not Save As, still refuses the working folder. It shows one box and then one
        // dialog, and the chosen name becomes the show's, while the file in the working folder is
        // not touched.
        f.prompter.choose(f.path("exe/mine.cjf"));
        QCOMPARE(f.commands.SaveShow(false), ShowFileCommands::SaveResult::Saved);
        QCOMPARE(f.prompter.boxes.size(), 1);
        QVERIFY(f.prompter.boxes.first().text.startsWith("mine.cjf cannot be saved there"));
        QCOMPARE(f.prompter.dialogs.size(), 1);
        QCOMPARE(f.doc.showFile, f.path("exe/mine.cjf"));
        QCOMPARE(test::readFile(inside), before);
    }

    // Open enters what it unpacks in the working folder's list, so that the
    // clean-up after a killed run removes exactly that: a show saved in the
    // folder by other means stays, and the folder with it.
    void staleCleanUpKeepsWhatOpenDidNotUnpack()
    {
        Fixture f;
        f.addSlide("a.jpg");
        f.addSlide("b.jpg");
        f.addTrack("t.mid");
        const QString show = f.path("show.cjf");
        QVERIFY(CombineFiles(f.doc.slideFiles.items() + f.doc.trackFiles.items(), show,
                             TCjfHeader::make(3, 10, true, true, true, true), TextList{}));
        QVERIFY(f.commands.LoadShow(show));
        // The list names each unpacked file on its own line, in unpack order: the slides, then the
        // track.
        QCOMPARE(test::readFile(f.doc.workDir + "/" + unpackedListName()), QByteArray("a.jpg\nb.jpg\nt.mid\n"));
        QVERIFY(test::writeFile(f.doc.workDir + "/mine.cjf", "the user's show"));
        // The run ends without removing its folder (killed): the next start
        // cleans up.
        QCOMPARE(removeStaleWorkFolders(workFolderBaseOf(f.doc.workDir)), 0);
        QCOMPARE(QDir(f.doc.workDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"mine.cjf"});
        QCOMPARE(test::readFile(f.doc.workDir + "/mine.cjf"), QByteArray("the user's show"));
        // Without it, the folder goes.
        QVERIFY(f.commands.LoadShow(show));
        QVERIFY(QFile::remove(f.doc.workDir + "/mine.cjf"));
        QCOMPARE(removeStaleWorkFolders(workFolderBaseOf(f.doc.workDir)), 1);
        QVERIFY(!QFileInfo::exists(f.doc.workDir));
    }

    // A caption read from a file and not edited is written back with the
    // bytes it was read from: 80 letters of Windows-1252 stay 80 letters,
    // though their UTF-8 form would take 160 bytes. An edited caption is
    // written in UTF-8.
    void openAndSaveKeepCaptionBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("editTo"); // "" not edited
        QTest::addColumn<QByteArray>("written");
        // 80 bytes of 0xE9, which the test comment above reads as Windows-1252 letters.
        const QByteArray e80(80, '\xE9');
        QTest::newRow("80 e-acute in Windows-1252") << e80 << "" << e80;
        QTest::newRow("Cafe, its e acute in Windows-1252") << QByteArray("Caf\xE9") << "" << QByteArray("Caf\xE9");
        QTest::newRow("Windows-1252 quotes") << QByteArray("\x93Hi\x94 \x80") << "" << QByteArray("\x93Hi\x94 \x80");
        QTest::newRow("UTF-8") << QByteArray("D\xC3\xBCnen") << "" << QByteArray("D\xC3\xBCnen");
        QTest::newRow("edited: UTF-8") << e80 << QString::fromUtf8("\xC3\xA9t\xC3\xA9")
                                       << QByteArray("\xC3\xA9t\xC3\xA9");
        QTest::newRow("edited to its own text: kept") << e80 << QString(80, QChar(0xE9)) << e80;
    }
    void openAndSaveKeepCaptionBytes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, editTo);
        QFETCH(QByteArray, written);
        Fixture f;
        const QString slide = f.addSlide("a.jpg");
        const QString track = f.addTrack("t.mid");
        const QString show = f.path("old.cjf");
        QVERIFY(CombineFiles({slide, track}, show, TCjfHeader::make(2, 10, true, true, true, true), TextList{}));
        // The first entry's caption as an older program stored it.
        QByteArray bytes = test::readFile(show);
        // The caption field is a length byte and 80 bytes, 81 in all. It starts 256 bytes into the
        // first entry, and the entry starts after the 44-byte header.
        QByteArray field(81, '\0');
        field[0] = char(stored.size());
        field.replace(1, stored.size(), stored);
        bytes.replace(44 + 256, 81, field);
        QVERIFY(test::writeFile(show, bytes));

        QVERIFY(f.commands.LoadShow(show));
        if (!editTo.isEmpty())
            f.doc.slideCaptions.put(0, editTo);
        const QString copy = f.path("copy.cjf");
        f.prompter.choose(copy);
        QCOMPARE(f.commands.SaveShow(true), ShowFileCommands::SaveResult::Saved);
        const QByteArray saved = test::readFile(copy);
        // The saved caption is read back as its length byte followed by that many bytes.
        QCOMPARE(saved.mid(44 + 256 + 1, quint8(saved.at(44 + 256))), written);
        // Keeping the caption's bytes leaves the copy identical to the file it came from.
        if (written == stored)
            QCOMPARE(saved, bytes); // nothing touched: the same file
        // And it reads back as it was read.
        const QString caption = f.doc.slideCaptions.at(0);
        QVERIFY(f.commands.LoadShow(copy));
        QCOMPARE(f.doc.slideCaptions.at(0), caption);
    }

    // A show opened and saved again is the same file, byte for byte: its
    // MIDI tracks and songs come back as tracks, in their order. (A song
    // not taken as a track would be dropped by the save.)
    void openAndSaveKeepTheShowsBytes_data()
    {
        QTest::addColumn<QStringList>("slides");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("all MIDI") << QStringList{"a.jpg", "b.jpg"}
                                  << QStringList{"one.mid", "Two.MID", "three.midi", "four.mid"};
        QTest::newRow("MIDI and songs")
            << QStringList{"a.jpg", "b.jpg"}
            << QStringList{"one.mid", "two.mp3", "three.FLAC", "four.mid", "five.opus", "six.m4a", "seven.ogg",
                           "eight.oga", "nine.aac"};
        QTest::newRow("one song") << QStringList{"a.jpg"} << QStringList{"song.wav"};
    }
    void openAndSaveKeepTheShowsBytes()
    {
        QFETCH(QStringList, slides);
        QFETCH(QStringList, tracks);
        Fixture f;
        // Stored as the program writes a show: slides first, then tracks; the
        // first caption as an older program stored it, in Windows-1252.
        QList<test::RawFile> files;
        // Slides are 100 + i bytes of a letter and tracks 10000 + i bytes of a digit, so each
        // entry's data differs.
        for (int i = 0; i < slides.size(); ++i)
            files.append({slides.at(i).toUtf8(), i == 0 ? QByteArray("Caf\xE9") : QByteArray("Dune"),
                          QByteArray(100 + i, char('a' + i))});
        for (int i = 0; i < tracks.size(); ++i)
            files.append({tracks.at(i).toUtf8(), QByteArray(" "), QByteArray(10000 + i, char('0' + i))});
        const QByteArray original = test::rawShow(files);
        const QString show = f.path("old.cjf");
        QVERIFY(test::writeFile(show, original));

        // Every track extension in the rows must come back as a track, in order. These include
        // ".midi", upper-case ".MID" and the song formats.
        QVERIFY(f.commands.LoadShow(show));
        QStringList expected;
        for (const QString &t : std::as_const(tracks))
            expected.append(f.doc.workDir + "/" + t);
        QCOMPARE(f.doc.trackFiles.items(), expected);
        QCOMPARE(f.doc.slideFiles.count(), int(slides.size()));

        const QString copy = f.path("copy.cjf");
        f.prompter.choose(copy);
        QCOMPARE(f.commands.SaveShow(true), ShowFileCommands::SaveResult::Saved);
        // The copy must equal the hand-built file byte for byte.
        QCOMPARE(test::readFile(copy), original);
    }

    // A working folder that cannot be written is named as the cause of a
    // failed open, not the show; the show on screen stays.
    void openNamesAnUnwritableWorkingFolder()
    {
        Fixture f;
        const QString slide = f.addSlide("a.jpg");
        const QString show = f.path("show.cjf");
        QVERIFY(CombineFiles({slide}, show, TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
        QVERIFY(test::writeFile(f.path("plain"), "a file where the cache should be"));
        // The working folder's path runs through a plain file, so creating it fails with ENOTDIR.
        // The box names that folder, and the open fails before the shown show is replaced.
        f.doc.workDir = f.path("plain/Lumetra/~LumetraSlides1");
        f.doc.showFile = f.path("current.cjf");
        QVERIFY(!f.commands.LoadShow(show));
        QCOMPARE(f.prompter.texts(),
                 QStringList{"The show cannot be opened: the working folder, where it is unpacked, cannot be written:\n"
                             + f.doc.workDir + ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR))});
        QCOMPARE(f.prompter.boxes.first().kind, Prompter::Kind::Error);
        QCOMPARE(f.doc.slideFiles.items(), QStringList{slide});
        QCOMPARE(f.doc.showFile, f.path("current.cjf"));
    }

    void cancelledOpenLeavesUntitledShow()
    {
        Fixture f;
        // Two 200000-byte slides; cancelAfter 2 stops the unpack at its second progress call. A
        // cancelled open shows no box and leaves a new, untitled, empty show, with busyDepth back
        // at zero.
        f.addSlide("a.jpg", 200000);
        f.addSlide("b.jpg", 200000);
        const QString file = f.path("s.cjf");
        QVERIFY(CombineFiles(f.doc.slideFiles.items(), file, TCjfHeader::make(2, 10, true, true, true, true),
                             f.doc.slideCaptions));
        f.host.cancelAfter = 2;
        QVERIFY(!f.commands.LoadShow(file));
        QVERIFY(f.prompter.boxes.isEmpty());
        QVERIFY(f.doc.slideFiles.isEmpty());
        QVERIFY(f.doc.showFile.isEmpty());
        QCOMPARE(f.host.mainCaption, QStringLiteral("Lumetra - Untitled"));
        QCOMPARE(f.host.busyDepth, 0);
    }
};

QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
