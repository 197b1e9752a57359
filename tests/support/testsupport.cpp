// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <QtEndian>

#include <csignal>

namespace lumetra::test {

// A box nobody prepared an answer for would have waited for a person: the
// test fails here, naming the box, and the box answers as if cancelled.
void ScriptedPrompter::unscriptedFails(const QString &what)
{
    // qFail only records the failure and returns, so the caller goes on to give its cancel answer.
    ++unscripted;
    QTest::qFail(qPrintable(QStringLiteral("unscripted ") + what), __FILE__, __LINE__);
}

Prompter::Answer ScriptedPrompter::message(Kind kind, const QString &text, Buttons buttons)
{
    // Goes through detailedMessage with empty details, so plain and detailed boxes are recorded
    // and answered the same way.
    return detailedMessage(kind, text, QString(), buttons);
}

Prompter::Answer ScriptedPrompter::detailedMessage(Kind kind, const QString &text,
                                                   const QString &details, Buttons buttons)
{
    // The box is recorded and onBox is called before any answer is chosen, so a box that finds no
    // script is still in boxes.
    Box box{kind, text, buttons, details};
    boxes.append(box);
    if (onBox)
        onBox(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok; // a box with only OK needs no script
    if (m_answers.isEmpty()) {
        unscriptedFails(QStringLiteral("box: ") + text);
        // With no script left, a Yes/No box answers No and any other box answers Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    return m_answers.takeFirst();
}

QString ScriptedPrompter::openFile(const FileDialog &dialog)
{
    // Open and save dialogs take paths from one queue, in the order they are shown; the save flag
    // tells them apart in dialogs.
    dialogs.append({false, dialog});
    if (m_paths.isEmpty()) {
        unscriptedFails(QStringLiteral("open dialog: ") + dialog.title);
        return QString();
    }
    return m_paths.takeFirst();
}

QString ScriptedPrompter::saveFile(const FileDialog &dialog)
{
    dialogs.append({true, dialog});
    if (m_paths.isEmpty()) {
        unscriptedFails(QStringLiteral("save dialog: ") + dialog.title);
        return QString();
    }
    return m_paths.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList t;
    for (const Box &b : boxes)
        t.append(b.text);
    return t;
}

bool RecordingHelp::showContents()
{
    // Every request is recorded, then answered with the flag the test set for its kind.
    requests.append({Kind::Contents, QString(), 0, QPoint()});
    return contentsAnswer;
}

bool RecordingHelp::jumpToTopic(const QString &topicId)
{
    requests.append({Kind::Jump, topicId, 0, QPoint()});
    return jumpAnswer;
}

bool RecordingHelp::showContext(int helpContext)
{
    requests.append({Kind::Context, QString(), helpContext, QPoint()});
    return contextAnswer;
}

bool RecordingHelp::showContextPopup(int helpContext, const QPoint &globalPos)
{
    // A pop-up answers with contextAnswer, the same flag as a context request.
    requests.append({Kind::Popup, QString(), helpContext, globalPos});
    return contextAnswer;
}

QByteArray pattern(qsizetype size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    // The seed is mixed once, then each byte is the top eight bits of a 32-bit multiply-add step.
    // The same seed always gives the same bytes, and a longer run starts with the bytes of a
    // shorter one.
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 24);
    }
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write also counts as failure.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty one both give empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

UnprivilegedRun runTestFunctionAsNobody(const QString &testFunction)
{
    UnprivilegedRun run;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Without setpriv, started stays false and exitCode stays -1.
    if (setpriv.isEmpty())
        return run;
    QProcess p;
    // The child gets this process's environment with HOME set to /tmp, and without the cache,
    // runtime and temporary folder variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_CACHE_HOME"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("TMPDIR"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The child's own temporary folders must be the child's: start in /tmp.
    p.setWorkingDirectory(QStringLiteral("/tmp"));
    p.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                      QStringLiteral("--clear-groups"), QStringLiteral("--"),
                      QCoreApplication::applicationFilePath(), testFunction});
    // A child still running after two minutes is killed; it then ends abnormally and exitCode is
    // -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(p.readAll());
    // setpriv itself failing (no right to switch users here) is not a result.
    run.started = p.exitStatus() == QProcess::NormalExit
               && run.output.contains(QStringLiteral("Start testing of"));
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

QByteArray rawHeader(qint32 count, const QByteArray &magicField, quint32 versionBits, qint32 delay,
                     const QByteArray &options)
{
    // The magic field is padded with zeros or cut to 28 bytes. Version bits, count and delay
    // follow as little-endian 32-bit numbers (40 bytes so far), then the option bytes as given.
    QByteArray h = magicField.leftJustified(28, '\0', true);
    char num[4];
    qToLittleEndian<quint32>(versionBits, num);
    h.append(num, 4);
    qToLittleEndian<qint32>(count, num);
    h.append(num, 4);
    qToLittleEndian<qint32>(delay, num);
    h.append(num, 4);
    h.append(options);
    return h;
}

QByteArray rawEntry(const QByteArray &name, const QByteArray &caption, qint32 size)
{
    QByteArray e;
    // A length byte and the name, zero-padded to 256 bytes; then a length byte and the caption
    // padded to 81, three zero bytes and the size in little-endian: 344 bytes when name and
    // caption fit.
    e.append(char(quint8(name.size())));
    e.append(name);
    e = e.leftJustified(256, '\0');
    QByteArray c;
    c.append(char(quint8(caption.size())));
    c.append(caption);
    e.append(c.leftJustified(81, '\0'));
    e.append(QByteArray(3, '\0'));
    char num[4];
    qToLittleEndian<qint32>(size, num);
    e.append(num, 4);
    return e;
}

QByteArray rawShow(const QList<RawFile> &files)
{
    QByteArray b = rawHeader(qint32(files.size()));
    for (const RawFile &f : files)
        b.append(rawEntry(f.name, f.caption, qint32(f.data.size())));
    for (const RawFile &f : files)
        b.append(f.data);
    return b;
}

QString fixturesDir()
{
    // The base folder comes from the LUMETRA_FIXTURES_DIR macro.
    return QStringLiteral(LUMETRA_FIXTURES_DIR) + QStringLiteral("/jpeg");
}

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workingFolder, int timeoutMs)
{
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    ProgramRun r;
    // On timeout the program is killed and the default run is returned: code -1, nothing read.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with EFBIG
    // instead of ending the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
    rlimit lim = m_old;
    // Only the soft limit changes. ok() is true only when both reading and setting the limit
    // worked.
    lim.rlim_cur = bytes;
    m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace lumetra::test
