// history: the registry's records of checked writes.
#include "commands.h"
#include "config/controltext.h"
#include "registryopen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tk::cli {

namespace {

// A dash keeps an empty field visible between the tabs, so the columns can still be counted by
// eye.
QString shown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : EscapedText(text);
}

// Each record is one line of eight tab-separated columns, the seventh being the number of changes,
// followed by one indented line per change. Times are local here, while toJson() gives them in
// UTC.
void printText(const QList<RegistryRecord> &records, CliContext &cli)
{
    for (const RegistryRecord &r : records) {
        cli.out << r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << '\t'
                << shown(r.imei) << '\t' << shown(r.port) << '\t' << ResultName(r.result) << '\t'
                << shown(r.templateName) << '\t' << shown(r.station) << '\t' << r.changes.size()
                << '\t' << shown(r.backupPath) << '\n';
        for (const FieldChange &c : r.changes) {
            cli.out << "    " << EscapedText(c.name) << ": ";
            // For a secret field this listing tells only that it changed and leaves out both
            // values.
            if (c.secret)
                cli.out << "changed\n";
            else
                cli.out << EscapedText(c.before) << " -> " << EscapedText(c.after) << '\n';
        }
    }
    cli.out.flush();
}

QJsonObject toJson(const RegistryRecord &r)
{
    // Built first because it goes into the record as a nested array; a record without changes gets
    // an empty one, so the key is present in every record.
    QJsonArray changes;
    for (const FieldChange &c : r.changes)
        changes.append(QJsonObject{
            {"name", c.name}, {"before", c.before}, {"after", c.after}, {"secret", c.secret}});
    return QJsonObject{
        {"id", r.id},
        {"time", r.time.toUTC().toString(Qt::ISODateWithMs)},
        {"station", r.station},
        {"tool_version", r.toolVersion},
        {"port", r.port},
        {"imei", r.imei},
        {"firmware", r.firmware},
        {"result", ResultName(r.result)},
        {"reason", r.reason},
        {"template_name", r.templateName},
        {"template_hash", r.templateHash},
        {"target_hash", r.targetHash},
        {"crc_before", int(r.crcBefore)},
        {"crc_after", int(r.crcAfter)},
        {"backup_path", r.backupPath},
        {"changes", changes},
    };
}

} // namespace

int RunHistory(const CommandArgs &args, CliContext &cli)
{
    const OpenedRegistry opened = OpenRegistry(args.registry);
    // No registry means that opening failed. A bad location is the caller's mistake and gives the
    // usage code; other reasons give the failure code.
    if (!opened.registry) {
        cli.error(opened.error);
        return opened.badLocation ? ExitUsage : ExitFailed;
    }
    // Borrowed from opened, which keeps ownership and has to live as long as this pointer is used.
    Registry *registry = opened.registry.get();
    QString error;
    QList<RegistryRecord> records;
    if (args.pending) {
        // pending() takes no filter, so the records are sorted out afterwards. An empty IMEI or an
        // invalid date switches that condition off. The start itself is included: with since at
        // 10:00, a record of 10:00 stays and one of 09:59 goes.
        records = registry->pending(&error);
        // The spool holds what was not delivered; the filters apply to it too.
        records.removeIf([&](const RegistryRecord &r) {
            return (!args.imei.isEmpty() && r.imei != args.imei) ||
                   (args.since.isValid() && r.time < args.since);
        });
    } else {
        HistoryFilter filter;
        filter.imei = args.imei;
        filter.since = args.since;
        records = registry->history(filter, &error);
    }
    // Failure is told by the error text and not by an empty list, since finding no records is a
    // normal result: it prints nothing as text and an empty array as JSON.
    if (!error.isEmpty()) {
        cli.error(error);
        return ExitFailed;
    }
    if (args.json) {
        QJsonArray array;
        for (const RegistryRecord &r : std::as_const(records))
            array.append(toJson(r));
        cli.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        cli.out.flush();
    } else {
        printText(records, cli);
    }
    return ExitOk;
}

} // namespace tk::cli
