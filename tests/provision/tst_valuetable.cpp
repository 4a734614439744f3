// The value table: a spreadsheet's CSV export of per-terminal values, read,
// checked whole and applied as `set` applies values.
#include "common/cp1251.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/startupmodel.h"
#include "provision/csvtext.h"
#include "provision/valuetable.h"
#include "support/clirun.h"
#include "support/encodedblock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

const QString Imei1 = QStringLiteral("861234050012346");
const QString Imei2 = QStringLiteral("861234050012347");

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The form `new` starts with, then `steps` (";"-separated NAME=VALUE) typed in.
QByteArray baseWith(const QString &steps)
{
    ConfigModel model;
    PrepareStartupModel(model);
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString why =
            SetControlValue(model, step.section(QLatin1Char('='), 0, 0), step.section('=', 1));
        if (!why.isEmpty())
            qFatal("base step %s: %s", qPrintable(step), qPrintable(why));
    }
    return encoded(model);
}

std::optional<ValueTable> parse(const QByteArray &bytes, QStringList *errors = nullptr)
{
    ConfigModel model;
    PrepareStartupModel(model);
    QStringList ignored;
    return ParseValueTable(bytes, model, errors ? errors : &ignored);
}

// Every row as "LINE:IMEI|CELL|CELL...".
QStringList rowsOf(const ValueTable &table)
{
    QStringList rows;
    for (const ValueTable::Row &row : table.rows)
        rows << QStringLiteral("%1:%2|%3").arg(row.line).arg(row.imei, row.cells.join('|'));
    return rows;
}

} // namespace

class TstValueTable : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void separator_data();
    void separator();
    void refusesLayout_data();
    void refusesLayout();
    void refusesCells_data();
    void refusesCells();
    void emptyCellKeepsBase();
    void rowWritesWhatSetWrites();
};

void TstValueTable::parses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");

    const QStringList geo{"NumberGeoZoneCheckBox1", "NameGeoEdit1"};
    const QString cyrillic = QStringLiteral("IMEI;NumberGeoZoneCheckBox1;NameGeoEdit1\r\n"
                                            "861234050012346;1;Склад\r\n"
                                            "861234050012347;;Гараж №2\r\n");
    QTest::newRow("Windows-1251, ';', CR LF")
        << ToCp1251(cyrillic) << "Windows-1251"
        << ";" << geo << QStringList{"2:" + Imei1 + "|1|Склад", "3:" + Imei2 + "||Гараж №2"};
    QTest::newRow("UTF-8 without a mark")
        << utf8(cyrillic) << "UTF-8"
        << ";" << geo << QStringList{"2:" + Imei1 + "|1|Склад", "3:" + Imei2 + "||Гараж №2"};
    // A quoted cell holds the separator, a doubled quote and a line break; the
    // row after it starts two lines further down.
    const QString quoted = QStringLiteral(" imei , NumberGeoZoneCheckBox1,NameGeoEdit1\n"
                                          "\"861234050012346\",1,\"А, \"\"Б\"\"\"\n"
                                          "861234050012347 , \" 1 \" ,\"две\nстроки\"\n"
                                          "861234050012348,0,  без кавычек  \n");
    const QByteArray bom = QByteArray("\xEF\xBB\xBF") + utf8(quoted);
    QTest::newRow("UTF-8 mark, ',', quotes, LF")
        << bom << "UTF-8"
        << "," << geo
        << QStringList{"2:" + Imei1 + "|1|А, \"Б\"", "3:" + Imei2 + "| 1 |две\nстроки",
                       "5:861234050012348|0|без кавычек"};
    QByteArray crlf = bom;
    crlf.replace("\n", "\r\n");
    QTest::newRow("the same with CR LF")
        << crlf << "UTF-8"
        << "," << geo
        << QStringList{"2:" + Imei1 + "|1|А, \"Б\"", "3:" + Imei2 + "| 1 |две\nстроки",
                       "5:861234050012348|0|без кавычек"};
    // Spreadsheets export formatted empty rows as separators alone.
    QTest::newRow("empty rows and last lines skipped")
        << QByteArray("imei;CourseEdit\n;\n861234050012346;45\n\n;\n\n") << "UTF-8"
        << ";" << QStringList{"CourseEdit"} << QStringList{"3:" + Imei1 + "|45"};
    QTest::newRow("no last line end")
        << QByteArray("imei;CourseEdit\n861234050012346;45") << "UTF-8"
        << ";" << QStringList{"CourseEdit"} << QStringList{"2:" + Imei1 + "|45"};
}

void TstValueTable::parses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, separator);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);

    QStringList errors;
    const std::optional<ValueTable> table = parse(bytes, &errors);
    QVERIFY2(table, qPrintable(errors.join('\n')));
    QCOMPARE(table->encoding, encoding);
    QCOMPARE(QString(table->separator), separator);
    QCOMPARE(table->columns, columns);
    QCOMPARE(rowsOf(*table), rows);
    QCOMPARE(table->rowFor(Imei1), &table->rows.first());
    QCOMPARE(table->rowFor(QStringLiteral("861234050099999")), nullptr);
}

void TstValueTable::separator_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("separator");
    QTest::newRow("a tie goes to ';'") << "imei;a,b"
                                       << ";";
    QTest::newRow("more commas") << "imei,a;b,c"
                                 << ",";
    QTest::newRow("quoted ones do not count") << "imei,\"a;b;c\""
                                              << ",";
    QTest::newRow("only the header line counts") << "imei,a\n;;;;"
                                                 << ",";
}

void TstValueTable::separator()
{
    QFETCH(QString, header);
    QFETCH(QString, separator);
    QCOMPARE(QString(DetectSeparator(header)), separator);
}

void TstValueTable::refusesLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("empty file") << QByteArray()
                                << QStringList{"the table is empty: no header line"};
    QTest::newRow("empty header") << QByteArray(" ; \n861234050012346;1\n")
                                  << QStringList{"line 1: the header is empty"};
    QTest::newRow("no rows") << QByteArray("imei;CourseEdit\r\n;\r\n")
                             << QStringList{"the table has no rows below its header"};
    QTest::newRow("first column") << QByteArray("serial;CourseEdit\n861234050012346;1\n")
                                  << QStringList{
                                         "line 1: the first column is \"serial\", not imei"};
    QTest::newRow("unknown and repeated columns")
        << QByteArray("imei;CourseEdit;Nonsense;;CourseEdit\n861234050012346;1;2;3;4\n")
        << QStringList{"line 1: column \"Nonsense\" is not a control that show lists",
                       "line 1: column 4 has no name",
                       "line 1: column \"CourseEdit\" appears twice"};
    QTest::newRow("wrong cell counts")
        << QByteArray("imei;CourseEdit\n861234050012346;1;2\n861234050012347\n")
        << QStringList{"line 2: 3 cells, the header has 2", "line 3: 1 cells, the header has 2"};
    QTest::newRow("bad IMEIs") << QByteArray(
                                      "imei;CourseEdit\n;1\n86123405001234;1\n86123405001234x;1\n")
                               << QStringList{"line 2: the IMEI is empty",
                                              "line 3: IMEI \"86123405001234\" is not 15 digits",
                                              "line 4: IMEI \"86123405001234x\" is not 15 digits"};
    QTest::newRow("duplicate IMEI")
        << QByteArray("imei;CourseEdit\n861234050012346;1\n861234050012347;1\n"
                      "\"861234050012346\";2\n")
        << QStringList{"line 4: IMEI 861234050012346 repeats line 2"};
    QTest::newRow("unclosed quote")
        << QByteArray(
               "imei;CourseEdit\n861234050012346;1\n861234050012347;\"2\n861234050012348;3\n")
        << QStringList{"line 3: a quote opened here is not closed"};
    QTest::newRow("text after a closing quote")
        << QByteArray("imei;CourseEdit\n861234050012346;\"1\"2\n")
        << QStringList{"line 2: text after the closing quote of a cell"};
}

void TstValueTable::refusesLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, errors);
    QStringList got;
    QVERIFY(!parse(bytes, &got));
    QCOMPARE(got, errors);
}

void TstValueTable::refusesCells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("refusals");

    QTest::newRow("every row accepted")
        << QByteArray("imei;CourseEdit;NumberGeoZoneCheckBox1\n861234050012346;45;1\n"
                      "861234050012347;;0\n")
        << QStringList();
    QTest::newRow("key filter and disabled control, every row")
        << utf8(QStringLiteral("imei;CourseEdit;NameGeoEdit1\n861234050012346;4x;Склад\n"
                               "861234050012347;30;\n861234050012348;;Гараж\n"))
        << QStringList{
               "line 2, column CourseEdit: \"4x\" refused: the control does not take \"x\" at "
               "position 2",
               "line 2, column NameGeoEdit1: \"Склад\" refused: group \"№1\" "
               "(NumberGeoZoneCheckBox1) is not ticked",
               "line 4, column NameGeoEdit1: \"Гараж\" refused: group \"№1\" "
               "(NumberGeoZoneCheckBox1) is not ticked"};
    // The form warns and puts the address back: the cell is refused with the warning.
    QTest::newRow("a warning refuses")
        << QByteArray("imei;AdressSensorDecEdit1;AdressSensorDecEdit2\n861234050012346;5;5\n"
                      "861234050012347;5;6\n")
        << QStringList{"line 2, column AdressSensorDecEdit2: \"5\" refused: Датчик 1 имеет "
                       "такой же адрес!"};
    QTest::newRow("a mask that does not fit, a flag")
        << QByteArray("imei;PINCodeMaskEdit;NumberGeoZoneCheckBox1\n861234050012346;12345;yes\n")
        << QStringList{"line 2, column PINCodeMaskEdit: \"12345\" refused: it does not fit the "
                       "mask \"    \": a group takes at most 4 characters",
                       "line 2, column NumberGeoZoneCheckBox1: \"yes\" refused: 1, 0, true or "
                       "false is needed"};
}

void TstValueTable::refusesCells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, refusals);
    const std::optional<ValueTable> table = parse(bytes);
    QVERIFY(table);
    QCOMPARE(CheckRows(*table, QByteArray(), QString()), refusals);
    QCOMPARE(CheckRows(*table, baseWith(QString()), QString()), refusals);
}

void TstValueTable::emptyCellKeepsBase()
{
    const QByteArray base =
        baseWith(QStringLiteral("NumberGeoZoneCheckBox1=1;NameGeoEdit1=База;CourseEdit=30"));
    const std::optional<ValueTable> table =
        parse(utf8(QStringLiteral("imei;NameGeoEdit1;CourseEdit\n861234050012346;;45\n"
                                  "861234050012347;Склад;\n")));
    QVERIFY(table);
    QVERIFY(CheckRows(*table, base, QString()).isEmpty());

    ConfigModel first;
    PrepareStartupModel(first);
    DecodeConfigBlock(first, base);
    QVERIFY(ApplyRow(first, *table, table->rows[0]).isEmpty());
    QCOMPARE(first.state("NameGeoEdit1").text, QStringLiteral("База"));
    QCOMPARE(first.state("CourseEdit").text, QStringLiteral("45"));

    ConfigModel second;
    PrepareStartupModel(second);
    DecodeConfigBlock(second, base);
    QVERIFY(ApplyRow(second, *table, table->rows[1]).isEmpty());
    QCOMPARE(second.state("NameGeoEdit1").text, QStringLiteral("Склад"));
    QCOMPARE(second.state("CourseEdit").text, QStringLiteral("30"));

    // A base that would not open as a file is refused rather than used.
    QByteArray damaged = base;
    damaged[100] = char(damaged[100] ^ 0x01);
    QCOMPARE(CheckRows(*table, damaged, QString()), QStringList{"base block: wrong check value"});
}

void TstValueTable::rowWritesWhatSetWrites()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString basePath = folder.filePath("base.cfg");
    const QByteArray base = baseWith(QStringLiteral("CourseEdit=20"));
    QVERIFY(SaveConfigFile(basePath, base));

    // Corrected on the way in ("200" → "180", "2.5" → "2,5"), a tick before
    // the edit it enables, a Cyrillic text and an item's text.
    const QStringList steps{"CourseEdit=200",
                            "ValueSharpAccelerationEdit=2.5",
                            "NumberGeoZoneCheckBox2=1",
                            "NameGeoEdit2=Склад \"А\"",
                            "UseAnalogInputComboBox1=датчик напряжения",
                            "PINCodeMaskEdit=1234"};
    QStringList header{"imei"};
    QStringList cells{Imei1};
    for (const QString &step : steps) {
        header << step.section('=', 0, 0);
        QString value = step.section('=', 1);
        cells << '"' + value.replace('"', "\"\"") + '"';
    }
    const std::optional<ValueTable> table =
        parse(ToCp1251(header.join(';') + "\r\n" + cells.join(';') + "\r\n"));
    QVERIFY(table);

    ConfigModel model;
    PrepareStartupModel(model);
    DecodeConfigBlock(model, base);
    QCOMPARE(ApplyRow(model, *table, table->rows.first()), QStringList());

    const QString outPath = folder.filePath("set.cfg");
    QCOMPARE_EXIT(RunCli(folder.path(), QStringList{"set", basePath, "-o", outPath} + steps), 0);
    QFile written(outPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(encoded(model).toHex(), written.readAll().toHex());
}

QTEST_GUILESS_MAIN(TstValueTable)
#include "tst_valuetable.moc"
