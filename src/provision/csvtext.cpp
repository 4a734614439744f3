/*
 * Turns the bytes of a spreadsheet export into records in three steps that share no state. The
 * decoded text goes to DetectSeparator(), and the text and the separator found go to SplitCsv().
 * Both scanners understand quotes, so separators and line breaks inside a quoted cell do not count
 * as structure.
 */
#include "provision/csvtext.h"

#include "common/cp1251.h"

#include <QStringDecoder>

namespace tk {

namespace {

// Line ends are left out on purpose: skipping them would let an empty cell at the end of a line
// swallow the next line. Tabs are skipped as blanks, so a tab cannot serve as the separator.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

DecodedText DecodeSpreadsheetText(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return {QString::fromUtf8(bytes.mid(bom.size())), QStringLiteral("UTF-8")};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Windows-1251 Cyrillic seldom passes as UTF-8. In the bytes CF F0, CF opens a two-byte
    // sequence that F0 cannot continue, so the decoder reports an error.
    if (!utf8.hasError())
        return {text, QStringLiteral("UTF-8")};
    return {FromCp1251(bytes), QStringLiteral("Windows-1251")};
}

QChar DetectSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted; // a doubled quote toggles twice
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n'))
            break;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char(','))
            ++commas;
    }
    // For the header `"a,b";c` the comma is quoted, so the count is 0 to 1 and ';' wins.
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

// Records are appended to the list without clearing it, and after a failure those completed
// earlier remain in it. `error` may be null.
bool SplitCsv(const QString &source, QChar separator, QList<CsvRecord> &records, QString *error)
{
    QString text = source;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype size = text.size();
    const QChar quote = QLatin1Char('"');
    const QChar lineEnd = QLatin1Char('\n');
    qsizetype at = 0;
    int line = 1;
    while (at < size) {
        // The starting line is stored now because a quoted cell with line breaks moves `line` on
        // before the record ends.
        CsvRecord record{line, {}};
        for (;;) { // one cell
            while (at < size && isBlank(text[at]))
                ++at;
            QString cell;
            if (at < size && text[at] == quote) {
                const int opened = line;
                for (++at;; ++at) {
                    if (at == size) {
                        if (error)
                            *error = QStringLiteral("line %1: a quote opened here is not closed")
                                         .arg(opened);
                        return false;
                    }
                    if (text[at] == quote) {
                        // A doubled quote stands for one: `"a""b"` yields a"b. This step and the
                        // loop's own increment together pass both characters.
                        if (at + 1 < size && text[at + 1] == quote) {
                            cell += quote;
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    if (text[at] == lineEnd)
                        ++line;
                    cell += text[at];
                }
                while (at < size && isBlank(text[at]))
                    ++at;
                if (at < size && text[at] != separator && text[at] != lineEnd) {
                    if (error)
                        *error = QStringLiteral("line %1: text after the closing quote of a cell")
                                     .arg(line);
                    return false;
                }
            } else {
                // In a cell that does not begin with a quote, later quotes are ordinary
                // characters: `5" pipe` is kept as written.
                const qsizetype start = at;
                while (at < size && text[at] != separator && text[at] != lineEnd)
                    ++at;
                cell = text.mid(start, at - start).trimmed();
            }
            record.cells << cell;
            // A separator promises another cell even at the end of the text, so `a;` gives two
            // cells, the second empty. A blank line gives a record with one empty cell.
            if (at < size && text[at] == separator) {
                ++at;
                continue;
            }
            break;
        }
        records << record;
        if (at < size) { // the line end
            ++at;
            ++line;
        }
    }
    return true;
}

} // namespace tk
