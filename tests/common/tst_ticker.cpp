#include "common/pace.h"
#include "common/ticker.h"

#include <QTest>

#include <memory>

using namespace tk;
using namespace std::chrono_literals;

class TstTicker : public QObject
{
    Q_OBJECT
private slots:
    void pace_data();
    void pace();
    void engineStartedByAnotherWaitsItsPeriod();
    void enginesTakeTurns();
    void nestedLoopInADuty();
    void wakesOnlyForWork();
    void eitherMayGoFirst();
};

// Steps are "start", "stop" or a time in ms to advance by; after each the
// duty's runs so far.
void TstTicker::pace_data()
{
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<int>("stopOnRun");    // the duty stops the pace on this run (0: never)
    QTest::addColumn<bool>("rearmInDuty"); // the duty starts the pace again
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<bool>("activeAfter");

    // Period 200 ms throughout.
    QTest::newRow("not started: never runs")
        << false << 0 << false << QStringList{"1000"} << QList<int>{0} << false;
    QTest::newRow("several periods in one advance")
        << false << 0 << false << QStringList{"start", "1000"} << QList<int>{0, 5} << true;
    QTest::newRow("a part of a period carries over")
        << false << 0 << false << QStringList{"start", "150", "150", "150"}
        << QList<int>{0, 0, 1, 2} << true;
    QTest::newRow("start begins the period anew")
        << false << 0 << false << QStringList{"start", "150", "start", "150", "50"}
        << QList<int>{0, 0, 0, 0, 1} << true;
    QTest::newRow("stopped, the time counts for nothing")
        << false << 0 << false << QStringList{"start", "150", "stop", "500", "start", "150", "50"}
        << QList<int>{0, 0, 0, 0, 0, 0, 1} << true;
    QTest::newRow("stopped by its duty amid one advance")
        << false << 2 << false << QStringList{"start", "1000"} << QList<int>{0, 2} << false;
    QTest::newRow("single shot runs once")
        << true << 0 << false << QStringList{"start", "1000", "1000"} << QList<int>{0, 1, 1}
        << false;
    QTest::newRow("single shot started again before it ran")
        << true << 0 << false << QStringList{"start", "199", "start", "199", "1"}
        << QList<int>{0, 0, 0, 0, 1} << false;
    // Each wait after the last: the time after the duty started it counts.
    QTest::newRow("single shot started again by its duty")
        << true << 0 << true << QStringList{"start", "1000"} << QList<int>{0, 5} << true;
}

void TstTicker::pace()
{
    QFETCH(bool, singleShot);
    QFETCH(int, stopOnRun);
    QFETCH(bool, rearmInDuty);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, runs);
    QFETCH(bool, activeAfter);

    int count = 0;
    std::unique_ptr<Pace> pace;
    pace = std::make_unique<Pace>(200ms, [&] {
        ++count;
        if (count == stopOnRun)
            pace->stop();
        if (rearmInDuty)
            pace->start();
    });
    pace->setSingleShot(singleShot);
    QList<int> seen;
    for (const QString &step : steps) {
        if (step == "start")
            pace->start();
        else if (step == "stop")
            pace->stop();
        else
            pace->advance(std::chrono::milliseconds(step.toInt()));
        seen << count;
    }
    QCOMPARE(seen, runs);
    QCOMPARE(pace->isActive(), activeAfter);
}

// A duty that starts another engine's timer starts it now: the other does
// not get the rest of the step it was started in, wherever it is attached.
void TstTicker::engineStartedByAnotherWaitsItsPeriod()
{
    Ticker ticker;
    ticker.setAutoTick(false);
    int answered = 0;
    Pace answer(200ms, [&] { ++answered; });
    answer.setSingleShot(true);
    Pace main(200ms, [&] {
        if (!answer.isActive())
            answer.start();
    });
    ticker.attach(main);
    ticker.attach(answer);
    main.start();
    ticker.advance(200ms); // main runs and starts the answer's wait
    QVERIFY(answer.isActive());
    ticker.advance(150ms);
    QCOMPARE(answered, 0);
    ticker.advance(50ms);
    QCOMPARE(answered, 1);
}

// Moved on by a long stretch, the engines still take turns every step, in
// the order attached when they fall due together.
void TstTicker::enginesTakeTurns()
{
    Ticker ticker;
    ticker.setAutoTick(false);
    QString order;
    Pace a(200ms, [&] { order += 'a'; });
    Pace b(250ms, [&] { order += 'b'; });
    Pace c(1000ms, [&] { order += 'c'; });
    for (Pace *pace : {&a, &b, &c}) {
        ticker.attach(*pace);
        pace->start();
    }
    ticker.advance(1000ms);
    QCOMPARE(order, QStringLiteral("abababaabc"));
}

// A duty that waits in a nested event loop (a message box): the time that
// passes meanwhile goes on for the other engines, not for that duty's own.
void TstTicker::nestedLoopInADuty()
{
    Ticker ticker;
    ticker.setAutoTick(false);
    int boxes = 0;
    int others = 0;
    Pace boxing(200ms, [&] {
        ++boxes;
        ticker.advance(1000ms); // as the nested loop's timeouts hand it out
    });
    Pace other(200ms, [&] { ++others; });
    ticker.attach(boxing);
    ticker.attach(other);
    boxing.start();
    other.start();
    ticker.advance(200ms);
    QCOMPARE(boxes, 1);
    QCOMPARE(others, 6);
}

// The real timer runs only while some pace is active and time is not moved
// by hand.
void TstTicker::wakesOnlyForWork()
{
    Ticker ticker;
    Pace pace(200ms, [] {});
    ticker.attach(pace);
    QVERIFY(ticker.autoTick() && !ticker.awake());
    pace.start();
    QVERIFY(ticker.awake());
    ticker.setAutoTick(false);
    QVERIFY(!ticker.awake());
    pace.stop();
    pace.start();
    QVERIFY(!ticker.awake());
    ticker.setAutoTick(true);
    QVERIFY(ticker.awake());

    Ticker other;
    Pace running(200ms, [] {});
    running.start();
    other.attach(running); // already active when attached
    QVERIFY(other.awake());
}

// A pace leaves its ticker when destroyed, and a ticker its paces.
void TstTicker::eitherMayGoFirst()
{
    int runs = 0;
    auto ticker = std::make_unique<Ticker>();
    ticker->setAutoTick(false);
    auto kept = std::make_unique<Pace>(200ms, [&] { ++runs; });
    {
        Pace gone(200ms, [&] { ++runs; });
        ticker->attach(gone);
        ticker->attach(*kept);
        gone.start();
        kept->start();
    }
    ticker->advance(200ms);
    QCOMPARE(runs, 1);
    ticker.reset();
    kept->start(); // no ticker to tell
    kept->advance(200ms);
    QCOMPARE(runs, 2);
}

QTEST_GUILESS_MAIN(TstTicker)
#include "tst_ticker.moc"
