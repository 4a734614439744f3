#pragma once

#include "identity.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QTemporaryDir;
struct SimOptions;

// What the terminal keeps in its flash memory: what the black box, the
// camera, the profiles and the journal hold since the last format.
struct StoredData
{
    std::uint32_t createdAt = 0; // when this terminal's state was made (mileage base)
    std::uint32_t dataSince = 0; // start of the records (state made, or last format)

    static StoredData freshAt(std::uint32_t now);
    // The flash is a ring of five days: older records are overwritten.
    std::uint32_t oldestKept(std::uint32_t now) const;
};

// The state folder: config.bin (the 2016-byte block), identity.json and
// storage.json. Every file is replaced whole, so a crash never leaves half of one.
class StateFolder
{
public:
    StateFolder();
    ~StateFolder();

    // Opens `dir` (made if missing) or, when empty, a temporary folder; loads
    // or creates each file. Unusable files are replaced by fresh ones.
    bool open(const QString &dir, const SimOptions &options, std::uint32_t now, QString *error);
    QString path() const { return m_path; }

    const QByteArray &config() const { return m_config; }
    const TerminalIdentity &identity() const { return m_identity; }
    const StoredData &stored() const { return m_stored; }

    bool setConfig(const QByteArray &block);
    bool setIdentity(const TerminalIdentity &identity);
    bool setStored(const StoredData &stored);

private:
    bool write(const QString &name, const QByteArray &bytes);
    QString file(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_path;
    QByteArray m_config;
    TerminalIdentity m_identity;
    StoredData m_stored;
};
