// history over a SQLite registry of 10,000 checked writes, each with three
// changed fields, as the CLI's 'history' and a fleet run's look-ups read it.
#include "registry/changetext.h"
#include "registry/registry.h"
#include "registry/registryschema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tk;

namespace {

// Records go to the terminals in turn, so each terminal has 10000 / 500 = 20 of them.
constexpr int Records = 10000;
constexpr int Terminals = 500;

// Pads the number to five digits behind a fixed prefix of ten, which makes 15: terminal 7 is
// 356938035600007.
QString imeiOf(int terminal)
{
    return QStringLiteral("3569380356%1").arg(terminal, 5, 10, QLatin1Char('0'));
}

// The records go in through the registry's own statements, in one
// transaction: a commit per record would spend the run on fsync.
bool fill(const QString &file)
{
    bool ok = true;
    {
        // The inner scope destroys the query and the database handle before removeDatabase(),
        // which must not run while the connection is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(file);
        // From here on ok carries the first failure forward: later steps are skipped and nothing
        // is committed.
        ok = db.open() && db.transaction();
        QSqlQuery record(db);
        ok = ok && record.prepare(QString::fromLatin1(InsertRecord));
        const QString changes = ChangesToText({{"APNEdit", "before", "after", false},
                                               {"SIMPinEdit", "", "", true},
                                               {"ServerEdit", "before", "after", false}});
        // Records are a minute apart, the last one a minute before now. A terminal's newest is
        // therefore its highest index, 9507 for terminal 7.
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(Records) * 60000;
        for (int i = 0; ok && i < Records; ++i) {
            // Values are bound by position, so their order must follow the placeholders of
            // InsertRecord. After exec() the binding starts again from the first one.
            for (const QVariant &value : QVariantList{
                     QStringLiteral("record-%1").arg(i), start + qint64(i) * 60000, "ivanov@bench",
                     "2.2.5", "/dev/ttyACM0", imeiOf(i % Terminals), "4.12", "verified", "",
                     "fleet.cfg", QString(64, 'a'), QString(64, 'b'), 0x1234, 0xbeef,
                     "/home/ivanov/backups/x.cfg", changes})
                record.addBindValue(value);
            ok = record.exec();
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase("fill");
    return ok;
}

class RegistryFixture
{
public:
    RegistryFixture()
    {
        const QString file = m_dir.filePath(QStringLiteral("registry.sqlite"));
        QString error;
        // Opened before fill(), which only inserts and needs the table to be there.
        m_registry = Registry::open(file, m_dir.filePath(QStringLiteral("spool.sqlite")), &error);
        if (!m_registry || !fill(file))
            qFatal("cannot make the registry: %s", qPrintable(error));
    }
    Registry &registry() { return *m_registry; }

private:
    // Declared before the registry, so it is destroyed after it: the files are closed before their
    // folder is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<Registry> m_registry;
};

// Made on the first call, which both benchmarks make before their timed loop, and shared between
// them.
RegistryFixture &fixture()
{
    static RegistryFixture made;
    return made;
}

void BM_HistoryAll(benchmark::State &state)
{
    Registry &registry = fixture().registry();
    for (auto _ : state) {
        const QList<RegistryRecord> records = registry.history({});
        // An empty filter must bring back every record; a shorter list would make the time
        // meaningless.
        if (records.size() != Records)
            state.SkipWithError("history lost records");
        benchmark::DoNotOptimize(records.constData());
    }
}
BENCHMARK(BM_HistoryAll)->Unit(benchmark::kMillisecond);

// One terminal's newest record, asked per terminal in a fleet run.
void BM_LastOfTerminal(benchmark::State &state)
{
    Registry &registry = fixture().registry();
    int terminal = 0;
    for (auto _ : state) {
        const std::optional<RegistryRecord> last = registry.last(imeiOf(terminal));
        // Three is the number of changes fill() gives each record, so this also checks that the
        // change text was read back.
        if (!last || last->changes.size() != 3)
            state.SkipWithError("no newest record");
        // Moves to another terminal each time and wraps after 499, so the look-up is not repeated
        // on one key.
        terminal = (terminal + 1) % Terminals;
    }
}
BENCHMARK(BM_LastOfTerminal)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because Qt loads its SQL driver as a plugin and wants an
// application object first.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
