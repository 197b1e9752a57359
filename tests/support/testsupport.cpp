#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumetra::test {

namespace {
Prompter *g_installed = nullptr;
}

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = g_installed;
    g_installed = this;
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    g_installed = m_previous;
    Prompter::install(m_previous);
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
        ++unscripted;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    return m_answers.takeFirst();
}

QString ScriptedPrompter::openFile(const FileDialog &dialog)
{
    dialogs.append({false, dialog});
    if (m_paths.isEmpty()) {
        ++unscripted;
        return QString();
    }
    return m_paths.takeFirst();
}

QString ScriptedPrompter::saveFile(const FileDialog &dialog)
{
    dialogs.append({true, dialog});
    if (m_paths.isEmpty()) {
        ++unscripted;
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
    requests.append({Kind::Popup, QString(), helpContext, globalPos});
    return contextAnswer;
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

QString fixturesDir()
{
    return QStringLiteral(LUMETRA_FIXTURES_DIR) + QStringLiteral("/jpeg");
}

} // namespace lumetra::test
