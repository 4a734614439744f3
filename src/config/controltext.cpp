/*
 * Renders a configuration model as text in two forms: lines holding one value each, and JSON. Both
 * turn a ControlValue into text through formatted(), which is handed the escaping function for its
 * output, so ticks and numbers agree and only texts differ. JSON for tables and views is built
 * from the inside out: JsonObject() makes each record and recordsJson() indents and joins them.
 * ShowText() and DifferenceText() walk the model's values or changes and put a marker in place of
 * secret values when one is given.
 */
#include "config/controltext.h"

#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldchanges.h"

namespace tk {

// Doubling the backslash keeps a typed backslash followed by n apart from a real line end. Control
// characters without a short form become two hex digits, the upper range included: 0x1B gives \x1b
// and 0x85 gives \x85.
QString EscapedText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            escaped += QLatin1String("\\\\");
        else if (u == u'\t')
            escaped += QLatin1String("\\t");
        else if (u == u'\n')
            escaped += QLatin1String("\\n");
        else if (u == u'\r')
            escaped += QLatin1String("\\r");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            escaped += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString JsonString(const QString &text)
{
    QString json = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"')
            json += QLatin1String("\\\"");
        else if (u == u'\\')
            json += QLatin1String("\\\\");
        else if (u == u'\n')
            json += QLatin1String("\\n");
        else if (u == u'\r')
            json += QLatin1String("\\r");
        else if (u == u'\t')
            json += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7F)
            json += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            json += c;
    }
    return json + QLatin1Char('"');
}

// Ticks and numbers read the same in both outputs; texts are escaped per output.
static QString formatted(const ControlValue &value, QString (*text)(const QString &))
{
    switch (value.type) {
    case ControlValue::Flag:
        return value.flag ? QStringLiteral("true") : QStringLiteral("false");
    case ControlValue::Number:
        return QString::number(value.number);
    case ControlValue::Text:
        break;
    }
    return text(value.text);
}

QString PlainText(const ControlValue &value)
{
    return formatted(value, EscapedText);
}

QString JsonValue(const ControlValue &value)
{
    return formatted(value, JsonString);
}

// Names are escaped here, but values go in as they are, so the caller must pass finished JSON such
// as JsonValue() returns.
QString JsonObject(const QList<std::pair<QString, QString>> &members)
{
    if (members.isEmpty())
        return QStringLiteral("{}");
    QString json = QStringLiteral("{\n");
    for (qsizetype i = 0; i < members.size(); ++i) {
        json += QLatin1String("  ") + JsonString(members[i].first) + QLatin1String(": ") +
                members[i].second;
        json += i + 1 < members.size() ? QLatin1String(",\n") : QLatin1String("\n");
    }
    return json + QLatin1Char('}');
}

QString ControlPlace(const ConfigModel &model, const QString &name)
{
    const ControlDeclaration *declaration = model.declarationOf(name);
    if (!declaration)
        return {};
    QStringList parts;
    for (const char *part : {declaration->place.tab, declaration->place.page,
                             declaration->place.group, declaration->place.caption}) {
        // A page inside a page is named "outer|inner".
        for (const QString &piece : (part ? QString::fromUtf8(part) : QString()).split(u'|')) {
            const QString text = piece.trimmed();
            // A name already taken is skipped, so tab "Net" with page "Net|GSM" and caption "APN"
            // gives "Net / GSM / APN".
            if (!text.isEmpty() && !parts.contains(text))
                parts << text;
        }
    }
    return parts.join(QStringLiteral(" / "));
}

// Records as members of an object one level down.
static QString recordsJson(const QList<QList<std::pair<QString, QString>>> &records,
                           const char *indent)
{
    QString json;
    for (qsizetype r = 0; r < records.size(); ++r) {
        QString record = JsonObject(records[r]);
        // The only line ends met here are those between members, as JsonString() has escaped the
        // ones inside texts, so indenting cannot alter a value.
        record.replace(QLatin1String("\n"), QLatin1String("\n") + QLatin1String(indent));
        // Each record brings the line end before it, so an empty list adds nothing and the
        // caller's closing bracket still stands on its own line.
        json += (r ? QLatin1String(",\n") : QLatin1String("\n")) + QLatin1String(indent) + record;
    }
    return json;
}

QString TableJson(const RecordTable &table)
{
    QList<QList<std::pair<QString, QString>>> records;
    for (qsizetype r = 0; r < table.records.size(); ++r) {
        QList<std::pair<QString, QString>> fields;
        for (qsizetype c = 0; c < table.columns.size(); ++c)
            fields.append({table.columns[c], JsonString(table.records[r][c])});
        records.append(fields);
    }
    // The records go in last: arg() fills the lowest-numbered marker, so a "%1" inside a record's
    // text put in earlier would be taken for the place of the current number.
    return QStringLiteral("{\n    \"current\": %1,\n    \"records\": [%2\n    ]\n  }")
        .arg(table.current)
        .arg(recordsJson(records, "    "));
}

QString ViewJson(const ConfigModel &model, const RecordViewDeclaration &view)
{
    QList<QList<std::pair<QString, QString>>> records;
    for (int k = 1; k <= view.count; ++k) {
        QList<std::pair<QString, QString>> fields{{QStringLiteral("number"), QString::number(k)}};
        for (const ViewColumn &column : view.columns) {
            // The column's control is a pattern holding %1, so "Limit%1" reads Limit1 for the
            // first record; numbering starts at 1.
            const QString control = QString::fromUtf8(column.control).arg(k);
            fields.append(
                {QString::fromUtf8(column.key), JsonValue(ValueOf(model.state(control)))});
        }
        records.append(fields);
    }
    return QLatin1Char('[') + recordsJson(records, "  ") + QLatin1String("\n  ]");
}

QString ShowText(const ConfigModel &model, const QString &secretMarker)
{
    QString text;
    for (const auto &[name, value] : ModelValues(model)) {
        const bool hidden = !secretMarker.isEmpty() && IsSecretControl(model, name);
        text += name + QLatin1String(" = ") + (hidden ? secretMarker : PlainText(value)) +
                QLatin1Char('\n');
    }
    return text;
}

QString DifferenceText(const ConfigModel &a, const ConfigModel &b, const QString &secretMarker)
{
    QString text;
    for (const FieldChange &change : ModelChanges(a, b)) {
        // Both sides get the marker, so the line tells that a secret changed but not how; an empty
        // marker hides nothing.
        const bool hidden = change.secret && !secretMarker.isEmpty();
        text += change.name + QLatin1Char('\t') + (hidden ? secretMarker : change.before) +
                QLatin1Char('\t') + (hidden ? secretMarker : change.after) + QLatin1Char('\t') +
                ControlPlace(a, change.name) + QLatin1Char('\n');
    }
    return text;
}

} // namespace tk
