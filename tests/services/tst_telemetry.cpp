/*
 * Checks how telemetry and module records become window labels, text and JSON for the command
 * line, chart points, CSV and GPX. Test rows are short strings: patched() writes raw values into a
 * sample record, and viewHolds() compares labels after decoding. The label tests start from the
 * initial view, so a label left alone shows its starting text. The history tests store parsed
 * records with a receive time and examine what is exported from them. Scaling, sign and "not in
 * use" rules are pinned by raw numbers in the rows.
 */
#include "services/telemetryfields.h"
#include "services/telemetryhistory.h"
#include "services/telemetryview.h"
#include "telemetrybytes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QXmlStreamReader>

using namespace tk;

namespace {

// Used backwards, from colour to name, so each colour may stand here only once. One that is not
// listed reads as an empty name and fails the comparison.
const QHash<QString, LabelColour> Colours = {
    {"Default", LabelColour::Default},     {"Black", LabelColour::Black},
    {"Blue", LabelColour::Blue},           {"GrayText", LabelColour::GrayText},
    {"LightGrey", LabelColour::LightGrey},
};

// "u16@1=13800 u8@9=3 hex@67=28AABB": values written at payload offsets.
RecordBytes patched(RecordBytes record, const QString &patches)
{
    // The record comes by value, so the caller's copy stays as it was. Patches are split at
    // spaces, so a text with a space in it has to be given as hex.
    for (const QString &patch : patches.split(' ', Qt::SkipEmptyParts)) {
        const QString kind = patch.section('@', 0, 0);
        // "u16@1=13800" gives the kind u16, offset 1 and the value 13800. Offsets count from the
        // payload's start, so 1 is the byte right behind the code.
        const int at = patch.section('@', 1).section('=', 0, 0).toInt();
        // Numbers are parsed with base 0, so 0x works too. A u32 goes through a 64-bit integer
        // because 0x80000000 does not fit an int; a negative value wraps, so -1 is written as
        // 0xFFFFFFFF.
        const QString value = patch.section('=', 1);
        if (kind == "hex")
            record.bytes(at, QByteArray::fromHex(value.toLatin1()));
        else if (kind == "text")
            record.text(at, value.toLatin1().constData());
        else if (kind == "u8")
            record.u8(at, value.toInt(nullptr, 0));
        else if (kind == "u16")
            record.u16(at, value.toInt(nullptr, 0));
        else if (kind == "u32")
            record.u32(at, std::uint32_t(value.toLongLong(nullptr, 0)));
        else
            qFatal("unknown patch %s", qPrintable(patch));
    }
    return record;
}

// "Label=text" compares the text; "Label.colour=Blue", ".enabled=1",
// ".visible=0" and ".x=97" a property; "caption=..." the window's caption.
bool viewHolds(const TelemetryView &view, const QString &checks)
{
    // Checks are split at semicolons because the expected texts contain spaces.
    for (const QString &check : checks.split(';', Qt::SkipEmptyParts)) {
        const QString target = check.section('=', 0, 0);
        // Takes all behind the first equals sign. "Label_rs485_z2=" therefore expects an empty
        // text and is not skipped.
        const QString expected = check.section('=', 1);
        const QString name = target.section('.', 0, 0);
        const QString property = target.section('.', 1);
        QString actual;
        if (name == "caption") {
            actual = view.caption;
        } else {
            // A mistyped or missing label fails here by name, instead of being compared with some
            // default state.
            if (!view.labels.contains(name)) {
                qWarning("no label %s", qPrintable(name));
                return false;
            }
            const LabelState l = view.label(name);
            // A property name not handled below leaves the actual value empty, so it fails against
            // any expected value that is not empty.
            if (property.isEmpty())
                actual = l.text;
            else if (property == "colour")
                actual = Colours.key(l.colour);
            else if (property == "enabled")
                actual = QString::number(l.enabled);
            else if (property == "visible")
                actual = QString::number(l.visible);
            else if (property == "x")
                actual = QString::number(l.x);
        }
        // The first mismatch is reported and ends the check. The result is returned so that the
        // QVERIFY in the test slot decides.
        if (actual != expected) {
            qWarning("%s: \"%s\", expected \"%s\"", qPrintable(target), qPrintable(actual),
                     qPrintable(expected));
            return false;
        }
    }
    return true;
}

// Dereferences the parse result without a check, so patches must leave a record that parses. They
// overwrite fields and are not meant to shorten the body.
TelemetryRecord recordOf(const QString &patches)
{
    return *ParseTelemetryRecord(patched(RecordBytes::telemetry(), patches).body());
}

} // namespace

class TstTelemetry : public QObject
{
    Q_OBJECT
private slots:
    void telemetryLabels_data();
    void telemetryLabels();
    void moduleInfoLabels_data();
    void moduleInfoLabels();
    void shortBodiesAreNotShown();
    void showResetsOnlyOneWire();
    void fieldsForTheCommandLine();
    void historyIsARing();
    void seriesKeepSpikes();
    void csvExport();
    void gpxExport();
};

void TstTelemetry::telemetryLabels_data()
{
    QTest::addColumn<QString>("patches");
    // Passed on to DecodeTelemetry. The rows for mode 1 show its effect: "ЭРА" when true,
    // "Активный" when false.
    QTest::addColumn<bool>("hundreds");
    QTest::addColumn<QString>("checks");

    // Voltage and current come in thousandths, temperature in tenths. The current is rounded, not
    // cut: 360 is 0.36 and shows as 0.4.
    QTest::newRow("power") << "u16@1=13800 u16@3=4100 u16@5=360 u16@7=215" << false
                           << "Label84_01=13.8 В;Label84_02=4.1 В;Label_Current=0.4 А;"
                              "Label_Temperature=21.5 °C";
    // 0xFFFF means no reading, although as a signed number it would be -0.1 °C.
    QTest::newRow("no battery temperature") << "u16@7=0xFFFF" << false << "Label_Temperature=n/a";
    // One below the marker is a real value: 0xFFFE is -2 as a signed 16-bit number, so -0.2 °C.
    QTest::newRow("temperature below zero")
        << "u16@7=0xFFFE" << false << "Label_Temperature=-0.2 °C";
    QTest::newRow("power flags") << "u8@9=1" << false
                                 << "Label84_03.enabled=1;Label84_04.enabled=0";
    // 0x30 sets bits 4 and 5, and only the GPS labels light up, so bit 5 drives them. The next
    // row, 0xEF, sets every bit but 4.
    QTest::newRow("gnss flags: GPS only, bit 4 unread")
        << "u8@10=0x30" << false
        << "Label_GPS.enabled=1;Label_kolGPS.enabled=1;Label_GLN.enabled=0;"
           "Label_kolGLN.enabled=0;Label_VccGNSS.enabled=0;Label_AntGNSS.enabled=0;"
           "Label_Diff.enabled=0;Label_Assist.enabled=0;Label_SBAS.enabled=0";
    QTest::newRow("gnss flags: all") << "u8@10=0xEF" << false
                                     << "Label_VccGNSS.enabled=1;Label_Assist.enabled=1;"
                                        "Label_SBAS.enabled=1;Label_kolSBAS.visible=0";
    // The raw value counts seconds from the start of 1970; 1797411907 falls on 16 December 2026 at
    // 09:05:07 UTC, whatever the local time zone.
    QTest::newRow("caption in UTC")
        << "u32@11=1797411907" << false << "caption=Телеметрия  16.12.2026  09:05:07";
    // Coordinates come in ten-millionths of a degree: 557558000 is 55.7558, shown with six
    // decimals.
    QTest::newRow("north and east") << "u32@15=557558000 u32@19=376173000" << false
                                    << "Label84_12=55.755800 ° N;Label84_13=37.617300 ° E";
    // The letter carries the sign and the number is shown without it. -1 rounds to 0.000000 but
    // still says W, so the letter follows the raw value and not the rounded one.
    QTest::newRow("south and west") << "u32@15=-557558000 u32@19=-1" << false
                                    << "Label84_12=55.755800 ° S;Label84_13=0.000000 ° W";
    // Only a value above zero is north.
    QTest::newRow("zero is south") << "" << false << "Label84_12=0.000000 ° S";
    // This value has no positive counterpart in 32 bits, so its size must be found in a wider
    // type: 2147483648 ten-millionths round to 214.748365.
    QTest::newRow("most negative raw value")
        << "u32@15=0x80000000" << false << "Label84_12=214.748365 ° S";
    // Altitude, speed and course share one scale, hundredths: 15020 gives 150.2, 4530 gives 45.3
    // and 12050 gives 120.5.
    QTest::newRow("altitude, satellites, speed, course")
        << "u32@23=15020 u8@27=8 u8@28=6 u8@29=2 u32@30=4530 u32@34=12050" << false
        << "Label84_14=150.2 м;Label_kolGPS=8;Label_kolGLN=6;Label_kolSBAS=2;"
           "Label84_18=45.3 км/ч;Label84_16=120.5 °";
    QTest::newRow("fix 3D") << "u8@38=1" << false << "Label84_17=3D;Label84_17.enabled=1";
    QTest::newRow("fix diff") << "u8@38=2" << false << "Label84_17=diff";
    QTest::newRow("fix DR") << "u8@38=6" << false << "Label84_17=DR";
    QTest::newRow("fix OLD") << "u8@38=0" << false << "Label84_17=OLD";
    QTest::newRow("unknown fix leaves the text")
        << "u8@38=3" << false << "Label84_17=—;Label84_17.enabled=1";
    // Signed hundredths cut to one decimal place by rounding: -981 is -9.81 and shows as -9.8.
    QTest::newRow("accelerations") << "u16@39=-981 u16@41=12 u16@43=250" << false
                                   << "Label_X=-9.8 м/с;Label_Y=0.1 м/с;Label_Z=2.5 м/с";
    QTest::newRow("moving") << "u8@45=1" << false << "Label_fact=движение";
    QTest::newRow("stopped") << "u8@45=0" << false << "Label_fact=стоп";
    QTest::newRow("unknown vehicle state") << "u8@45=7" << false << "Label_fact=—";
    // 0x0D sets bits 0, 2 and 3 but not bit 1, the registration. Without it the roaming and GPRS
    // bits are ignored, and only the SIM label of bit 0 is enabled.
    QTest::newRow("gsm not registered: only the SIM")
        << "u8@46=0x0D" << false
        << "Label84_SIM.enabled=1;Label_NetWork.enabled=0;Label_Home.enabled=0;"
           "Label_Rouming.enabled=0;Label_GPRS.enabled=0";
    // Registered with the roaming bit clear means home; no bit of its own says so.
    QTest::newRow("gsm at home") << "u8@46=0x03" << false
                                 << "Label_NetWork.enabled=1;Label_Home.enabled=1;"
                                    "Label_Rouming.enabled=0;Label_GPRS.enabled=0";
    // 0x0E has bit 1 set, so bit 2 now counts as roaming and bit 3 as GPRS, while the clear bit 0
    // disables the SIM label.
    QTest::newRow("gsm roaming with GPRS") << "u8@46=0x0E" << false
                                           << "Label84_SIM.enabled=0;Label_Rouming.enabled=1;"
                                              "Label_Home.enabled=0;Label_GPRS.enabled=1";
    // The first byte tells which lines are in use, the second which are on. In 0x83 and 0x82, bit
    // 0 is in use but off (GrayText), bit 1 is on (Blue) and bit 2 is not in use (LightGrey).
    // Outputs follow the same rule with 0x09 and 0x08.
    QTest::newRow("inputs and outputs")
        << "u8@47=0x83 u8@48=0x82 u8@53=0x09 u8@54=0x08" << false
        << "Label_IGN.colour=GrayText;Label_IN1.colour=Blue;Label_IN2.colour=LightGrey;"
           "Label_IN7.colour=Blue;Label_OUT1.colour=GrayText;Label_OUT2.colour=LightGrey;"
           "Label_OUT4.colour=Blue";
    // 0xFFFF marks a counter that is not in use. Both labels read 0, so only the colour tells it
    // from a real zero.
    QTest::newRow("counting inputs")
        << "u16@49=0xFFFF u16@51=0" << false
        << "Label_schet_znach1=0;Label_schet_znach1.colour=LightGrey;"
           "Label_Schet1.colour=LightGrey;Label_schet_znach2=0;Label_schet_znach2.colour=Blue;"
           "Label_Schet2.colour=Black";
    // Above 32767, so the counter must be read as unsigned.
    QTest::newRow("counting input value") << "u16@49=40000" << false << "Label_schet_znach1=40000";
    // 0x11 sets bits 0 and 4, inputs 1 and 5. Input 2 shows 0 in grey although the record carries
    // 999, and 65535 on input 5 is a value here, not a marker.
    QTest::newRow("analog inputs")
        << "u8@55=0x11 u16@56=1234 u16@58=999 u16@64=65535" << false
        << "Label_analog1=1234;Label_analog1.colour=Blue;RzLabel24.colour=Black;"
           "Label_analog2=0;Label_analog2.colour=LightGrey;RzLabel26.colour=LightGrey;"
           "Label_analog5=65535;RzLabel45.colour=Black";
    // Bit 0 makes the first place a key, so the 215 behind it is not shown as a temperature. The
    // identifier is the first six bytes in reverse order: 28 AA BB CC DD EE becomes EEDDCCBBAA28,
    // and the last two bytes are left out.
    QTest::newRow("i-Button key only")
        << "u8@66=0x03 hex@67=28AABBCCDDEEFF11 u16@75=215" << false
        << "RzLabel58=i-Button;RzLabel58.colour=Black;Label_1Wire1_id=EEDDCCBBAA28;"
           "Label_1Wire1_id.colour=Blue;Label_1Wire1_id.x=97;Label_1Wire1=—;"
           "Label_1Wire1.colour=LightGrey;RzLabel59.colour=LightGrey;"
           "Label_1Wire2_id.colour=LightGrey;RzLabel9.colour=LightGrey";
    // 0x0A sets bits 1 and 3, sensors 1 and 3. A sensor takes ten bytes, eight of identifier and
    // two of signed tenths, so the third starts at 87 with its temperature at 95: -55 gives -5.5.
    QTest::newRow("temperature sensors 1 and 3")
        << "u8@66=0x0A hex@67=2801020304050607 u16@75=215 hex@87=28A0A1A2A3A4A5A6 u16@95=-55"
        << false
        << "RzLabel58=датчик 1;RzLabel58.colour=Black;Label_1Wire1_id=050403020128;"
           "Label_1Wire1=21.5;Label_1Wire1.colour=Blue;Label_1Wire1_id.x=97;"
           "RzLabel9.colour=LightGrey;Label_1Wire2_id.x=-1;Label_1Wire2=—;"
           "RzLabel62.colour=Black;Label_1Wire3_id=A4A3A2A1A028;Label_1Wire3=-5.5;"
           "RzLabel59.colour=Black";
    QTest::newRow("rs232 off") << "u8@97=0x00" << false
                               << "Label_rs232_data.enabled=0;Label_rs232_sensor.enabled=0;"
                                  "Label_i.visible=0";
    // Bits 0 and 1 together mean data output, and the value 77 stays hidden. Bit 0 alone, in the
    // next row, means a sensor whose value is shown.
    QTest::newRow("rs232 data output") << "u8@97=0x03 u16@98=77" << false
                                       << "Label_rs232_data.enabled=1;"
                                          "Label_rs232_sensor.enabled=0;Label_i.visible=0";
    QTest::newRow("rs232 sensor") << "u8@97=0x01 u16@98=1234" << false
                                  << "Label_rs232_data.enabled=0;Label_rs232_sensor.enabled=1;"
                                     "Label_i.visible=1;Label_i=1234";
    // 0x24 sets bits 2 and 5, which stand for sensors 1 and 4. Each sensor takes three bytes,
    // address and then value, so the fourth begins at 109. Addresses are shown in hex without
    // padding: 10 is Ah and 31 is 1Fh.
    QTest::newRow("rs485 sensors 1 and 4")
        << "u8@97=0x24 u8@100=0x0A u16@101=777 u8@109=31 u16@110=65535" << false
        << "RzLabel102.enabled=1;Label_rs485_adr1=Ah;Label_rs485_z1=777;"
           "Label_rs485_adr1.enabled=1;RzLabel101.enabled=0;Label_rs485_adr2=;"
           "Label_rs485_z2=;Label_rs485_z2.enabled=0;RzLabel8.enabled=1;RzLabel10=1Fh;"
           "RzLabel11=65535";
    QTest::newRow("mode with the emergency-call protocol") << "u8@113=1" << true << "Label2=ЭРА";
    QTest::newRow("mode with another protocol") << "u8@113=1" << false << "Label2=Активный";
    QTest::newRow("service mode") << "u8@113=5" << false << "Label2=Автосервис";
    QTest::newRow("energy saving") << "u8@113=11" << true << "Label2=Энергосберегающий №2";
    // A number with no name keeps the label's earlier text and does not clear it.
    QTest::newRow("unknown mode leaves the text") << "u8@113=12" << true << "Label2=--";
}

void TstTelemetry::telemetryLabels()
{
    QFETCH(QString, patches);
    QFETCH(bool, hundreds);
    QFETCH(QString, checks);
    // A new view for each row; the rows that expect "—" or "--" rely on its starting texts.
    TelemetryView view = InitialTelemetryView();
    const QByteArray body = patched(RecordBytes::telemetry(), patches).body();
    QVERIFY(DecodeTelemetry(view, 0x84, body, hundreds));
    QVERIFY(viewHolds(view, checks));
}

void TstTelemetry::moduleInfoLabels_data()
{
    QTest::addColumn<QString>("patches");
    QTest::addColumn<QString>("checks");

    // "0307" is split after two characters, the second part follows after a point, and the date
    // after "от".
    QTest::newRow("four-character version gets a point")
        << "text@7=0307 text@12=12 text@15=01.02.13"
        << "Label_VerGNSS=03.07.12 от 01.02.13";
    // With no date in the record, the "от" is left out as well.
    QTest::newRow("three characters stay as they are") << "text@7=123 text@12=12"
                                                       << "Label_VerGNSS=123.12";
    // An empty first part leaves the label as it was, so the rest is added to the dash of the
    // initial view.
    QTest::newRow("no first part: appended to the old text") << "text@12=12 text@15=01.02.13"
                                                             << "Label_VerGNSS=—.12 от 01.02.13";
    // Fields lie side by side: the modem text starts at 66 and the revision at 73, which leaves
    // seven bytes for the first. The next row fills that field completely.
    QTest::newRow("module and modem")
        << "text@36=CSM5 text@66=SIM800 text@73=R14.18 text@80=861234050012346 "
           "text@96=+79161234567"
        << "Label_TipGNSS=CSM5;Label8_GSM=SIM800;Label_RevGSM=R14.18;"
           "Label_IMEI=861234050012346;Label_SIM=+79161234567";
    // Each text ends at its field's end even without a zero byte.
    QTest::newRow("full fields do not run on")
        << "text@66=ABCDEFG text@73=1234567 text@80=8612340500123469 text@96=+7916123456789"
        << "Label8_GSM=ABCDEFG;Label_RevGSM=1234567;Label_IMEI=8612340500123469;"
           "Label_SIM=+7916123456789";
    // Given as hex because the text patches go through Latin-1, which has no Cyrillic; the bytes
    // are Windows-1251.
    QTest::newRow("Cyrillic text") << "hex@36=cde0e2e8e3e0f2eef0"
                                   << "Label_TipGNSS=Навигатор";
}

void TstTelemetry::moduleInfoLabels()
{
    QFETCH(QString, patches);
    QFETCH(QString, checks);
    TelemetryView view = InitialTelemetryView();
    // The code 0x83 selects the module layout; the same offsets mean other fields under 0x84.
    QVERIFY(DecodeTelemetry(view, 0x83, patched(RecordBytes::moduleInfo(), patches).body(), false));
    QVERIFY(viewHolds(view, checks));
}

void TstTelemetry::shortBodiesAreNotShown()
{
    TelemetryView view = InitialTelemetryView();
    QVERIFY(DecodeTelemetry(view, 0x84, RecordBytes::telemetry().body(), false));
    // Copied after a full record was shown, so the comparison further down covers real values and
    // not only the starting texts.
    const TelemetryView before = view;
    // One byte short, with changed values near both ends: if decoding began before the length was
    // checked, the new voltage would show.
    const QByteArray shortTelemetry =
        patched(RecordBytes::telemetry(), "u16@1=9000 u8@113=3").body().chopped(1);
    QVERIFY(!DecodeTelemetry(view, 0x84, shortTelemetry, false));
    const QByteArray shortModule =
        patched(RecordBytes::moduleInfo(), "text@36=X").body().chopped(1);
    QVERIFY(!DecodeTelemetry(view, 0x83, shortModule, false));
    // Long enough for either record, so it is the code that must be refused.
    QVERIFY(!DecodeTelemetry(view, 0x85, QByteArray(200, '\1'), false));
    QCOMPARE(view.labels, before.labels);
    QCOMPARE(view.caption, before.caption);
    // A longer body is read by its record's layout.
    QVERIFY(DecodeTelemetry(
        view, 0x84, patched(RecordBytes::telemetry(), "u16@1=9000").body() + "extra", false));
    QVERIFY(viewHolds(view, "Label84_01=9.0 В"));
}

void TstTelemetry::showResetsOnlyOneWire()
{
    TelemetryView view = InitialTelemetryView();
    // Fills in a key, a voltage and a mode first, so the test can tell what the reset touches from
    // what it leaves alone.
    DecodeTelemetry(view, 0x84,
                    patched(RecordBytes::telemetry(), "u8@66=0x03 u16@1=12000 u8@113=3").body(),
                    false);
    ResetOnShow(view);
    QVERIFY(viewHolds(view, "RzLabel58=датчик 1;RzLabel58.colour=LightGrey;RzLabel59.colour=Black;"
                            "Label_1Wire1_id.colour=LightGrey;Label_1Wire1_id=000000000000;"
                            "Label84_01=12.0 В;Label2=Слежение"));
}

void TstTelemetry::fieldsForTheCommandLine()
{
    // Sets a few fields as absent on purpose: the battery temperature and counter 1 by 0xFFFF, and
    // input 1 by its clear bit in the byte at 47.
    const TelemetryRecord r = recordOf("u32@11=1797411907 u16@1=13800 u16@7=0xFFFF "
                                       "u32@15=557558000 u8@38=1 u8@47=0x01 u8@48=0x01 "
                                       "u16@49=0xFFFF u8@113=3");
    const QString line = TelemetryTextLine(r, false);
    QVERIFY2(line.startsWith("time=2026-12-16T09:05:07Z supply=13.800 V"), qPrintable(line));
    QVERIFY(line.contains(" latitude=55.7558000 ° ") && line.contains(" fix=3D "));
    QVERIFY(line.contains(" ignition=on ") && line.contains(" mode=Слежение"));
    // The text line leaves out fields without a value altogether, unlike the JSON below.
    QVERIFY(!line.contains("battery_temperature") && !line.contains("input1=") &&
            !line.contains("counter1="));

    const QJsonObject json = QJsonDocument::fromJson(TelemetryJson(r, false)).object();
    QCOMPARE(json.value("supply_V").toDouble(), 13.8);
    QCOMPARE(json.value("latitude_deg").toDouble(), 55.7558);
    // A missing key would be undefined and not null, so this also proves that the key is there.
    QVERIFY(json.value("battery_temperature_C").isNull());
    QVERIFY(json.value("input1").isNull());
    QCOMPARE(json.value("ignition").toBool(), true);
    // The counter's zero is a real reading and must not turn into null.
    QCOMPARE(json.value("counter2").toInt(), 0);
    QCOMPARE(json.value("mode").toString(), QStringLiteral("Слежение"));
    // Every field has its key, with a value or with null, so a reader can count on the same set
    // each time.
    QCOMPARE(json.size(), qsizetype(TelemetryFields().size()));
}

void TstTelemetry::historyIsARing()
{
    // Room for three: after five records the first two are gone, and index 0 is the oldest one
    // left, received at 3000.
    TelemetryHistory history(3);
    for (int i = 1; i <= 5; ++i)
        history.append(i * 1000, recordOf(QStringLiteral("u16@1=%1").arg(i)));
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.at(0).receivedMs, 3000);
    QCOMPARE(history.at(0).record.supplyMv, 3);
    QCOMPARE(history.at(2).record.supplyMv, 5);
    history.clear();
    QVERIFY(history.isEmpty());
    // After a clear the count starts again from index 0, wherever the ring had got to before.
    history.append(9000, recordOf(""));
    QCOMPARE(history.at(0).receivedMs, 9000);
}

void TstTelemetry::seriesKeepSpikes()
{
    // Larger than the 1000 records added, so none is pushed out before the series is made.
    TelemetryHistory history(2000);
    // One record in a thousand differs: 12000 is 120 km/h against 50 for the others.
    for (int i = 0; i < 1000; ++i)
        history.append(i * 1000, recordOf(i == 617 ? "u32@30=12000" : "u32@30=5000"));
    // Thinning to 100 points must keep the peak. Taking each tenth record would pass from 610 to
    // 620 and miss it, and averaging would flatten it.
    const QList<QPointF> points = HistorySeries(history, HistoryQuantity::Speed, 100);
    QVERIFY(points.size() <= 100 && points.size() > 10);
    QVERIFY(std::any_of(points.begin(), points.end(),
                        [](QPointF p) { return p.x() == 617000 && p.y() == 120; }));
    // Times must strictly increase, so keeping a peak may neither swap points nor repeat one.
    for (int i = 1; i < points.size(); ++i)
        QVERIFY(points[i].x() > points[i - 1].x());
    // A limit above the number of records returns every record as it is.
    QCOMPARE(HistorySeries(history, HistoryQuantity::Speed, 5000).size(), 1000);
    // An analog input not in use has no points.
    QVERIFY(HistorySeries(history, HistoryQuantity::Analog2, 100).isEmpty());
}

void TstTelemetry::csvExport()
{
    TelemetryHistory history;
    history.append(1797411907123, recordOf("u32@11=1797411907 u16@1=13800 u8@113=1"));
    history.append(1797411908123, recordOf("u16@1=13900 u8@66=0x01"));
    // The last row ends in a line break too, so splitting gives one empty piece after it.
    const QStringList lines = QString::fromUtf8(HistoryCsv(history, true)).split("\r\n");
    QCOMPARE(lines.size(), 4); // heading, two rows, the empty rest
    QVERIFY(lines[3].isEmpty());
    const QStringList heading = lines[0].split(',');
    QCOMPARE(heading.mid(0, 3), QStringList({"received", "time", "supply_V"}));
    const QStringList first = lines[1].split(',');
    // Empty cells keep their commas, so a row stays in line with the heading. The plain split
    // works because no value in these rows contains a comma.
    QCOMPARE(first.size(), heading.size());
    QCOMPARE(first[0], QStringLiteral("2026-12-16T09:05:07.123Z"));
    QCOMPARE(first[2], QStringLiteral("13.800"));
    // The true passed to HistoryCsv selects this name for mode 1, as in the label rows.
    QCOMPARE(first[heading.indexOf("mode")], QStringLiteral("ЭРА"));
    // A raw 0 is a reading of 0.0; only an absent value, such as the unused input below, gives an
    // empty cell.
    QCOMPARE(first[heading.indexOf("battery_temperature_C")], QStringLiteral("0.0"));
    QCOMPARE(first[heading.indexOf("input1")], QString());
    // Bit 0 is set but no identifier was written, so the key is present with zeros and not left
    // empty.
    QCOMPARE(lines[2].split(',')[heading.indexOf("ibutton")], QStringLiteral("000000000000"));
    // A cell with a comma or quotes is wrapped in quotes, and the quotes inside are doubled.
    QCOMPARE(CsvCell(TelemetryValue::ofText("a,\"b\"")), QStringLiteral("\"a,\"\"b\"\"\""));
}

void TstTelemetry::gpxExport()
{
    // Only the first and the last record may become points: the second has fix 0, and the third
    // has a latitude of 100 degrees.
    TelemetryHistory history;
    history.append(1, recordOf("u32@11=1797411907 u32@15=557558000 u32@19=376173000 "
                               "u32@23=15000 u8@38=1 u8@27=7 u8@28=5"));
    history.append(2, recordOf("u32@15=557559000 u32@19=376174000 u8@38=0"));  // old fix
    history.append(3, recordOf("u32@15=1000000000 u32@19=376174000 u8@38=1")); // off the globe
    history.append(4, recordOf("u32@11=1797411909 u32@15=-337559000 u32@19=-706174000 u8@38=2"));
    const QByteArray gpx = HistoryGpx(history);

    QXmlStreamReader xml(gpx);
    QList<QStringList> points;
    // Reading also ends on malformed XML, which is why the error is checked after the loop.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"gpx") {
            QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.topografix.com/GPX/1/1"));
            QCOMPARE(xml.attributes().value("version"), QStringLiteral("1.1"));
        }
        if (xml.isStartElement() && xml.name() == u"trkpt")
            points << QStringList{xml.attributes().value("lat").toString(),
                                  xml.attributes().value("lon").toString()};
        // Adds to the latest point, so these elements must come inside a track point; one before
        // the first point would find the list empty. The texts are collected in document order:
        // time, fix, satellites.
        if (xml.isStartElement() &&
            (xml.name() == u"time" || xml.name() == u"fix" || xml.name() == u"sat"))
            points.last() << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(points.size(), 2);
    // Fix 1 is written as "3d", and the satellite count is the sum of the two fields, 7 and 5.
    QCOMPARE(points[0],
             QStringList({"55.7558000", "37.6173000", "2026-12-16T09:05:07Z", "3d", "12"}));
    // South and west are negative here, not letters as on the labels. Fix 2 becomes "dgps", and a
    // count of 0 is still written.
    QCOMPARE(points[1],
             QStringList({"-33.7559000", "-70.6174000", "2026-12-16T09:05:09Z", "dgps", "0"}));
}

// The views are plain data with label names as keys, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstTelemetry)
#include "tst_telemetry.moc"
