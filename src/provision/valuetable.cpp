/*
 * Reads a spreadsheet's CSV into a table of control values per IMEI and applies its rows to
 * configuration models. ParseValueTable() decodes and splits the text, then checks the header and
 * the rows, collecting problems as it goes; a single problem means no table is returned.
 * CheckRows() is the trial that follows: it applies each row through ApplyRow() to a model of its
 * own and tries to encode the result, so refusals show up without a terminal.
 */
#include "provision/valuetable.h"

#include "common/warningrecorder.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/controltext.h"
#include "config/controlvalues.h"
#include "config/startupmodel.h"
#include "provision/csvtext.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tk {

namespace {

// Compares with '0' to '9' directly, since QChar::isDigit() would let digits of other scripts
// through.
bool isImei(const QString &text)
{
    return text.size() == 15 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// True as well for a record with no cells at all, so a header that passes this test has a first
// cell for checkHeader() to read.
bool isEmptyRecord(const CsvRecord &record)
{
    return std::all_of(record.cells.begin(), record.cells.end(),
                       [](const QString &cell) { return cell.isEmpty(); });
}

void checkHeader(const CsvRecord &header, const ConfigModel &model, ValueTable &table,
                 QStringList &problems)
{
    const QString first = header.cells.first();
    if (first.compare(QLatin1String("imei"), Qt::CaseInsensitive) != 0)
        problems << QStringLiteral("line 1: the first column is \"%1\", not imei")
                        .arg(EscapedText(first));
    const QStringList shown = ShownControls(model);
    const QSet<QString> known(shown.begin(), shown.end());
    QSet<QString> seen;
    for (qsizetype i = 1; i < header.cells.size(); ++i) {
        const QString &name = header.cells[i];
        if (name.isEmpty())
            problems << QStringLiteral("line 1: column %1 has no name").arg(i + 1);
        else if (!known.contains(name))
            problems << QStringLiteral("line 1: column \"%1\" is not a control that show lists")
                            .arg(EscapedText(name));
        else if (seen.contains(name))
            problems << QStringLiteral("line 1: column \"%1\" appears twice").arg(name);
        // The name is kept even when it was just refused. The columns then match the header's real
        // width, and checkRows() does not report every row as having the wrong number of cells.
        seen.insert(name);
        table.columns << name;
    }
}

void checkRows(const QList<CsvRecord> &records, ValueTable &table, QStringList &problems)
{
    // The columns leave out the IMEI, hence the one added: a header of imei and three controls
    // needs four cells in each row.
    const qsizetype width = table.columns.size() + 1;
    QHash<QString, int> firstLine;
    int filled = 0;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        if (isEmptyRecord(record))
            continue;
        // Counted before the row is checked, so a table whose rows are all bad is not also
        // reported as having none.
        ++filled;
        if (record.cells.size() != width) {
            problems << QStringLiteral("line %1: %2 cells, the header has %3")
                            .arg(record.line)
                            .arg(record.cells.size())
                            .arg(width);
            continue;
        }
        const QString imei = record.cells.first();
        if (imei.isEmpty()) {
            problems << QStringLiteral("line %1: the IMEI is empty").arg(record.line);
            continue;
        }
        // A guard against a shifted or mistyped column, not a check digit test.
        if (!isImei(imei)) {
            problems << QStringLiteral("line %1: IMEI \"%2\" is not 15 digits")
                            .arg(record.line)
                            .arg(EscapedText(imei));
            continue;
        }
        if (const auto earlier = firstLine.constFind(imei); earlier != firstLine.cend()) {
            problems << QStringLiteral("line %1: IMEI %2 repeats line %3")
                            .arg(record.line)
                            .arg(imei)
                            .arg(*earlier);
            continue;
        }
        firstLine.insert(imei, record.line);
        // The IMEI cell is cut off, so cell i of a row belongs to column i of the table, as
        // ApplyRow() expects.
        table.rows.append({record.line, imei, record.cells.mid(1)});
    }
    if (filled == 0)
        problems << QStringLiteral("the table has no rows below its header");
}

// Why `base` would not open as a .cfg file; empty when it would.
QString baseProblem(const QByteArray &base)
{
    // The size is tested first, so the checks after it are given a block of full length.
    if (base.size() != ConfigBlock::Size)
        return QStringLiteral("base block: %1 bytes, not %2")
            .arg(base.size())
            .arg(ConfigBlock::Size);
    if (!ConfigBlock::hasSignature(base))
        return QStringLiteral("base block: no configuration signature");
    if (const QString why = ConfigBlock::versionMismatch(base); !why.isEmpty())
        return QStringLiteral("base block: ") + why;
    if (!ConfigBlock::checksumMatches(base))
        return QStringLiteral("base block: wrong check value");
    return {};
}

} // namespace

// The pointer leads into rows and holds only while that list is unchanged; null means the table
// has no such IMEI.
const ValueTable::Row *ValueTable::rowFor(const QString &imei) const
{
    for (const Row &row : rows) {
        if (row.imei == imei)
            return &row;
    }
    return nullptr;
}

std::optional<ValueTable> ParseValueTable(const QByteArray &bytes, const ConfigModel &model,
                                          QStringList *errors)
{
    QStringList problems;
    ValueTable table;
    const DecodedText decoded = DecodeSpreadsheetText(bytes);
    table.encoding = decoded.encoding;
    table.separator = DetectSeparator(decoded.text);
    QList<CsvRecord> records;
    QString error;
    if (!SplitCsv(decoded.text, table.separator, records, &error))
        problems << error;
    else if (records.isEmpty())
        problems << QStringLiteral("the table is empty: no header line");
    else if (isEmptyRecord(records.first()))
        problems << QStringLiteral("line 1: the header is empty");
    else {
        checkHeader(records.first(), model, table, problems);
        checkRows(records, table, problems);
    }
    // Written on success too, which empties a list left over from an earlier call.
    if (errors)
        *errors = problems;
    if (!problems.isEmpty())
        return std::nullopt;
    return table;
}

// Sets the row's values on the model and returns the refusals, empty when all were accepted. A
// refused cell does not stop the others, so after a refusal the model holds part of the row. An
// empty cell leaves the control as it was.
QStringList ApplyRow(ConfigModel &model, const ValueTable &table, const ValueTable::Row &row)
{
    Prompter *const previous = model.prompter();
    WarningRecorder recorder(previous);
    model.setPrompter(&recorder);
    QStringList refusals;
    for (qsizetype i = 0; i < table.columns.size() && i < row.cells.size(); ++i) {
        const QString &value = row.cells[i];
        if (value.isEmpty())
            continue;
        // A warning raised while a value is set counts as a refusal, even if SetControlValue()
        // returned no reason. The count taken here separates this cell's warnings from earlier
        // ones: with two before and three after, only the third is quoted.
        const qsizetype warned = recorder.warnings().size();
        QString why = SetControlValue(model, table.columns[i], value);
        if (why.isEmpty() && recorder.warnings().size() > warned)
            why = recorder.warnings().mid(warned).join(QLatin1String("; "));
        if (!why.isEmpty())
            refusals << QStringLiteral("line %1, column %2: \"%3\" refused: %4")
                            .arg(row.line)
                            .arg(table.columns[i], EscapedText(value), EscapedText(why));
    }
    // The recorder is local to this function, so the model must not keep pointing at it after the
    // return.
    model.setPrompter(previous);
    return refusals;
}

QStringList CheckRows(const ValueTable &table, const QByteArray &base, const QString &deviceType)
{
    if (!base.isEmpty()) {
        // A bad base would spoil every row, so its problem is returned alone and no row is tried.
        if (const QString why = baseProblem(base); !why.isEmpty())
            return {why};
    }
    QStringList refusals;
    for (const ValueTable::Row &row : table.rows) {
        // A new model for each row, so no value from one terminal's row carries over into the
        // next. Without a base the row is applied to the startup model alone.
        ConfigModel model;
        PrepareStartupModel(model, deviceType);
        if (!base.isEmpty())
            DecodeConfigBlock(model, base);
        const QStringList refused = ApplyRow(model, table, row);
        refusals << refused;
        QByteArray block;
        QString error;
        // Encoding is tried only when the whole row was accepted, so a row with refused cells is
        // not reported a second time.
        if (refused.isEmpty() && !EncodeConfigBlock(model, block, &error))
            refusals
                << QStringLiteral("line %1: the form cannot be saved: %2").arg(row.line).arg(error);
    }
    return refusals;
}

} // namespace tk
