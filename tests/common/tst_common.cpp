/*
 * Checks shared helpers against fixed expected values: the device's count of seconds, text in
 * CP1251, the placing of one window over another, and translated messages. A function ending in
 * _data fills the rows, and its namesake without the ending fetches one row at a time and
 * compares. Qt Test runs the functions in the order the class declares them. That matters for
 * qtTranslations(), which expects an untranslated button before it installs Russian for the
 * application, so nothing that runs earlier may install that language.
 */
#include "common/cp1251.h"
#include "common/devicetime.h"
#include "common/uilanguage.h"
#include "common/windowplacement.h"
#include "common/writereasons.h"
#include "support/markingtranslator.h"

#include <QDateTime>
#include <QTest>

using namespace tk;

class TstCommon : public QObject
{
    Q_OBJECT
private slots:
    void deviceTime_data();
    void deviceTime();
    void currentUtcTimeMatchesClock();
    void cp1251RoundTrip_data();
    void cp1251RoundTrip();
    void cp1251Unmappable();
    void cp1251Field();
    void qtTranslations();
    void storedReasonsShown_data();
    void storedReasonsShown();
    void placeOver_data();
    void placeOver();
};

void TstCommon::deviceTime_data()
{
    QTest::addColumn<QList<int>>("parts");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("epoch") << QList<int>{1970, 1, 1, 0, 0, 0} << 0u;
    // Three years of 365 days and the leap day of 1972 make 1096 days, and 1096 × 86400 =
    // 94694400.
    QTest::newRow("first leap day counted in 1973") << QList<int>{1973, 1, 1, 0, 0, 0} << 94694400u;
    // Within the leap year itself the extra day counts from March on: 730 + 31 + 29 = 790 days, or
    // 68256000 seconds.
    QTest::newRow("after Feb 29 of a leap year") << QList<int>{1972, 3, 1, 0, 0, 0} << 68256000u;
    QTest::newRow("millennium") << QList<int>{2000, 1, 1, 0, 0, 0} << 946684800u;
    QTest::newRow("leap day with time") << QList<int>{2024, 2, 29, 12, 34, 56} << 1709210096u;
    QTest::newRow("last second of a year") << QList<int>{2023, 12, 31, 23, 59, 59} << 1704067199u;
    // Every fourth year is a leap year, 2100 included, and the count wraps at 2^32.
    QTest::newRow("2100 taken as leap") << QList<int>{2100, 3, 1, 0, 0, 0} << 4107628800u;
    // By the calendar this moment is exactly 2^32 seconds after the epoch and would wrap to 0. The
    // day added for 2100 leaves 86400.
    QTest::newRow("wraps modulo 2^32") << QList<int>{2106, 2, 7, 6, 28, 16} << 86400u;
}

void TstCommon::deviceTime()
{
    QFETCH(QList<int>, parts);
    QFETCH(quint32, expected);
    const TimeParts t{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    QCOMPARE(DeviceTime(t), expected);
}

void TstCommon::currentUtcTimeMatchesClock()
{
    // The clock may tick between two calls, so the result is held between two readings instead of
    // being compared with one. Device time equals Unix time until the end of February 2100, which
    // is what allows the comparison.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const TimeParts now = CurrentUtcTimeParts();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    QVERIFY(now.hour < 24 && now.minute < 60 && now.second < 60);
    QVERIFY(DeviceTime(now) >= quint32(before) && DeviceTime(now) <= quint32(after));
}

void TstCommon::cp1251RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("latin") << QStringLiteral("GFC$ 4816") << QByteArray("GFC$ 4816");
    QTest::newRow("cyrillic") << QStringLiteral("Привет") << QByteArray::fromHex("cff0e8e2e5f2");
    // The letters А to я fill 0xC0 to 0xFF in one run, but these three lie outside it, so a fixed
    // offset from Unicode cannot produce them.
    QTest::newRow("yo and sign") << QStringLiteral("Ёё№") << QByteArray::fromHex("a8b8b9");
    QTest::newRow("upper half symbols") << QStringLiteral("€«»") << QByteArray::fromHex("88abbb");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TstCommon::cp1251RoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp1251(text), bytes);
    QCOMPARE(FromCp1251(bytes), text);
}

void TstCommon::cp1251Unmappable()
{
    // The emoji takes two UTF-16 units in a QString but must give one question mark: five
    // characters in, five bytes out, with б as 0xE1.
    QCOMPARE(ToCp1251(QStringLiteral("a✓б😀c")), QByteArray("a?\xe1?c"));
}

void TstCommon::cp1251Field()
{
    // The length 12 keeps the NUL and the text behind it in the array; without it the constructor
    // would stop at the NUL itself. The next field has no NUL and is read to its end.
    QCOMPARE(FromCp1251Field(QByteArray("4816\0garbage", 12)), QStringLiteral("4816"));
    QCOMPARE(FromCp1251Field(QByteArray::fromHex("cff0")), QStringLiteral("Пр"));
}

void TstCommon::placeOver_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QPoint>("placed");
    const QRect main(100, 50, 800, 600); // centre (499.5, 349.5)
    // A frame 300 by 200 has its centre 149.5 and 99.5 from its corner, so 499.5 − 149.5 = 350 and
    // 349.5 − 99.5 = 250.
    QTest::newRow("centred") << QRect(0, 0, 300, 200) << main << QPoint(350, 250);
    // Centred, the frame would start at (1200, 575). The room allows at most 1366 − 300 = 1066 and
    // 768 − 200 = 568.
    QTest::newRow("kept off the right and bottom edges")
        << QRect(0, 0, 300, 200) << QRect(1250, 600, 200, 150) << QPoint(1066, 568);
    // Centring gives (-150, -100), which is brought up to 0. The frame's own position, (500, 500),
    // plays no part; its size does.
    QTest::newRow("kept off the left and top edges")
        << QRect(500, 500, 300, 200) << QRect(-50, -40, 100, 80) << QPoint(0, 0);
    // Here the right-hand limit is itself negative, 1366 − 1500 = -134, so the left and top edges
    // must win over the right and bottom ones.
    QTest::newRow("larger than the room") << QRect(0, 0, 1500, 900) << main << QPoint(0, 0);
}

// Over the other window's middle, within the room (1366×768 less a panel).
void TstCommon::placeOver()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, over);
    QFETCH(QPoint, placed);
    QCOMPARE(PlaceOver(frame, over, QRect(0, 0, 1366, 768)), placed);
}

// Qt's own buttons speak the language asked for once its translation is in.
void TstCommon::qtTranslations()
{
    // Without a translation the source text comes back. Checked first, it shows that the
    // installation below is what changes the button.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QVERIFY(!InstallQtTranslations(QLocale(QLocale::Tongan)));
    QVERIFY2(InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)),
             "qtbase_ru.qm is missing: Debian's qt6-translations-l10n");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

void TstCommon::storedReasonsShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    const QString mark = MarkingTranslator::Mark;
    const QString differs = QString::fromUtf8(WriteReason::Differs);
    QTest::newRow("plain") << QString::fromUtf8(WriteReason::NotTaken)
                           << mark + QString::fromUtf8(WriteReason::NotTaken);
    // The stored text already has its value filled in, so ShownWriteReason() must recognise the
    // pattern around the value, translate the pattern and put the same value back.
    QTest::newRow("with a value") << differs.arg("OdometrEdit, ApnEdit")
                                  << (mark + differs).arg("OdometrEdit, ApnEdit");
    QTest::newRow("value in the middle")
        << QString::fromUtf8(WriteReason::NoReturn).arg(40)
        << (mark + QString::fromUtf8(WriteReason::NoReturn)).arg(40);
    // Kept as they are: another reason, a known one cut short, a pattern's
    // special characters taken literally.
    QTest::newRow("unknown") << "link lost"
                             << "link lost";
    QTest::newRow("prefix only") << differs.left(20) << differs.left(20);
    QTest::newRow("dot is literal") << QString::fromUtf8(WriteReason::NoReadBack).replace('.', 'x')
                                    << QString::fromUtf8(WriteReason::NoReadBack).replace('.', 'x');
}

// What a record keeps stays as written; the window shows it translated.
void TstCommon::storedReasonsShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Passed to nothing, yet needed: the marks in the expected text come from this translator, so
    // it has to live until ShownWriteReason() returns.
    const MarkingTranslator english({QStringLiteral("tk::VerifiedWrite")});
    QCOMPARE(ShownWriteReason(stored), shown);
}

QTEST_GUILESS_MAIN(TstCommon)
#include "tst_common.moc"
