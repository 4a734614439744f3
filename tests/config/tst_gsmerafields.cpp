// The GPRS, server, operator-list, voice and SMS fields, the operating modes
// and the emergency-call fields, and the service's switch.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "support/encodedblock.h"

#include <QTest>

using namespace tk;

namespace {

// Each patch is "offset:hex", with blanks between patches. Patches go in after the default at 198,
// so "198:00" overrides it, and the seal is set once the last byte is in place.
QByteArray blockWith(const QString &patches)
{
    QByteArray block(ConfigBlock::Size, '\0');
    block[198] = 1; // protocol item 1, as the form's default
    for (const QString &p : patches.split(' ', Qt::SkipEmptyParts)) {
        const QByteArray bytes = QByteArray::fromHex(p.section(':', 1).toLatin1());
        block.replace(p.section(':', 0, 0).toInt(), bytes.size(), bytes);
    }
    ConfigBlock::seal(block);
    return block;
}

// "Name=value" steps as a user takes them; "click:Name" clicks.
QString steps(ConfigModel &m, const QString &list)
{
    for (const QString &step : list.split(';', Qt::SkipEmptyParts)) {
        // Both calls return an empty text when the step is taken and the reason when it is
        // refused.
        const QString why = step.startsWith("click:")
                                ? m.click(step.mid(6))
                                : SetControlValue(m, step.section('=', 0, 0), step.section('=', 1));
        // Stops at the first refusal and names the step, so a failing comparison in the test shows
        // which step it was.
        if (!why.isEmpty())
            return step + ": " + why;
    }
    return {};
}

} // namespace

// The table-driven tests pair steps or bytes with an expected result, and each row starts from a
// new ConfigModel. The service's switch matters to them because some controls are enabled only
// while it is on and others only while it is off. So encoding() switches it on before a row's
// steps, and rows that need it off click ERAButton once more.
class TstGsmEraFields : public QObject
{
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void decoding_data();
    void decoding();
    void typing_data();
    void typing();
    void serviceStates_data();
    void serviceStates();
    void resetValues();
};

// Steps at the form (the service switched on first), then the bytes at an offset.
void TstGsmEraFields::encoding_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // The three access-point editors are stored as one text joined by commas, and the commas stay
    // when login and password are empty.
    QTest::newRow("access point alone") << "" << 97 << QByteArray("internet,,\0", 11);
    QTest::newRow("access point triple") << "LoginAPNEdit=a;ParrolAPNEdit=pass_word11" << 97
                                         << QByteArray("internet,a,pass_word11\0", 23);
    // 21 characters of address and port, then zeros to the end of a 32-byte field, up to the flag
    // at 193.
    QTest::newRow("untouched server address")
        << "" << 161 << QByteArray("000.000.000.000:00000") + QByteArray(11, '\0');
    QTest::newRow("server address by groups")
        << "IPTelematServerMaskEdit=10.0.0.1;PortTelematServerMaskEdit=5000" << 161
        << QByteArray("010.000.000.001:05000\0", 22);
    // The box is ticked to forbid roaming while the byte says whether it is allowed, so the two
    // are opposite: ticked stores 0, unticked 1.
    QTest::newRow("roaming forbidden stores 0") << "" << 197 << QByteArray(1, '\0');
    QTest::newRow("roaming allowed stores 1")
        << "EnableGPRSRoumingCheckBox=0" << 197 << QByteArray::fromHex("01");
    QTest::newRow("state message ticked stores 1") << "" << 196 << QByteArray::fromHex("01");
    QTest::newRow("white list on") << "" << 271 << QByteArray::fromHex("01");
    // Entries take 7 bytes: two codes of three characters and a zero. Entry 20 starts 19 * 7 = 133
    // bytes in, and the code 1 is padded on the left with blanks.
    QTest::newRow("only network 20")
        << "MCCEdit20=250;MNCEdit20=1" << 272 << QByteArray(133, '\0') + QByteArray("250  1\0", 7);
    QTest::newRow("voice levels") << "RegMicrophTrackBar=3;RegDinamikTrackBar=7" << 413
                                  << QByteArray::fromHex("0307");
    // The plus and 15 digits fill all 16 bytes, leaving no place for a closing zero.
    QTest::newRow("16-digit SMS server number") << "TelephoneNumberForSendSMSEdit=+123456789012345"
                                                << 513 << QByteArray("+123456789012345");
    QTest::newRow("language") << "" << 550 << QByteArray::fromHex("5f000000");
    // The 01 at 776 is the switch that encoding() clicked on; the 00 01 after it is the sensor
    // pair, with the external one chosen, and d007 is 2000, low byte first.
    QTest::newRow("mode bits, voltages, transport, switch, sensor, press time")
        << "" << 769 << QByteArray::fromHex("02026e1e500102010001d007");
    QTest::newRow("press time") << "" << 779 << QByteArray::fromHex("d007");
    // The threshold is in tenths: 80 is 800, which is 0x0320 stored low byte first.
    QTest::newRow("threshold 80") << "" << 781 << QByteArray::fromHex("2003");
    // This click is the second one, after the click in encoding(), so the service is off when the
    // times are set.
    QTest::newRow("switch-on times")
        << "click:ERAButton;MaxTimeEnableGSMEdit=12;MaxTimeEnableGNSSEdit=7" << 765
        << QByteArray::fromHex("07");
    QTest::newRow("switch-on times, GSM")
        << "click:ERAButton;MaxTimeEnableGSMEdit=12;MaxTimeEnableGNSSEdit=7" << 768
        << QByteArray::fromHex("0c");
    QTest::newRow("black list entry 20")
        << "MCCBLEdit20=250;MNCBLEdit20=99" << 976 << QByteArray("250 99\0", 7);
    // Choosing one source clears the other: 777 becomes 1 and 778 becomes 0.
    QTest::newRow("built-in accelerometer")
        << "UseInAccelerometerRadioButton=1" << 777 << QByteArray::fromHex("0100");
    // One byte holds the voltage in tenths, so 25,5 (255) is the most it can store and 30 is cut
    // down to it.
    QTest::newRow("board voltage at most 25,5")
        << "click:ERAButton;BoardVoltageEconomModeEdit=30" << 771 << QByteArray::fromHex("ff");
}

void TstGsmEraFields::encoding()
{
    QFETCH(QString, steps);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    ConfigModel m;
    QCOMPARE(m.click("ERAButton"), QString());
    // The :: reaches the helper function, which the fetched variable of the same name hides.
    QCOMPARE(::steps(m, steps), QString());
    QCOMPARE(encoded(m).mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

void TstGsmEraFields::decoding_data()
{
    QTest::addColumn<QString>("patches");  // "offset:hex" over a block with protocol item 1
    QTest::addColumn<QString>("expected"); // "Name=text", "Name=1/0" for ticks, "Name=#3" an index

    QTest::newRow("access point alone")
        << QString("97:" + QByteArray("internet,,").toHex())
        << "TochkaDostupaAPNEdit=internet;LoginAPNEdit=;ParrolAPNEdit=";
    QTest::newRow("eleven-character password")
        << QString("97:" + QByteArray("apn,a,12345678901").toHex())
        << "TochkaDostupaAPNEdit=apn;LoginAPNEdit=a;ParrolAPNEdit=12345678901";
    // Missing commas leave the later parts empty: the text is split from the left.
    QTest::newRow("no comma: all of it is the access point")
        << QString("97:" + QByteArray("apn.net").toHex())
        << "TochkaDostupaAPNEdit=apn.net;LoginAPNEdit=;ParrolAPNEdit=";
    QTest::newRow("one comma: access point and login")
        << QString("97:" + QByteArray("apn,user").toHex())
        << "TochkaDostupaAPNEdit=apn;LoginAPNEdit=user;ParrolAPNEdit=";
    QTest::newRow("server address")
        << QString("161:" + QByteArray("192.168.001.010:05000").toHex())
        << "IPTelematServerMaskEdit=192.168.001.010;PortTelematServerMaskEdit=05000";
    // A 02 counts as not set. For roaming the box is the inverse of the flag, so there the same 02
    // leaves the box ticked.
    QTest::newRow("flags that decode only 1")
        << "193:02 412:02 512:02 197:02"
        << "PingServerCheckBox=0;ModeAuditionCheckBox=0;SMSGroupBox=0;EnableGPRSRoumingCheckBox=1";
    QTest::newRow("flags set") << "193:01 412:01 512:01 197:01 196:01"
                               << "PingServerCheckBox=1;ModeAuditionCheckBox=1;SMSGroupBox=1;"
                                  "EnableGPRSRoumingCheckBox=0;SendCurrentStateCheckBox=1";
    // The button's caption tells the list's state. The six characters are split three and three,
    // and the blanks in the second code stay in the editor.
    QTest::newRow("white list off, entry with blanks")
        << QString("271:00 272:" + QByteArray("250  1").toHex())
        << "WhiteListButton=Отключена;MCCEdit1=250;MNCEdit1=  1";
    QTest::newRow("16-character number without terminator")
        << QString("513:" + QByteArray("+123456789012345").toHex())
        << "TelephoneNumberForSendSMSEdit=+123456789012345";
    // decoding() also checks that this row's value is written back although item 0 is shown.
    QTest::newRow("a language value the list lacks still selects its item")
        << "550:57000000"
        << "LanguageVoiceCommunicationComboBox=#0";
    QTest::newRow("threshold with a comma") << "781:2503"
                                            << "PorogDAOnIGN_XEdit=80,5";
    // With both bytes set the external sensor wins, since only one button can be chosen.
    QTest::newRow("both radio buttons set") << "777:01 778:01"
                                            << "UseInAccelerometerRadioButton=0;"
                                               "ExternalSensorRadioButton=1";
    QTest::newRow("neither radio button") << "777:00 778:00"
                                          << "UseInAccelerometerRadioButton=0;"
                                             "ExternalSensorRadioButton=0";
    // 0xfd has each bit set but bit 1, and of these four ticks only GNSSSleepModeCheckBox is off.
    QTest::newRow("mode bits") << "769:fd 770:02"
                               << "GNSSActiveModeCheckBox=1;GNSSSleepModeCheckBox=0;"
                                  "GNSSEconomicModeCheckBox=1;GSMSleepModeCheckBox=1";
    // The stored 5 counts hundreds under protocol item 0 and tens under item 1, so the same bytes
    // show as 500 here and 50 in the next row.
    QTest::newRow("protocol item 0: the distance in hundreds")
        << "198:00 23:0500"
        << "ProtokolComboBox=#0;SendMessageDistanceTravelEdit=500";
    QTest::newRow("protocol item 1: the distance in tens")
        << "198:01 23:0500"
        << "ProtokolComboBox=#1;SendMessageDistanceTravelEdit=50";
    QTest::newRow("service switch on") << "776:01"
                                       << "ERAButton=Запретить услугу ЭРА";
}

void TstGsmEraFields::decoding()
{
    QFETCH(QString, patches);
    QFETCH(QString, expected);
    ConfigModel m;
    const QByteArray block = blockWith(patches);
    DecodeConfigBlock(m, block);
    for (const QString &item : expected.split(';')) {
        const QString name = item.section('=', 0, 0);
        const QString value = item.section('=', 1);
        // What the value is compared with depends on the control's kind: a button's caption, an
        // edit's text, otherwise the tick. The '#' form comes first and takes the index whatever
        // the kind.
        const ControlState &s = m.state(name);
        if (value.startsWith('#'))
            QCOMPARE(s.index, value.mid(1).toInt());
        else if (s.kind == ControlKind::Button)
            QCOMPARE(s.caption, value);
        else if (s.kind == ControlKind::Edit || s.kind == ControlKind::MaskEdit)
            QCOMPARE(s.text, value);
        else
            QVERIFY2(s.checked == (value == "1"), qPrintable(name));
    }
    // What was read is written back: the service is on as the block has it,
    // and a language value the list lacks is kept.
    QCOMPARE(m.EraControlsDisabled(), block.at(776) != 1);
    // The list has no item for 0x57, so encoding from the shown item would lose it; the value read
    // has to be kept.
    if (patches.startsWith("550"))
        QCOMPARE(encoded(m).mid(550, 4).toHex(), QByteArray("57000000"));
}

// Keys typed at the caret: the text and where the caret goes.
void TstGsmEraFields::typing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result"); // empty: refused
    QTest::addColumn<int>("caretAfter");

    // Dots stand at 3, 7 and 11 in the 15 characters. Digits enter a group at its right end, so
    // the caret waits at the dot while the earlier digits move left.
    const QString ip = "IPTelematServerMaskEdit";
    // A group of the address fills from its right end.
    QTest::newRow("first digit") << ip << "   .   .   .   " << 0 << "1"
                                 << "  1.   .   .   " << 3;
    QTest::newRow("second digit") << ip << "  1.   .   .   " << 3 << "9"
                                  << " 19.   .   .   " << 3;
    QTest::newRow("a full group passes on") << ip << "192.   .   .   " << 3 << "1"
                                            << "192.  1.   .   " << 7;
    QTest::newRow("the dot moves on") << ip << " 10.   .   .   " << 3 << "."
                                      << " 10.   .   .   " << 4;
    // 300 is over 255 and becomes 255; the group is then full and the caret goes past the dot to
    // 4. The last group has no dot after it, so in the next row the caret stays at 15.
    QTest::newRow("first IP group typed as 300") << ip << " 30.   .   .   " << 3 << "0"
                                                 << "255.   .   .   " << 4;
    QTest::newRow("fourth IP group above 255") << ip << "  1.  2.  3. 99" << 15 << "9"
                                               << "  1.  2.  3.255" << 15;
    QTest::newRow("backspace takes the group's last digit") << ip << "192.168.   .   " << 7 << "\b"
                                                            << "192. 16.   .   " << 7;
    QTest::newRow("IP letter refused") << ip << "   .   .   .   " << 0 << "a"
                                       << "" << 0;
    // 70000 does not fit a port and is lowered to the greatest one.
    QTest::newRow("port above 65535") << "PortTelematServerMaskEdit"
                                      << " 7000" << 5 << "0"
                                      << "65535" << 5;
    QTest::newRow("phone gets its plus") << "EnablePhoneNumberEdit1"
                                         << "" << 0 << "8"
                                         << "+8" << 2;
    QTest::newRow("a second plus refused") << "EnablePhoneNumberEdit1"
                                           << "+7" << 2 << "+"
                                           << "" << 0;
    QTest::newRow("access point key") << "TochkaDostupaAPNEdit"
                                      << "inter" << 5 << "."
                                      << "inter." << 6;
    // The comma separates the parts of the stored text; one inside an access point would shift the
    // login and password on reading.
    QTest::newRow("access point refuses a comma") << "TochkaDostupaAPNEdit"
                                                  << "inter" << 5 << ","
                                                  << "" << 0;
    QTest::newRow("login refuses a point") << "LoginAPNEdit"
                                           << "user" << 4 << "."
                                           << "" << 0;
    QTest::newRow("login takes an underscore") << "LoginAPNEdit"
                                               << "user" << 4 << "_"
                                               << "user_" << 5;
}

void TstGsmEraFields::typing()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, key);
    QFETCH(QString, result);
    QFETCH(int, caretAfter);
    ConfigModel m;
    m.setText(control, text);
    const auto typed = m.typeKey(control, m.state(control).text, caret, key.at(0));
    if (result.isEmpty()) {
        QVERIFY(!typed);
        return;
    }
    QVERIFY(typed);
    // typeKey works out the text and edit enters it in the model, where a rule may move the caret.
    // A negative caret in the state means that edit asked for none, and typeKey's is used.
    m.edit(control, typed->text);
    QCOMPARE(m.state(control).text, result);
    const int moved = m.state(control).caret;
    QCOMPARE(moved >= 0 ? moved : typed->caret, caretAfter);
}

// Steps on a fresh form, then the service state as the user sees it.
void TstGsmEraFields::serviceStates_data()
{
    QTest::addColumn<QString>(
        "steps"); // "click", "protocol:N", "decode:776=V", "reset", "leave:TEXT"
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<bool>("hundreds");
    QTest::addColumn<QString>("distance");

    const QString off = "Разрешить услугу ЭРА";
    const QString on = "Запретить услугу ЭРА";
    QTest::newRow("start") << "" << false << off << true << false << "100";
    QTest::newRow("click") << "click" << true << on << true << false << "100";
    QTest::newRow("click twice") << "click;click" << false << off << true << false << "100";
    QTest::newRow("protocol 0 switches the service on, metres kept")
        << "protocol:0" << true << on << true << true << "100";
    // Going back to item 1 also switches the service off and leaves the button disabled, unlike a
    // form that starts at item 1.
    QTest::newRow("and back to 1")
        << "protocol:0;protocol:1" << false << off << false << false << "100";
    // 250 is 2 whole hundreds, so the editor shows 200; the 50 is lost.
    QTest::newRow("hundreds round the metres on their way in")
        << "distance:250;protocol:0" << true << on << true << true << "200";
    QTest::newRow("service already on: protocol 0 changes only the unit")
        << "click;protocol:0" << true << on << true << true << "100";
    QTest::newRow("service already off: protocol 1 changes nothing")
        << "protocol:1" << false << off << true << false << "100";
    QTest::newRow("decoded switch: as a click")
        << "decode:1" << true << on << true << false << "100";
    QTest::newRow("decoded switch, then a click follows the caption")
        << "decode:1;click" << false << off << true << false << "100";
    QTest::newRow("reset after protocol 0")
        << "protocol:0;reset" << false << off << true << false << "100";
}

void TstGsmEraFields::serviceStates()
{
    QFETCH(QString, steps);
    QFETCH(bool, on);
    QFETCH(QString, caption);
    QFETCH(bool, buttonEnabled);
    QFETCH(bool, hundreds);
    QFETCH(QString, distance);
    ConfigModel m;
    // The decode step builds its patch from the digit: "decode:1" gives "776:01", and the 10 at
    // offset 23 counts tens, which is the 100 the rows expect.
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        if (step == "click")
            QCOMPARE(m.click("ERAButton"), QString());
        else if (step.startsWith("protocol:"))
            QCOMPARE(m.choose("ProtokolComboBox", step.mid(9).toInt()), QString());
        else if (step.startsWith("distance:"))
            QCOMPARE(SetControlValue(m, "SendMessageDistanceTravelEdit", step.mid(9)), QString());
        else if (step.startsWith("decode:"))
            DecodeConfigBlock(m, blockWith("776:0" + step.mid(7) + " 23:0a00"));
        else if (step == "reset")
            ResetConfigDefaults(m);
    }
    QCOMPARE(!m.EraControlsDisabled(), on);
    QCOMPARE(m.state("ERAButton").caption, caption);
    QCOMPARE(m.state("ERAButton").enabled, buttonEnabled);
    QCOMPARE(m.DistanceInHundreds(), hundreds);
    QCOMPARE(m.state("SendMessageDistanceTravelEdit").text, distance);
    // The controls the service governs follow it.
    QCOMPARE(m.state("TimeWaitFromServerEdit").enabled, on);
    QCOMPARE(m.state("MCCBLEdit1").enabled, on);
    // These controls are opposite to the two above: they are enabled while the service is off.
    QCOMPARE(m.state("CodeCheckBalanceEdit").enabled, !on);
    QCOMPARE(m.state("TimeGoSleepModeEdit").enabled, !on);
    QVERIFY(m.state("ERAButton").visible);
}

void TstGsmEraFields::resetValues()
{
    ConfigModel m;
    m.click("ERAButton");
    QCOMPARE(steps(m, "PingServerCheckBox=1;IntervalPingSpinEdit=300;TochkaDostupaAPNEdit=x;"
                      "UseInAccelerometerRadioButton=1;SMSGroupBox=0;MCCEdit3=250;"
                      "RegMicrophTrackBar=4;TimeRegistrationAfteEndCallEdit=5"),
             QString());
    ResetConfigDefaults(m, {.smsPassword = "2468"});
    QCOMPARE(m.state("NumberAttemptsResendPacketsEdit").text, QStringLiteral("5")); // "6" → 5
    QCOMPARE(m.state("ParolSMSMaskEdit").text, QStringLiteral("2468"));
    QCOMPARE(m.state("TochkaDostupaAPNEdit").text, QStringLiteral("internet"));
    QCOMPARE(m.state("TimeRegistrationAfteEndCallEdit").text, QStringLiteral("0"));
    QVERIFY(m.state("PingServerCheckBox").checked); // left as set
    QCOMPARE(m.state("IntervalPingSpinEdit").value, 300);
    // The sensor choice is a pair, so restoring the external one must also clear the built-in one
    // picked above.
    QVERIFY(m.state("ExternalSensorRadioButton").checked);
    QVERIFY(!m.state("UseInAccelerometerRadioButton").checked);
    QVERIFY(m.state("SMSGroupBox").checked);
    QCOMPARE(m.state("MCCEdit3").text, QString());
    QCOMPARE(m.state("RegMicrophTrackBar").value, 10);
    // The display has to follow the track bar; a reset that set the bar alone would leave an old
    // number showing.
    QCOMPARE(m.state("MicrLEDDisplay").caption, QStringLiteral("10"));
    QCOMPARE(m.state("ProtokolComboBox").index, 1);
    QCOMPARE(m.state("ERAButton").caption, QStringLiteral("Разрешить услугу ЭРА"));
    QVERIFY(m.EraControlsDisabled());
}

QTEST_GUILESS_MAIN(TstGsmEraFields)
#include "tst_gsmerafields.moc"
