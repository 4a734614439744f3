/*
 * Holds the lines of the last journal read and turns two engine signals into a load or a close
 * request, both ignored while the downloads are someone else's.
 */
#include "services/errorjournal.h"

#include "dialogue/transferengine.h"
#include "services/textlines.h"

#include <QDir>

namespace tk {

ErrorJournal::ErrorJournal(TransferEngine &engine, QObject *parent)
    : QObject(parent)
{
    connect(&engine, &TransferEngine::errorLogReceived, this, [this](const QString &path) {
        if (!elsewhere())
            load(path);
    });
    connect(&engine, &TransferEngine::closeErrorLogWindow, this, [this] {
        if (!elsewhere())
            emit closeWanted();
    });
}

bool ErrorJournal::load(const QString &path)
{
    QStringList lines;
    QString error;
    // The file is read into a local list first, so a failed read leaves m_lines as they were and
    // sends no loaded().
    if (!LoadTextLines(path, &lines, &error)) {
        emit logLine(tr("не удалось открыть %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_lines = lines;
    emit loaded();
    return true;
}

bool ErrorJournal::save(const QString &path, QString *error) const
{
    return SaveTextLines(path, m_lines, error);
}

void ErrorJournal::clear()
{
    m_lines.clear();
    emit cleared();
}

} // namespace tk
