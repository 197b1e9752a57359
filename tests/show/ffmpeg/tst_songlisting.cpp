// SPDX-License-Identifier: GPL-3.0-or-later
// The track dialog's library with songs in it: listed with the MIDI files,
// each song with its title, artist and length from its own file, read off
// the user interface's thread.
#include "show/ui/selectsongdialog.h"

#include "document/showdocument.h"
#include "fakemididevice.h"
#include "midifixtures.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "songmaker.h"
#include "testsupport.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using namespace lumetra;
using test::FakeMidiDevice;

namespace {

// Hands out the program's decoders, counting them; while `held`, each one
// waits in open() until released, as a slow disk would.
class Decoders {
public:
    SongDecoderMaker maker()
    {
        return [this] {
            made.fetch_add(1);
            return std::unique_ptr<SongDecoder>(new Held(*this));
        };
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }
    std::atomic_int made{0};

private:
    class Held : public FfmpegSongDecoder {
    public:
        explicit Held(Decoders &owner) : m_owner(owner) {}
        using SongDecoder::open;
        bool open(const FilePart &part, int rate, QString *error) override
        {
            std::unique_lock lock(m_owner.m_mutex);
            m_owner.m_released.wait(lock, [this] { return !m_owner.m_held; });
            lock.unlock();
            return FfmpegSongDecoder::open(part, rate, error);
        }

    private:
        Decoders &m_owner;
    };
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
};

QStringList lines(const TfmSelectSong &d)
{
    QStringList out;
    for (int i = 0; i < d.lbxMusicFiles->count(); ++i)
        out << d.lbxMusicFiles->item(i)->text() + QStringLiteral(" | ") + d.songText(i);
    return out;
}

} // namespace

class TestSongListing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void songsAreListedWithTheirTagsAndLength();
    void theDialogDoesNotWaitForTheSongs();
    void songsAreReadOnceUntilTheyChange();

private:
    QString library() const { return m_dir.filePath(QStringLiteral("AudioTracks")); }
    void song(const QString &name, const QString &kind, double seconds, const QString &title = {},
              const QString &artist = {})
    {
        test::SongSpec spec = test::kindSpec(kind);
        spec.seconds = seconds;
        if (!title.isEmpty())
            spec.tags.insert(QStringLiteral("title"), title);
        if (!artist.isEmpty())
            spec.tags.insert(QStringLiteral("artist"), artist);
        const test::MadeSong made = test::makeSong(library() + QLatin1Char('/') + name, spec);
        if (made.encoderMissing)
            QSKIP(qPrintable(made.error));
        QVERIFY2(made.ok, qPrintable(made.error));
    }
    void makeDialog(SongDecoderMaker songs)
    {
        m_dialog = new TfmSelectSong(*m_doc, m_doc->exeDir, *m_device, nullptr, std::move(songs));
    }

    QTemporaryDir m_dir;
    ShowDocument *m_doc = nullptr;
    FakeMidiDevice *m_device = nullptr;
    TfmSelectSong *m_dialog = nullptr;
    Decoders m_decoders;
};

void TestSongListing::init()
{
    QDir(library()).removeRecursively();
    QVERIFY(QDir().mkpath(library()));
    m_doc = new ShowDocument;
    m_doc->exeDir = m_dir.path();
    m_device = new FakeMidiDevice;
    m_decoders.made = 0;
}

void TestSongListing::cleanup()
{
    m_decoders.release();
    delete m_dialog;
    m_dialog = nullptr;
    delete m_device;
    delete m_doc;
}

void TestSongListing::songsAreListedWithTheirTagsAndLength()
{
    QVERIFY(test::writeTinyMidi(library() + QStringLiteral("/Waltz.mid"), 0.3));
    song(QStringLiteral("summer.mp3"), QStringLiteral("mp3"), 3.0, QStringLiteral("Sommerlied \u00e4"),
         QStringLiteral("Die Testband"));
    song(QStringLiteral("Anthem.flac"), QStringLiteral("flac"), 2.0);
    song(QStringLiteral("brook.ogg"), QStringLiteral("ogg"), 4.0, QStringLiteral("Brook"));
    song(QStringLiteral("Chorus.WAV"), QStringLiteral("wav"), 1.0, {}, QStringLiteral("Choir"));
    QVERIFY(test::writeFile(library() + QStringLiteral("/broken.m4a"), "not a song at all"));
    QVERIFY(test::writeFile(library() + QStringLiteral("/cover.jpg"), "x"));
    makeDialog(m_decoders.maker());
    m_dialog->show();
    // Sorted by name as ever, MIDI files and songs mixed; a song that
    // cannot be read is listed by its name alone.
    const QStringList expected{
        QStringLiteral("Anthem.flac | 0:02"),
        QStringLiteral("broken.m4a | "),
        QStringLiteral("brook.ogg | Brook, 0:04"),
        QStringLiteral("Chorus.WAV | Choir, 0:01"),
        QStringLiteral("summer.mp3 | Sommerlied \u00e4 \u2013 Die Testband, 0:03"),
        QStringLiteral("Waltz.mid | "),
    };
    QTRY_COMPARE(lines(*m_dialog), expected);
    // A song is chosen by its file name, as a MIDI file is.
    m_dialog->lbxMusicFiles->setCurrentRow(4);
    m_dialog->lbxMusicFilesDblClick();
    QCOMPARE(m_doc->trackFiles.items(), QStringList{library() + QStringLiteral("/summer.mp3")});
    // Two lines for a song, one for a MIDI file.
    const QListWidget *list = m_dialog->lbxMusicFiles;
    QVERIFY(list->visualItemRect(list->item(4)).height() > list->visualItemRect(list->item(5)).height());
}

void TestSongListing::theDialogDoesNotWaitForTheSongs()
{
    for (int i = 0; i < 40; ++i)
        song(QStringLiteral("song%1.wav").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("wav"), 1.0,
             QStringLiteral("Song %1").arg(i));
    // No song can be read while the dialog opens: it opens all the same,
    // every name listed and ready to be chosen.
    m_decoders.hold();
    makeDialog(m_decoders.maker());
    m_dialog->show();
    QCOMPARE(m_dialog->lbxMusicFiles->count(), 40);
    QCOMPARE(m_dialog->songText(0), QString());
    m_dialog->lbxMusicFilesDblClick();
    QCOMPARE(m_doc->trackFiles.count(), 1);
    m_decoders.release();
    QTRY_COMPARE(m_dialog->songText(39), QStringLiteral("Song 39, 0:01"));
    QCOMPARE(m_dialog->songText(0), QStringLiteral("Song 0, 0:01"));
}

void TestSongListing::songsAreReadOnceUntilTheyChange()
{
    song(QStringLiteral("a.flac"), QStringLiteral("flac"), 2.0, QStringLiteral("First"));
    song(QStringLiteral("b.flac"), QStringLiteral("flac"), 2.0, QStringLiteral("Second"));
    makeDialog(m_decoders.maker());
    m_dialog->show();
    QTRY_COMPARE(m_dialog->songText(1), QStringLiteral("Second, 0:02"));
    QCOMPARE(m_decoders.made.load(), 2);
    m_dialog->accept();
    // Shown again: the lines at once, nothing read again.
    m_dialog->show();
    QCOMPARE(lines(*m_dialog), (QStringList{QStringLiteral("a.flac | First, 0:02"),
                                            QStringLiteral("b.flac | Second, 0:02")}));
    QCOMPARE(m_decoders.made.load(), 2);
    m_dialog->accept();
    // A song replaced since (another import over it) is read anew.
    song(QStringLiteral("b.flac"), QStringLiteral("flac"), 3.0, QStringLiteral("Second, again"));
    {
        // Later than the first, whatever the clock's grain.
        QFile replaced(library() + QStringLiteral("/b.flac"));
        QVERIFY(replaced.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        QVERIFY(replaced.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    m_dialog->show();
    QTRY_COMPARE(m_dialog->songText(1), QStringLiteral("Second, again, 0:03"));
    QCOMPARE(m_decoders.made.load(), 3);
}

QTEST_MAIN(TestSongListing)
#include "tst_songlisting.moc"
