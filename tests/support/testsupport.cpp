#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace lumetra::test {

// A box nobody prepared an answer for would have waited for a person: the
// test fails here, naming the box, and the box answers as if cancelled.
void ScriptedPrompter::unscriptedFails(const QString &what)
{
    ++unscripted;
    QTest::qFail(qPrintable(QStringLiteral("unscripted ") + what), __FILE__, __LINE__);
}

Prompter::Answer ScriptedPrompter::message(Kind kind, const QString &text, Buttons buttons)
{
    Box box{kind, text, buttons};
    boxes.append(box);
    if (onBox)
        onBox(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok; // a box with only OK needs no script
    if (m_answers.isEmpty()) {
        unscriptedFails(QStringLiteral("box: ") + text);
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    return m_answers.takeFirst();
}

QString ScriptedPrompter::openFile(const FileDialog &dialog)
{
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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

UnprivilegedRun runTestFunctionAsNobody(const QString &testFunction)
{
    UnprivilegedRun run;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return run;
    QProcess p;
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

QString fixturesDir()
{
    return QStringLiteral(LUMETRA_FIXTURES_DIR) + QStringLiteral("/jpeg");
}

} // namespace lumetra::test
