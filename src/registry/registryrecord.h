#pragma once

#include "config/fieldchanges.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tk {

// One checked write as the registry keeps it. A secret field's values are
// never kept: its change says only that it changed.
struct RegistryRecord
{
    enum class Result
    {
        Verified,
        WrittenUnchecked,
        WrittenNotVerified,
        Failed,
        Cancelled,
    };

    QString id;      // unique across stations: a spooled record is delivered once
    QDateTime time;  // UTC
    QString station; // user@host
    QString toolVersion;
    QString port;
    QString imei;
    QString firmware; // the terminal's own version
    Result result = Result::Failed;
    QString reason;        // why it failed, in the system's words
    QString templateName;  // the .cfg file's name; empty for the form as edited
    QString templateHash;  // SHA-256 of that file, hex
    QString targetHash;    // SHA-256 of the block written, hex
    quint16 crcBefore = 0; // the block's own checksum, before and after
    quint16 crcAfter = 0;
    QList<FieldChange> changes; // a secret's before and after are empty
    QString backupPath;
};

QString ResultName(RegistryRecord::Result result);
std::optional<RegistryRecord::Result> ResultFromName(const QString &name);

} // namespace tk

// A listing of thousands grows by moving its memory, not each record.
Q_DECLARE_TYPEINFO(tk::RegistryRecord, Q_RELOCATABLE_TYPE);
