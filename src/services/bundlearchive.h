#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tk {

struct BundleEntry
{
    QString name;
    QByteArray bytes;

    bool operator==(const BundleEntry &) const = default;
};

// A zip archive of named entries, as the service bundle hands it over.
class BundleArchive
{
public:
    // A later entry of the same name replaces the earlier one.
    void add(const QString &name, const QByteArray &bytes);
    const QList<BundleEntry> &entries() const { return m_entries; }

    // Written aside in the target's folder and renamed over `path` only when
    // whole, so `path` never holds half an archive. False with the reason
    // (libzip's own words for what libzip refused).
    bool write(const QString &path, QString *error) const;

    // Every entry of the archive at `path`, in the archive's order; false
    // with the reason when it cannot be read.
    static bool read(const QString &path, QList<BundleEntry> &entries, QString *error);

private:
    QList<BundleEntry> m_entries;
};

} // namespace tk
