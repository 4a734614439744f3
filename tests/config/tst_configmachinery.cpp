// The model's machinery on small tables of its own, and the faults it mends
// on the product's tables.
#include "common/prompter.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldcodec.h"

#include "support/encodedblock.h"
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/recordingprompter.h"

#include <QTest>

using namespace tk;

namespace {

// --- A schema of its own: what a later Part's tables would hold ---

int userChanges = 0;
// Counts runs of decodeRecords. Like userChanges it is a plain global that the tests share, so a
// test that checks it sets it to zero first.
int decodedRecords = 0;

// Compares the list position, not the item text. Position 1 is "B" in both lists that adaptItems
// installs, so the rule holds for either variant.
bool modeIsB(const ConfigModel &m)
{
    return m.state(QStringLiteral("ModeComboBox")).index == 1;
}
// The text beside the predicate is the reason refusalOf returns while the rule fails. The tests
// expect the same text for InPanelEdit, which has no rule of its own and only names BPanel as its
// parent.
constexpr EnableRule WhileModeB[] = {{modeIsB, "mode B is not selected"}};

// Runs as onUserChange of ModeComboBox. The tests expect choose and SetControlValue to reach it,
// and decoding or setIndex not to.
void countUserChange(ConfigModel &, const QString &)
{
    ++userChanges;
}

// Adds record 1 and says so; refuses a second time with a warning.
void addRecord(ConfigModel &m, const QString &)
{
    // An empty first column marks record 1 as free. This check comes before the question, so a
    // taken record gives a warning and the user is not asked at all.
    if (!m.table(QStringLiteral("PointTable")).records[1][0].isEmpty()) {
        m.warn(QStringLiteral("Такая запись уже существует!"));
        return;
    }
    if (!m.ask(QStringLiteral("Добавить?")))
        return;
    // Only the Name column is filled; Comment keeps its default "-". Making the record current
    // afterwards is what recordTablesAndMessages reads back as current == 1.
    m.setRecordText(QStringLiteral("PointTable"), 1, 0, m.state(QStringLiteral("NameEdit")).text);
    m.setCurrentRecord(QStringLiteral("PointTable"), 1);
}

// Writes the name of record r at offset + 4 * r, replacing exactly as many bytes as the name has,
// so the block keeps its size and the rest of the slot stays as it was. With the row at 33, "ab"
// in record 1 lands in bytes 37 and 38. A name must fit its four bytes, which NameRule's length of
// 4 matches. The Comment column is not stored.
bool encodeRecords(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const RecordTable &t = m.table(QStringLiteral("PointTable"));
    for (int r = 0; r < t.records.size(); ++r)
        block.replace(offset + 4 * r, t.records[r][0].size(), t.records[r][0].toLatin1());
    // This encoder has no case to refuse, so the error argument stays unnamed and unused.
    return true;
}

// Reads three fixed slots of four bytes, matching the 3 records declared in TestTables and the 12
// bytes of the custom row. Changing one of these numbers means changing the others.
void decodeRecords(ConfigModel &m, const QByteArray &block, int offset)
{
    ++decodedRecords;
    // Dropping the zero characters turns the slot "ab\0\0" back into "ab" and an all-zero slot
    // into an empty text, which is what addRecord takes for a free record.
    for (int r = 0; r < 3; ++r)
        m.setRecordText(QStringLiteral("PointTable"), r, 0,
                        QString::fromLatin1(block.mid(offset + 4 * r, 4)).remove(QChar(0)));
}

// Sets the whole list for either variant, so going back from Type4816 to another one takes "C"
// away again.
void adaptItems(ConfigModel &m, IoVariant v)
{
    m.setItems(QStringLiteral("ModeComboBox"),
               v == IoVariant::Type4816 ? QStringList{"A", "B", "C"} : QStringList{"A", "B"});
}

constexpr const char *ModeItems[] = {"A", "B"};
constexpr const char *LevelCaptions[] = {"0", "1"};
constexpr SpinRule IntervalSpin{1, 5, 3600};
constexpr EditRule IntervalRule{.spin = IntervalSpin};
// Four characters, the width of one record's slot in the custom row at byte 33.
constexpr EditRule NameRule{.maxLength = 4};

// Each control stands for one kind of behaviour, and its form value is chosen so that a test can
// see it change. LevelLabel starts at "1" but resets to "0", so a reset can't be mistaken for the
// starting state; IntervalSpinEdit has ResetMode::Keep and must come through a reset with its
// value. RadioA and RadioB share the set "ab", with RadioB ticked at the start.
constexpr ControlDeclaration TestControls[] = {
    {.name = "Group",
     .kind = ControlKind::GroupBox,
     .place = {"T", "P", nullptr, " Группа "},
     .form = "1"},
    {.name = "InGroupEdit", .place = {"T", "P", " Группа ", "в группе"}, .form = "7"},
    {.name = "ModeComboBox",
     .kind = ControlKind::ComboBox,
     .items = ModeItems,
     .form = "0",
     .onUserChange = countUserChange},
    {.name = "BPanel",
     .kind = ControlKind::Panel,
     .resetMode = ResetMode::None,
     .enabledWhen = WhileModeB},
    {.name = "InPanelEdit", .form = "", .parent = "BPanel"},
    {.name = "DefaultBit", .kind = ControlKind::CheckBox, .form = "1"},
    {.name = "LevelLabel",
     .kind = ControlKind::Label,
     .items = LevelCaptions,
     .form = "1",
     .reset = "0",
     .onClick = ToggleCaption},
    {.name = "IntervalSpinEdit",
     .kind = ControlKind::SpinEdit,
     .rule = &IntervalRule,
     .form = "90",
     .resetMode = ResetMode::Keep},
    {.name = "LimitEdit", .form = "-12,5"},
    {.name = "IdEdit", .form = ""},
    {.name = "RadioA", .kind = ControlKind::RadioButton, .form = "0", .exclusive = "ab"},
    {.name = "RadioB", .kind = ControlKind::RadioButton, .form = "1", .exclusive = "ab"},
    {.name = "NameEdit", .rule = &NameRule, .form = ""},
    {.name = "AddButton", .kind = ControlKind::Button, .form = "Добавить", .onClick = addRecord},
};
// Bit number and control. With both starting values at "1" the byte is 1 + 8 = 0x09.
constexpr Bit TestBits[] = {{0, "DefaultBit"}, {3, "LevelLabel"}};
constexpr const char *RecordControls[] = {"NameEdit"};
// Each row gives an offset and a size in bytes, and each must start where the one before it ends:
// 14 + 1 = 15, 15 + 1 = 16, 16 + 2 = 18 and so on. The last row covers bytes 50 and 51. A new or
// resized field moves all rows after it, along with the offsets written out in the tests.
constexpr FieldRow TestRows[] = {
    {14, 1, NumberField{"InGroupEdit", Sign::Unsigned, "7"}, "Group"},
    {15, 1, ListIndexField{"ModeComboBox"}},
    {16, 2, NumberField{"InPanelEdit"}},
    {18, 1, BitSetField{TestBits}},
    {19, 2, ValueField{"IntervalSpinEdit"}},
    {21, 2, ScaledField{"LimitEdit", 10, Sign::Signed}},
    {23, 8, NumberField{"IdEdit"}},
    {31, 1, FlagField{"RadioA"}},
    {32, 1, FlagField{"RadioB"}},
    {33, 12, CustomField{RecordControls, encodeRecords, decodeRecords}},
    {45, 5, KeptField{}},
    {50, 2, ReservedField{}},
};
// The end is the last byte covered, not the one after it: the final row starts at 50 and is 2
// bytes long, so it ends at 51. TestStretches gives the same pair.
static_assert(TilesExactly(TestRows, 14, 51));
// Checked while compiling, so a misspelt control name in a row stops the build instead of failing
// a test later.
static_assert(RowsNameDeclaredControls(TestRows, TestControls));
static_assert(ControlsNamedOnce(TestControls));
constexpr const char *PointColumns[] = {"Name", "Comment"};
// One default per column, in the order of PointColumns. New models and reset ones hold these texts
// in all three records.
constexpr const char *PointDefaults[] = {"", "-"};
constexpr RecordTableDeclaration TestTables[] = {{"PointTable", PointColumns, PointDefaults, 3}};
constexpr Stretch TestStretches[] = {{.name = "test",
                                      .begin = 14,
                                      .end = 51,
                                      .rows = TestRows,
                                      .controls = TestControls,
                                      .tables = TestTables,
                                      .adapt = adaptItems}};
constexpr ConfigSchema TestSchema{TestStretches};

// Builds a block of zeros with the given bytes laid over it. Each patch replaces as many bytes as
// it brings, so the size stays ConfigBlock::Size. Fields that are not patched therefore decode
// from zero, which several tests rely on. The block is not sealed; it is meant for
// DecodeConfigBlock directly, not for a file.
QByteArray blockWith(std::initializer_list<std::pair<int, QByteArray>> patches)
{
    QByteArray block(ConfigBlock::Size, '\0');
    for (const auto &[offset, bytes] : patches)
        block.replace(offset, bytes.size(), bytes);
    return block;
}

} // namespace

// The tests up to deviceVariantRunsAdaptations build their models on TestSchema; the later ones
// that need a model construct it without a schema and use the product's control names and offsets.
// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake.
class TstConfigMachinery : public QObject
{
    Q_OBJECT
private slots:
    void encodingsOwnTable();
    void enablingRulesAndReasons();
    void userActionsApartFromDecoding();
    void recordTablesAndMessages();
    void deviceVariantRunsAdaptations();
    void rawListIndexKeptUntilChosen();
    void parseInteger_data();
    void parseInteger();
    void maskValues_data();
    void maskValues();
    void setControlValue_data();
    void setControlValue();
    void showThenSetChangesNothing();
    void resetEndsWithServiceOff();
    void eraButtonFollowsItsCaption();
    void reservedBytesZeroed();
    void normalisationIsDescribed();
    void decodedTextsShownWhole();
    void variantKeptWhenAFileIsOpened();
};

void TstConfigMachinery::encodingsOwnTable()
{
    ConfigModel m(TestSchema);
    QByteArray block = encoded(m);
    QCOMPARE(block.at(14), char(7));
    QCOMPARE(quint8(block.at(18)), quint8(0x09)); // default bits: the box and the label's "1"
    // 90 is 0x5a, stored with the low byte first.
    QCOMPARE(block.mid(19, 2).toHex(), QByteArray("5a00")); // a spin edit's value, not a text
    // The field scales by 10, so -12,5 becomes -125, which is 0xff83 in 16 bits and is stored as
    // 83 ff.
    QCOMPARE(block.mid(21, 2).toHex(), QByteArray("83ff")); // -12,5 signed
    QCOMPARE(block.mid(31, 2).toHex(), QByteArray("0001"));

    m.edit("IdEdit", "18446744073709551615"); // 64 bits wide
    m.setChecked("RadioA", true);             // clears RadioB
    block = encoded(m);
    QCOMPARE(block.mid(23, 8).toHex(), QByteArray("ffffffffffffffff"));
    QCOMPARE(block.mid(31, 2).toHex(), QByteArray("0100"));

    ConfigModel back(TestSchema);
    // The eight bytes at 23 read as 0x8000000000000001, a value above the signed 64-bit maximum,
    // so the text comes out right only if the field is read as unsigned. 2c 01 is 0x012c, or 300.
    DecodeConfigBlock(back, blockWith({{21, QByteArray::fromHex("83ff")},
                                       {23, QByteArray::fromHex("0100000000000080")},
                                       {19, QByteArray::fromHex("2c01")}}));
    QCOMPARE(back.state("LimitEdit").text, QStringLiteral("-12,5"));
    QCOMPARE(back.state("IdEdit").text, QStringLiteral("9223372036854775809"));
    QCOMPARE(back.state("IntervalSpinEdit").value, 300);
    // Byte 18 was not patched, so both of its bits read as zero and must overrule the form values,
    // which were on.
    QVERIFY(!back.state("DefaultBit").checked);
    QCOMPARE(back.state("LevelLabel").caption, QStringLiteral("0"));
}

void TstConfigMachinery::enablingRulesAndReasons()
{
    ConfigModel m(TestSchema);
    QVERIFY(m.state("InGroupEdit").enabled);
    QVERIFY(!m.state("BPanel").enabled);
    QVERIFY(!m.state("InPanelEdit").enabled); // inherits its panel
    QCOMPARE(m.refusalOf("InPanelEdit"), QStringLiteral("mode B is not selected"));

    QCOMPARE(m.choose("ModeComboBox", 1), QString());
    QVERIFY(m.state("InPanelEdit").enabled);
    QCOMPARE(m.refusalOf("InPanelEdit"), QString());

    // The decoder's tick counts like a user's.
    DecodeConfigBlock(m, blockWith({{15, QByteArray::fromHex("01")}}));
    // Only byte 15 was patched, which keeps mode B. Byte 14, whose row is tied to Group, reads as
    // zero, and the group has to end up unticked.
    QVERIFY(!m.state("Group").checked);
    QVERIFY(!m.state("InGroupEdit").enabled);
    // The caption is declared as " Группа " with a space on each side; the reason shows it
    // trimmed, followed by the control's name.
    QCOMPARE(m.refusalOf("InGroupEdit"), QStringLiteral("group \"Группа\" (Group) is not ticked"));
    QCOMPARE(SetControlValue(m, "InGroupEdit", "9"),
             QStringLiteral("group \"Группа\" (Group) is not ticked"));
}

void TstConfigMachinery::userActionsApartFromDecoding()
{
    userChanges = 0;
    ConfigModel m(TestSchema);
    DecodeConfigBlock(m, blockWith({{15, QByteArray::fromHex("01")}}));
    // The decoded index was 1, so this is a real change made by code, and it still must not count
    // as the user's.
    m.setIndex("ModeComboBox", 0);
    QCOMPARE(userChanges, 0);
    QCOMPARE(m.choose("ModeComboBox", 1), QString());
    // SetControlValue finds the item by its text here. It counts as a user change like choose
    // does, which makes two in all.
    QCOMPARE(SetControlValue(m, "ModeComboBox", "A"), QString());
    QCOMPARE(userChanges, 2);

    QCOMPARE(m.state("LevelLabel").caption, QStringLiteral("0"));
    QCOMPARE(m.click("LevelLabel"), QString());
    QCOMPARE(m.state("LevelLabel").caption, QStringLiteral("1"));
    QCOMPARE(m.click("NameEdit"), QStringLiteral("clicking the control does nothing"));
    QCOMPARE(SetControlValue(m, "LevelLabel", "0").isEmpty(), false); // a caption takes clicks
    // A new model is needed because the block decoded above held zeros for both radio buttons.
    // Here RadioB is ticked by its form value, and unticking it would leave the set without a
    // choice.
    ConfigModel fresh(TestSchema);
    QCOMPARE(SetControlValue(fresh, "RadioB", "false"),
             QStringLiteral("choose another button of its set instead"));
}

// Takes one record through its whole life: refused by a No, added after a Yes, refused as a
// duplicate, encoded, decoded into a second model and cleared by a reset.
void TstConfigMachinery::recordTablesAndMessages()
{
    decodedRecords = 0;
    RecordingPrompter prompter;
    ConfigModel m(TestSchema);
    m.setPrompter(&prompter);
    QCOMPARE(m.table("PointTable").records, (QList<QStringList>{{"", "-"}, {"", "-"}, {"", "-"}}));
    m.edit("NameEdit", "ab");
    QCOMPARE(m.click("AddButton"), QString());
    QCOMPARE(prompter.questions, QStringList{"Добавить?"});
    QCOMPARE(m.table("PointTable").records[1][0], QString()); // answered No
    prompter.answer = true;
    QCOMPARE(m.click("AddButton"), QString());
    QCOMPARE(m.table("PointTable").records[1][0], QStringLiteral("ab"));
    QCOMPARE(m.table("PointTable").current, 1);
    QCOMPARE(m.click("AddButton"), QString());
    // The third click only warns. The first two clicks asked, and the second filled record 1.
    QCOMPARE(prompter.warnings, QStringList{"Такая запись уже существует!"});

    const QByteArray block = encoded(m);
    // Records 0 and 2 are empty, so "ab" stands alone at bytes 4 and 5 of the twelve.
    QCOMPARE(block.mid(33, 12), QByteArray("\0\0\0\0ab\0\0\0\0\0\0", 12));
    ConfigModel back(TestSchema);
    DecodeConfigBlock(back, block);
    // The schema has a single custom row, so one decoded block means one call.
    QCOMPARE(decodedRecords, 1);
    QCOMPARE(back.table("PointTable").records[1][0], QStringLiteral("ab"));
    ResetConfigDefaults(back);
    QCOMPARE(back.table("PointTable").records[1][0], QString());
    QCOMPARE(back.state("LevelLabel").caption, QStringLiteral("0")); // its reset value
    back.setValue("IntervalSpinEdit", 120);
    ResetConfigDefaults(back);
    QCOMPARE(back.state("IntervalSpinEdit").value, 120); // kept by the reset
}

void TstConfigMachinery::deviceVariantRunsAdaptations()
{
    ConfigModel m(TestSchema);
    m.AdaptToDeviceType(IoVariant::Type4816);
    QCOMPARE(m.DeviceIoVariant(), IoVariant::Type4816);
    QCOMPARE(m.state("ModeComboBox").items.size(), 3);
    // The text "1234" leads to the Standard variant, and the list shrinks from three items to two,
    // so the adaptation has to run on the way back as well.
    m.setUpForDeviceType("1234");
    QCOMPARE(m.DeviceIoVariant(), IoVariant::Standard);
    QCOMPARE(m.state("ModeComboBox").items.size(), 2);
    QVERIFY(m.EraControlsDisabled());
}

// An index with no item in the list must survive reading and writing. 200 shows as index -1 while
// the byte itself is kept, until the user chooses a listed item such as 3.
void TstConfigMachinery::rawListIndexKeptUntilChosen()
{
    ConfigModel m;
    const QByteArray block = [] {
        QByteArray b(ConfigBlock::Size, '\0');
        b[55] = char(200);
        ConfigBlock::seal(b);
        return b;
    }();
    DecodeConfigBlock(m, block);
    QCOMPARE(m.state("TypeTCComboBox").index, -1);
    QCOMPARE(quint8(encoded(m).at(55)), quint8(200)); // read then written: unchanged
    // Byte 776 is zero in this block, which leaves the emergency-call service off; the click turns
    // it on before values are set.
    m.click("ERAButton");
    QCOMPARE(SetControlValue(m, "TypeTCComboBox", "200"), QString()); // as show prints it
    QCOMPARE(quint8(encoded(m).at(55)), quint8(200));
    QCOMPARE(SetControlValue(m, "TypeTCComboBox", "3"), QString());
    QCOMPARE(encoded(m).at(55), char(3));
}

// The expected value is the result in hex, cut to the field's size: -1 in four signed bytes is
// ffffffff, not sixteen digits of f. An empty text stands for a refusal and can't be confused with
// a stored zero, which would print as "0". The rows sit on both sides of the limits, such as 255
// and 256 for one byte.
void TstConfigMachinery::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<QString>("stored"); // hex of the value, empty: refused

    QTest::newRow("byte") << "255" << 1 << false << "ff";
    QTest::newRow("byte overflow") << "256" << 1 << false << "";
    QTest::newRow("minus one unsigned") << "-1" << 1 << false << "";
    QTest::newRow("minus one unsigned 32") << "-1" << 4 << false << "";
    QTest::newRow("minus one signed 32") << "-1" << 4 << true << "ffffffff";
    QTest::newRow("signed 16 minimum") << "-32768" << 2 << true << "8000";
    QTest::newRow("signed 16 below") << "-32769" << 2 << true << "";
    QTest::newRow("signed 16 above") << "32768" << 2 << true << "";
    QTest::newRow("64 bits") << "18446744073709551615" << 8 << false << "ffffffffffffffff";
    QTest::newRow("not a number") << "12a" << 2 << false << "";
}

void TstConfigMachinery::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(bool, isSigned);
    QFETCH(QString, stored);
    const std::optional<quint64> v =
        ParseInteger(text, size, isSigned ? Sign::Signed : Sign::Unsigned);
    QCOMPARE(v ? QString::number(*v, 16) : QString(), stored);
}

// In the IP mask each group has three places, and a shorter one is filled with spaces on the left:
// "1" becomes "  1". The text already padded that way must be accepted too, so that a shown value
// can be set again. An empty expected text means refused; the "empty" row is not a refusal, since
// its result is blanks and dots.
void TstConfigMachinery::maskValues_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text"); // empty: refused

    const QString ip = "!999\\.999\\.999\\.999;1;0";
    QTest::newRow("IP groups right-aligned") << ip << "192.168.1.10"
                                             << "192.168.  1. 10";
    QTest::newRow("IP as stored") << ip << "192.168.001.010"
                                  << "192.168.001.010";
    QTest::newRow("IP as shown") << ip << "192.168.  1. 10"
                                 << "192.168.  1. 10";
    QTest::newRow("IP group too long") << ip << "1921.1.1.1"
                                       << "";
    QTest::newRow("IP missing group") << ip << "10.0.0"
                                      << "";
    QTest::newRow("IP trailing text") << ip << "1.2.3.4.5"
                                      << "";
    QTest::newRow("IP letter") << ip << "1.2.x.4"
                               << "";
    QTest::newRow("empty") << ip << ""
                           << "   .   .   .   ";
    QTest::newRow("port right-aligned") << "!99999;1;0"
                                        << "5000"
                                        << " 5000";
    QTest::newRow("port too long") << "!99999;1;0"
                                   << "123456"
                                   << "";
    QTest::newRow("PIN") << "!9999;1;0"
                         << "1234"
                         << "1234";
    const QString latitude = "99\\°99\\.9999>l;1;0";
    QTest::newRow("latitude") << latitude << "55°45.1234N"
                              << "55°45.1234N";
    QTest::newRow("latitude upper-cased") << latitude << "55°45.1234s"
                                          << "55°45.1234S";
    // The latitude mask has no leading "!" as the IP and port masks do, and a single digit in a
    // group of two is refused here instead of padded.
    QTest::newRow("latitude short group") << latitude << "5°45.1234N"
                                          << "";
    QTest::newRow("CAN ID") << ">aa\\:aa\\:aa\\:aa;1;0"
                            << "00:00:07:df"
                            << "00:00:07:DF";
}

void TstConfigMachinery::maskValues()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QString, text);
    // EditMask is given a bare pointer, so the bytes stay in a named variable that lives as long
    // as the mask does.
    const QByteArray declaration = mask.toUtf8();
    const EditMask m(declaration.constData());
    QString why;
    const std::optional<QString> fitted = m.fitValue(value, &why);
    QCOMPARE(fitted.value_or(QString()), text);
    // A reason must be given exactly when the value is refused: none on success, and never a
    // silent refusal.
    QCOMPARE(why.isEmpty(), !text.isEmpty());
}

// For a refused value, "shown" is what the control held before: four blanks for the PIN, 3600 for
// the odometer, 24 for the report. For a taken value it is the text after correction, so a course
// of 200 becomes 180 and 2 becomes 5. Position 3 in the letter row counts from one.
void TstConfigMachinery::setControlValue_data()
{
    QTest::addColumn<bool>("eraOn");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");   // the control's text afterwards
    QTest::addColumn<QString>("refusal"); // a part of the reason, empty when taken

    QTest::newRow("PIN typed whole") << false << "PINCodeMaskEdit"
                                     << "1234"
                                     << "1234"
                                     << "";
    QTest::newRow("PIN short") << false << "PINCodeMaskEdit"
                               << "12"
                               << "  12"
                               << "";
    QTest::newRow("PIN too long") << false << "PINCodeMaskEdit"
                                  << "12345"
                                  << "    "
                                  << "does not fit the mask";
    QTest::newRow("course clamped") << false << "CourseEdit"
                                    << "200"
                                    << "180"
                                    << "";
    QTest::newRow("course exit") << false << "CourseEdit"
                                 << "2"
                                 << "5"
                                 << "";
    QTest::newRow("decimal with a point") << false << "ValueSharpAccelerationEdit"
                                          << "2.5"
                                          << "2,5"
                                          << "";
    QTest::newRow("letter refused") << false << "OdometrEdit"
                                    << "12a"
                                    << "3600"
                                    << "does not take \"a\" at position 3";
    QTest::newRow("VIN while the service is off") << false << "numberTC"
                                                  << "XTA21099043576812"
                                                  << ""
                                                  << "emergency-call service is off";
    QTest::newRow("VIN while the service is on") << true << "numberTC"
                                                 << "XTA21099043576812"
                                                 << "XTA21099043576812"
                                                 << "";
    QTest::newRow("speed 2 needs the service") << false << "ValueSpeedUpEdit2"
                                               << "50"
                                               << "0"
                                               << "emergency-call service is off";
    QTest::newRow("speed 2 with the service") << true << "ValueSpeedUpEdit2"
                                              << "50"
                                              << "50"
                                              << "";
    QTest::newRow("report needs the service off") << true << "ReportMessageEdit"
                                                  << "12"
                                                  << "24"
                                                  << "emergency-call service is on";
}

void TstConfigMachinery::setControlValue()
{
    QFETCH(bool, eraOn);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    ConfigModel m;
    // A new model starts with the service off, so a single click is enough to turn it on.
    if (eraOn)
        QCOMPARE(m.click("ERAButton"), QString());
    const QString why = SetControlValue(m, control, value);
    QVERIFY2(refusal.isEmpty() ? why.isEmpty() : why.contains(refusal), qPrintable(why));
    QCOMPARE(m.state(control).text, shown);
}

// Every control takes back what it shows, and the block stays the same.
void TstConfigMachinery::showThenSetChangesNothing()
{
    // The fixed seed gives the same twenty blocks on each run, so a failure can be repeated.
    QRandomGenerator random(4816);
    for (int round = 0; round < 20; ++round) {
        QByteArray block(ConfigBlock::Size, '\0');
        for (char &b : block)
            b = char(random.bounded(256));
        ConfigBlock::seal(block);
        ConfigModel m;
        DecodeConfigBlock(m, block);
        // The reference is the block encoded from the model, not the random one. Encoding alters
        // some bytes by itself, such as zeroing reserved ones and clamping values out of range,
        // and that is not what is being tested.
        const QByteArray before = encoded(m);
        for (const QString &name : m.controlNames()) {
            const ControlState &s = m.state(name);
            QString shown;
            switch (s.kind) {
            case ControlKind::CheckBox:
            case ControlKind::GroupBox:
            case ControlKind::RadioButton:
                shown = s.checked ? "true" : "false";
                break;
            case ControlKind::ComboBox:
                // An index outside the list is shown by its raw number; s.index would be -1 and
                // would lose the stored byte.
                shown = QString::number(s.raw ? qint64(*s.raw) : s.index);
                break;
            case ControlKind::SpinEdit:
            case ControlKind::TrackBar:
                shown = QString::number(s.value);
                break;
            case ControlKind::Button:
            case ControlKind::Label:
                shown = s.caption;
                break;
            case ControlKind::Panel:
            case ControlKind::ListBox:
                // These two kinds have no single value to show and set back, so they are passed
                // over.
                continue;
            default:
                shown = s.text;
            }
            // Some controls are always disabled here: numberTC while the service is off,
            // ReportMessageEdit while it is on. Setting a control to the value it already shows
            // must therefore succeed even where a new value would be refused.
            const QString why = SetControlValue(m, name, shown);
            QVERIFY2(why.isEmpty(), qPrintable(name + ": " + why));
        }
        QCOMPARE(encoded(m).toHex(), before.toHex());
    }
}

void TstConfigMachinery::resetEndsWithServiceOff()
{
    ConfigModel m;
    QCOMPARE(m.click("ERAButton"), QString());
    QVERIFY(!m.EraControlsDisabled());
    QVERIFY(m.state("ValueSpeedUpEdit2").enabled);
    // ReportMessageEdit goes the opposite way to the others: it is enabled only while the service
    // is off. Checking both directions shows that the reset brings the whole set of controls back,
    // not just the flag.
    QVERIFY(!m.state("ReportMessageEdit").enabled);
    ResetConfigDefaults(m);
    QVERIFY(m.EraControlsDisabled());
    QVERIFY(!m.state("ValueSpeedUpEdit2").enabled);
    QVERIFY(!m.state("numberTC").enabled);
    QVERIFY(m.state("ReportMessageEdit").enabled);
    QCOMPARE(m.state("ERAButton").caption, QStringLiteral("Разрешить услугу ЭРА"));
}

// Decoding brings the service to the state read, as a click does; the next
// click follows the caption.
void TstConfigMachinery::eraButtonFollowsItsCaption()
{
    ConfigModel m;
    QByteArray block(ConfigBlock::Size, '\0');
    block[776] = 1;
    ConfigBlock::seal(block);
    DecodeConfigBlock(m, block);
    // The caption names what the next click will do, so "Запретить" (forbid) stands there while
    // the service is on and "Разрешить" (allow) while it is off.
    QCOMPARE(m.state("ERAButton").caption, QStringLiteral("Запретить услугу ЭРА"));
    QCOMPARE(m.state("ERAButton").colour, QStringLiteral("red"));
    QVERIFY(!m.EraControlsDisabled());
    QVERIFY(m.state("numberTC").enabled);
    QVERIFY(!m.state("TimeGoSleepModeEdit").enabled);
    QCOMPARE(encoded(m).at(776), char(1));
    QCOMPARE(m.click("ERAButton"), QString());
    QCOMPARE(m.state("ERAButton").caption, QStringLiteral("Разрешить услугу ЭРА"));
    QVERIFY(m.EraControlsDisabled());
    QVERIFY(!m.state("numberTC").enabled);
    QCOMPARE(encoded(m).at(776), char(0));
    QCOMPARE(m.click("ERAButton"), QString());
    QVERIFY(!m.EraControlsDisabled());
    // A block with the service off turns it off again.
    block[776] = 0;
    // The block was changed after it was sealed, so it is sealed again before decoding.
    ConfigBlock::seal(block);
    DecodeConfigBlock(m, block);
    QCOMPARE(m.state("ERAButton").caption, QStringLiteral("Разрешить услугу ЭРА"));
    QVERIFY(m.EraControlsDisabled());
    QVERIFY(!m.state("numberTC").enabled);
    QVERIFY(m.state("TimeGoSleepModeEdit").enabled);
}

void TstConfigMachinery::reservedBytesZeroed()
{
    QByteArray block(ConfigBlock::Size, '\0');
    // The pattern makes each reserved byte start out non-zero, so a zero in the output can only
    // come from the encoder. Byte 27, for example, holds 27 * 7 + 1 = 190. The pattern does reach
    // zero at byte 73 and every 256 bytes from there, but none of those fall in the four ranges
    // below.
    for (int i = 0; i < ConfigBlock::Size; ++i)
        block[i] = char(i * 7 + 1);
    ConfigBlock::seal(block);
    ConfigModel m;
    DecodeConfigBlock(m, block);
    const QByteArray out = encoded(m);
    for (const auto &[offset, size] : {std::pair{27, 4}, {88, 9}, {201, 65}, {1997, 17}}) {
        QCOMPARE(out.mid(offset, size), QByteArray(size, '\0'));
        // A model that has decoded nothing must write zeros there as well.
        QCOMPARE(encoded(ConfigModel()).mid(offset, size), QByteArray(size, '\0'));
    }
}

void TstConfigMachinery::normalisationIsDescribed()
{
    QByteArray block(ConfigBlock::Size, '\0');
    block[25] = char(200); // a course above the edit's maximum
    block[28] = 5;         // a reserved byte
    block[55] = 3;
    ConfigBlock::seal(block);
    ConfigModel m;
    DecodeConfigBlock(m, block);
    // The block given is the one just decoded, and each line names a field whose bytes would
    // change if the model were written back. Controls are listed by name, reserved bytes by their
    // range, with the whole row printed although only byte 28 was set.
    const QStringList lines = DescribeNormalisation(m, block);
    QVERIFY2(lines.contains("CourseEdit: the block holds 200, written as 180"),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("bytes 27..30: the block holds 00 05 00 00, written as 00 00 00 00"),
             qPrintable(lines.join('\n')));
    // Byte 55 holds 3, a listed index that is written back unchanged, so it must not be reported.
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith("TypeTCComboBox"), qPrintable(line));
}

// A maximum length limits typing only.
void TstConfigMachinery::decodedTextsShownWhole()
{
    ConfigModel m;
    QByteArray block(ConfigBlock::Size, '\0');
    // Fills all 24 bytes of the field, 31 to 54, with no zero at the end to mark where the text
    // stops.
    block.replace(31, 24, QByteArray("ABCDEFGHJKLMNPRSTUVWXYZ1"));
    ConfigBlock::seal(block);
    DecodeConfigBlock(m, block);
    QCOMPARE(m.state("numberTC").text.size(), 24);
    m.click("ERAButton");
    // An edit that shortens the text is taken although 23 characters still leave no room to type.
    // Only the added key below is turned away.
    m.edit("numberTC", m.state("numberTC").text.chopped(1)); // a user deletes one letter
    QCOMPARE(m.state("numberTC").text.size(), 23);
    QVERIFY(!m.typeKey("numberTC", m.state("numberTC").text, 23, 'A'));
}

void TstConfigMachinery::variantKeptWhenAFileIsOpened()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.cfg");
    // The file comes from a model whose variant was never set to Type4816, so that variant can
    // survive the opening only if reading a file leaves it alone.
    QVERIFY(SaveModelToConfigFile(ConfigModel(), path));
    ConfigModel m;
    m.AdaptToDeviceType(IoVariant::Type4816);
    QVERIFY(OpenConfigIntoModel(path, m).ok());
    QCOMPARE(m.DeviceIoVariant(), IoVariant::Type4816);
}

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TstConfigMachinery)
#include "tst_configmachinery.moc"
