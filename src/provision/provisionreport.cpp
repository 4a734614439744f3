/*
 * Formats the reports of a fleet run as CSV or JSON, and single field changes as tab-separated
 * text. Both exports walk the list in the order given and build the whole result in memory,
 * leaving the saving to the caller. The CSV names the changed fields without their values, while
 * the JSON also gives the values before and after for fields that are not secret.
 */
#include "provision/provisionreport.h"

#include <QJsonObject>

namespace tk {

namespace {

const QString Hidden = QStringLiteral("***");

// Quotes a cell only when it holds a comma, a quote or a line break. Inner quotes are doubled, so
// a"b comes out as "a""b".
QString csvCell(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList changedNames(const JobReport &report)
{
    QStringList names;
    for (const FieldChange &change : report.changes)
        names << change.name;
    return names;
}

// QString::number ignores the user's locale, so the decimal mark is a point: 12340 ms gives 12.3.
QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 1);
}

} // namespace

QString ChangeLine(const FieldChange &change)
{
    return change.name + QLatin1Char('\t') + (change.secret ? Hidden : change.before) +
           QLatin1Char('\t') + (change.secret ? Hidden : change.after);
}

QByteArray ReportCsv(const QList<JobReport> &reports)
{
    QString text = QStringLiteral("port,imei,result,reason,changed,backup,seconds\r\n");
    for (const JobReport &r : reports) {
        // The cells must stay in the order of the heading line above; the changed names share one
        // cell, parted by spaces.
        const QStringList cells{r.port,
                                r.imei,
                                ResultText(r.result),
                                r.reason,
                                changedNames(r).join(QLatin1Char(' ')),
                                r.backupPath,
                                seconds(r.elapsedMs)};
        QStringList quoted;
        for (const QString &cell : cells)
            quoted << csvCell(cell);
        text += quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QJsonArray ReportJson(const QList<JobReport> &reports)
{
    QJsonArray array;
    for (const JobReport &r : reports) {
        QJsonArray changes;
        for (const FieldChange &c : r.changes) {
            QJsonObject change{{QStringLiteral("name"), c.name},
                               {QStringLiteral("secret"), c.secret}};
            // For a secret the two keys are left out altogether, so a reader of the JSON must look
            // at "secret" before expecting them.
            if (!c.secret) {
                change.insert(QStringLiteral("before"), c.before);
                change.insert(QStringLiteral("after"), c.after);
            }
            changes.append(change);
        }
        array.append(QJsonObject{{QStringLiteral("port"), r.port},
                                 {QStringLiteral("imei"), r.imei},
                                 {QStringLiteral("result"), ResultText(r.result)},
                                 {QStringLiteral("reason"), r.reason},
                                 {QStringLiteral("changes"), changes},
                                 {QStringLiteral("backup"), r.backupPath},
                                 {QStringLiteral("seconds"), double(r.elapsedMs) / 1000.0}});
    }
    return array;
}

} // namespace tk
