#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tk {

// A spreadsheet's text export, decoded: a UTF-8 byte order mark or valid
// UTF-8 is taken as UTF-8, anything else as Windows-1251.
struct DecodedText
{
    QString text;
    QString encoding; // "UTF-8" or "Windows-1251"
};
DecodedText DecodeSpreadsheetText(const QByteArray &bytes);

// The separator the header line (up to its first line end outside quotes)
// uses outside quotes: ';' or ','; ';' on a tie, as Russian spreadsheets use it.
QChar DetectSeparator(const QString &text);

// One record with the file's line (from 1) it starts on.
struct CsvRecord
{
    int line = 0;
    QStringList cells;
};

// Splits the text into records: CR LF or LF ends a line, a quoted cell may hold
// the separator, line breaks (kept as LF) and doubled quotes, and spaces around
// a cell outside its quotes are dropped. A last line end closes the last
// record rather than opening an empty one. False with `error` naming the line
// on an unclosed quote or text after a closing quote.
bool SplitCsv(const QString &text, QChar separator, QList<CsvRecord> &records, QString *error);

} // namespace tk
