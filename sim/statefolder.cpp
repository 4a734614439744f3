/*
 * Loads the terminal's lasting state from three files in one folder and keeps it there. open()
 * settles the folder, then reads the files one by one and writes a fresh one where none can be
 * used; it has to come before the setters, which write under m_path. The getters read from memory,
 * which a setter changes after its file is written, so a failed write leaves the old value in use.
 */
#include "statefolder.h"

#include "configblock.h"
#include "simoptions.h"
#include "trace.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString ConfigFile = QStringLiteral("config.bin");
const QString IdentityFile = QStringLiteral("identity.json");
const QString StorageFile = QStringLiteral("storage.json");

// Five days of records, as on a terminal that has run for a while: the black
// box answers "all data" with about 120 hours, the span the download window
// expects.
constexpr std::uint32_t HistoryHours = 119;

bool readJson(const QString &path, QJsonObject *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *out = doc.object();
    return true;
}

} // namespace

// Rounds now down to the hour and goes back 119 hours: 1000000 gives hourStart 997200 and
// dataSince 568800. Times too early for that get 0, as the unsigned subtraction would wrap.
StoredData StoredData::freshAt(std::uint32_t now)
{
    StoredData s;
    s.createdAt = now;
    const std::uint32_t hourStart = now - now % 3600;
    s.dataSince = hourStart > HistoryHours * 3600 ? hourStart - HistoryHours * 3600 : 0;
    return s;
}

std::uint32_t StoredData::oldestKept(std::uint32_t now) const
{
    // The later start wins: a format two hours ago hides what the ring could still hold, while an
    // old dataSince gives way to the ring's own start.
    return std::max(dataSince, freshAt(now).dataSince);
}

StateFolder::StateFolder() = default;
StateFolder::~StateFolder() = default;

QString StateFolder::file(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool StateFolder::open(const QString &dir, const SimOptions &options, std::uint32_t now,
                       QString *error)
{
    if (dir.isEmpty()) {
        // QTemporaryDir deletes its folder when destroyed, so the member keeps it there as long as
        // this object needs it.
        m_temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/tk4816-sim-XXXXXX"));
        if (!m_temporary->isValid()) {
            *error = QStringLiteral("cannot make a temporary state folder");
            return false;
        }
        m_path = m_temporary->path();
    } else {
        if (!QDir().mkpath(dir)) {
            *error = QStringLiteral("cannot make the state folder %1").arg(dir);
            return false;
        }
        m_path = QDir(dir).absolutePath();
    }

    const auto failed = [&] {
        *error = QStringLiteral("cannot write the state folder %1").arg(m_path);
        return false;
    };

    QFile config(file(ConfigFile));
    // Asks for one byte more than the block, so that a file that is too long fails the size test
    // instead of passing as its first part. With no file m_config stays empty and fails it too,
    // but without the warning.
    if (config.exists() && config.open(QIODevice::ReadOnly))
        m_config = config.read(ConfigBlockSize + 1);
    if (m_config.size() != ConfigBlockSize) {
        if (config.exists())
            Warn(QStringLiteral("%1 is not a %2-byte block; the factory block replaces it")
                     .arg(config.fileName())
                     .arg(ConfigBlockSize));
        if (!setConfig(DefaultConfigBlock()))
            return failed();
    }

    QJsonObject json;
    const bool haveIdentity = readJson(file(IdentityFile), &json);
    if (haveIdentity)
        m_identity = TerminalIdentity::fromJson(json);
    // applyOptions() stands first so that it runs even without an identity file; an identity that
    // was read is written again only if it returns true.
    if ((m_identity.applyOptions(options) || !haveIdentity) && !setIdentity(m_identity))
        return failed();

    json = {};
    if (readJson(file(StorageFile), &json) && json.value(QStringLiteral("dataSince")).isDouble()) {
        m_stored.createdAt =
            static_cast<std::uint32_t>(json.value(QStringLiteral("createdAt")).toDouble());
        m_stored.dataSince =
            static_cast<std::uint32_t>(json.value(QStringLiteral("dataSince")).toDouble());
    } else if (!setStored(StoredData::freshAt(now))) {
        return failed();
    }
    return true;
}

bool StateFolder::write(const QString &name, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(); returning earlier
    // leaves the old file as it was.
    QSaveFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        Warn(QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString()));
        return false;
    }
    return true;
}

bool StateFolder::setConfig(const QByteArray &block)
{
    if (!write(ConfigFile, block))
        return false;
    m_config = block;
    return true;
}

bool StateFolder::setIdentity(const TerminalIdentity &identity)
{
    if (!write(IdentityFile, QJsonDocument(identity.toJson()).toJson()))
        return false;
    m_identity = identity;
    return true;
}

bool StateFolder::setStored(const StoredData &stored)
{
    // qint64 holds the whole unsigned 32-bit range, where int would make times from 2^31 on
    // negative.
    const QJsonObject o{{QStringLiteral("createdAt"), static_cast<qint64>(stored.createdAt)},
                        {QStringLiteral("dataSince"), static_cast<qint64>(stored.dataSince)}};
    if (!write(StorageFile, QJsonDocument(o).toJson()))
        return false;
    m_stored = stored;
    return true;
}
