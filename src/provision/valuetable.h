#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tk {

class ConfigModel;

// A spreadsheet's export of per-terminal values: a header row "imei" plus
// control names as `show` prints them, then one row per terminal whose cells
// are values as `set` takes them; an empty cell keeps the base's value.
struct ValueTable
{
    struct Row
    {
        int line = 0; // the file's line the row starts on; the header is line 1
        QString imei;
        QStringList cells; // parallel to columns
    };
    QStringList columns; // control names, without the leading imei column
    QList<Row> rows;
    QString encoding; // "UTF-8" or "Windows-1251", as detected
    QChar separator;

    const Row *rowFor(const QString &imei) const; // nullptr when none
};

// Parses and checks the layout and the column names against `model`'s
// controls. Rows with every cell empty are skipped. On any problem returns
// nothing and fills *errors with one line per problem ("line 4: ...").
std::optional<ValueTable> ParseValueTable(const QByteArray &bytes, const ConfigModel &model,
                                          QStringList *errors);

// Applies one row's non-empty cells to `model` in column order, as `set` does
// (a warning the form raises refuses the cell too). Empty list on success,
// else one message per refused cell: "line L, column NAME: \"VALUE\" refused: WHY".
QStringList ApplyRow(ConfigModel &model, const ValueTable &table, const ValueTable::Row &row);

// Every row applied to a fresh form decoded from `base` (a 2016-byte block; the
// form as `new` starts it when empty) of `deviceType`: all the refusals of all
// rows, including a form that then cannot be encoded and a base block that
// does not pass the file checks; nothing when every row is accepted.
QStringList CheckRows(const ValueTable &table, const QByteArray &base, const QString &deviceType);

} // namespace tk
