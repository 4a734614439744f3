/*
 * Takes one terminal through a provisioning run as a chain of steps driven by the session's
 * signals. start() opens the port, and the terminal's identity leads to identified(), which goes
 * on to a read or directly to prepare(). There the target block is built, and the job ends as a
 * dry run or as already done, or starts the checked write, whose signals reach writeStage() and
 * writeFinished(). Handlers test m_stage to ignore signals that belong to another stage. Once
 * started, a job ends through finish(), which fills in the report and releases the port.
 */
#include "provision/provisionjob.h"

#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/startupmodel.h"
#include "registry/registry.h"

namespace tk {

namespace {

// Where each stage starts on the job's progress bar.
constexpr int ReadStart = 5;
// Reading moves the bar from 5 to 30 and writing from 30 to 60. Returning and reading back hold at
// their starting values until finish() sets 100.
constexpr int WriteStart = 30;
constexpr int ReturnStart = 60;
constexpr int ReadBackStart = 70;

} // namespace

// NoRow, AlreadyDone and DryRun count as success although nothing was written; Pending, Failed and
// Interrupted do not.
bool JobReport::succeeded() const
{
    return result == Result::Verified || result == Result::NoRow || result == Result::AlreadyDone ||
           result == Result::DryRun;
}

QString ResultText(JobReport::Result result)
{
    switch (result) {
    case JobReport::Result::Pending:
        return QStringLiteral("pending");
    case JobReport::Result::Verified:
        return QStringLiteral("verified");
    case JobReport::Result::Failed:
        return QStringLiteral("failed");
    case JobReport::Result::NoRow:
        return QStringLiteral("no-row");
    case JobReport::Result::AlreadyDone:
        return QStringLiteral("already-done");
    case JobReport::Result::DryRun:
        return QStringLiteral("dry-run");
    case JobReport::Result::Interrupted:
        return QStringLiteral("interrupted");
    }
    return {};
}

// The plan is kept by reference and must outlive the job. The registry may be null as far as
// prepare() is concerned, which then skips nothing.
ProvisionJob::ProvisionJob(const QString &port, const ProvisionPlan &plan, Registry *registry,
                           QObject *parent)
    : QObject(parent)
    , m_plan(plan)
    , m_registry(registry)
{
    m_report.port = port;
    PrepareStartupModel(m_session.model(), {}, &m_prompter);
    // m_prompter is declared before m_session and so is destroyed after it, which keeps this
    // pointer valid for the session's whole life.
    m_session.setPrompter(&m_prompter);
    m_session.setRegistry(registry);
    VerifiedWrite &write = m_session.checkedWrite();
    // Its neighbours' ports belong to other jobs: a terminal comes back on its own.
    write.setCandidates([] { return QStringList(); });
    if (!plan.backupRoot.isEmpty())
        write.setBackupRoot(plan.backupRoot);
    write.setOptions(plan.write);
    Terminal &terminal = m_session.terminal();
    // Queued: the form is set up for the terminal's type once its identity is told.
    connect(&terminal, &Terminal::identityChanged, this, [this] {
        if (m_stage == Stage::Connecting)
            QMetaObject::invokeMethod(this, &ProvisionJob::identified, Qt::QueuedConnection);
    });
    // Losing the link ends the job here only while connecting. Later stages take their outcome
    // from the finished signal of the read or the write.
    connect(&terminal, &Terminal::connectButtonChanged, this, [this](bool connected) {
        if (!connected && m_stage == Stage::Connecting)
            finish(JobReport::Result::Failed, QStringLiteral("no terminal answered"));
    });
    TransferEngine &transfers = m_session.transfers();
    connect(&transfers, &TransferEngine::configReadProgress, this, [this](int chunks) {
        if (m_stage != Stage::Reading)
            return;
        // The cap keeps a last chunk that reaches past the block's end from pushing the bar beyond
        // WriteStart. Half a block gives 5 + 25 / 2 = 17 in whole numbers.
        const int length = m_session.terminal().dataArea().chunkDataLength();
        setPercent(ReadStart + (WriteStart - ReadStart) * qMin(chunks * length, ConfigBlock::Size) /
                                   ConfigBlock::Size);
    });
    connect(&transfers, &TransferEngine::configReadFinished, this, [this](const RunResult &r) {
        if (m_stage == Stage::Reading)
            readFinished(r);
    });
    connect(&transfers.writer(), &ConfigWriter::progress, this, [this](int done, int total) {
        // The test also guards the division. With 1 of 3 done the bar stands at 30 + 30 * 1 / 3 =
        // 40.
        if (m_stage == Stage::Writing && total > 0)
            setPercent(WriteStart + (ReturnStart - WriteStart) * done / total);
    });
    connect(&write, &VerifiedWrite::stageChanged, this, &ProvisionJob::writeStage);
    connect(&write, &VerifiedWrite::finished, this, &ProvisionJob::writeFinished);
}

void ProvisionJob::start()
{
    m_clock.start();
    // The stage is set before the port is opened, so that signals sent during the call already
    // find the job connecting. If one of them ends the job, the finish() below does nothing.
    setStage(Stage::Connecting, 0);
    Terminal &terminal = m_session.terminal();
    if (!terminal.connectToPort(m_report.port))
        finish(JobReport::Result::Failed,
               QStringLiteral("cannot open %1: %2").arg(m_report.port, terminal.linkError()));
}

void ProvisionJob::interrupt()
{
    switch (m_stage) {
    case Stage::Waiting: // never started: nothing to wait for
        // This path bypasses finish(), so changed() is emitted but done() is not.
        m_report.result = JobReport::Result::Interrupted;
        setStage(Stage::Finished, 0);
        break;
    case Stage::Connecting:
    case Stage::Reading:
        finish(JobReport::Result::Interrupted);
        break;
    case Stage::BackingUp:
        // The job does not end here but in writeFinished(), once the write gives its verdict.
        m_session.checkedWrite().cancel(); // nothing sent yet
        break;
    case Stage::Writing:
    case Stage::Returning:
    case Stage::ReadingBack:
    case Stage::Finished:
        break;
    }
}

void ProvisionJob::identified()
{
    if (m_stage != Stage::Connecting)
        return; // stopped meanwhile
    m_report.imei = m_session.terminal().identity().imei;
    // The row is looked up before anything is read, so a terminal outside the table is left after
    // its identity alone. buildTarget() relies on this check when it dereferences the row.
    if (m_plan.values && !m_plan.values->rowFor(m_report.imei)) {
        finish(JobReport::Result::NoRow, QStringLiteral("the table has no row for this IMEI"));
        return;
    }
    // Without a read, a template's block is known before the terminal is asked.
    if (m_plan.templateBlock && !m_plan.dryRun) {
        prepare();
        return;
    }
    startRead();
}

void ProvisionJob::startRead()
{
    setStage(Stage::Reading, ReadStart);
    m_session.transfers().startConfigRead(TransferEngine::ReadInto::Aside);
}

void ProvisionJob::readFinished(const RunResult &result)
{
    if (result.ok()) {
        m_current = m_session.transfers().readBlock();
        prepare();
        return;
    }
    // The count rises only while the terminal is connected. With `retries` at 2, two failures each
    // start another read and the third ends the job, making three reads in all.
    if (m_session.terminal().connected() && m_readTries++ < m_plan.write.retries) {
        startRead();
        return;
    }
    finish(JobReport::Result::Failed, result.reason);
}

void ProvisionJob::prepare()
{
    // On false, buildTarget() has already finished the job with its reason, so nothing more is
    // reported here.
    if (!buildTarget())
        return;
    const QString type = m_session.terminal().identity().formType();
    // The dry run comes before the registry test, so it reports the differences even for a
    // terminal already recorded as done. It compares with m_current, which is why identified()
    // reads first in a dry run.
    if (m_plan.dryRun) {
        m_report.changes = BlockChanges(m_current, m_target, type);
        finish(JobReport::Result::DryRun);
        return;
    }
    // Only the terminal's latest record counts, and its hash must equal the new target's. A
    // changed template or row that alters the block therefore leads to a new write, as does a
    // later record that is not verified.
    if (m_plan.skipDone && m_registry) {
        const std::optional<RegistryRecord> last = m_registry->last(m_report.imei);
        if (last && last->result == RegistryRecord::Result::Verified &&
            last->targetHash == BlockHash(m_target)) {
            finish(JobReport::Result::AlreadyDone,
                   QStringLiteral("verified on %1").arg(last->time.toString(Qt::ISODate)));
            return;
        }
    }
    startWrite();
}

// The base decoded into the session's form, the row typed over it as `set`
// would, and the form encoded: the block this terminal is to hold.
bool ProvisionJob::buildTarget()
{
    ConfigModel &model = m_session.model();
    // Without a template the terminal's own block is the base, so whatever the row does not change
    // keeps its present setting.
    DecodeConfigBlock(model, m_plan.templateBlock ? *m_plan.templateBlock : m_current);
    if (m_plan.values) {
        const ValueTable &table = *m_plan.values;
        const QStringList refused = ApplyRow(model, table, *table.rowFor(m_report.imei));
        if (!refused.isEmpty()) {
            finish(JobReport::Result::Failed, refused.join(QStringLiteral("; ")));
            return false;
        }
    }
    QByteArray block(ConfigBlock::Size, '\0');
    QString error;
    if (!EncodeConfigBlock(model, block, &error)) {
        finish(JobReport::Result::Failed, error);
        return false;
    }
    // Stored only after encoding has succeeded. m_target serves the comparison and the hash in
    // prepare(); the call that starts the write is not passed it.
    m_target = block;
    return true;
}

void ProvisionJob::startWrite()
{
    m_session.setWriteSource(m_plan.templateSource);
    // The last recorded warning explains the refusal. With no warnings the index is -1, and
    // value() returns the general text instead of reading out of range.
    if (!m_session.checkedWrite().start())
        finish(JobReport::Result::Failed,
               m_prompter.warnings().value(m_prompter.warnings().size() - 1,
                                           QStringLiteral("the write could not begin")));
}

void ProvisionJob::writeStage(VerifiedWrite::Stage stage)
{
    switch (stage) {
    case VerifiedWrite::Stage::BackingUp:
        // The backup shares the read's starting point on the bar; a job with a template arrives
        // here without having read anything itself.
        setStage(Stage::BackingUp, ReadStart);
        break;
    case VerifiedWrite::Stage::Writing:
        setStage(Stage::Writing, WriteStart);
        break;
    case VerifiedWrite::Stage::Returning:
        setStage(Stage::Returning, ReturnStart);
        break;
    case VerifiedWrite::Stage::ReadingBack:
        setStage(Stage::ReadingBack, ReadBackStart);
        break;
    case VerifiedWrite::Stage::Idle:
        break;
    }
}

void ProvisionJob::writeFinished()
{
    const VerifiedWrite &write = m_session.checkedWrite();
    m_report.backupPath = write.lastBackup();
    // The block the write found in the terminal is preferred to the job's own earlier read. If
    // both are empty, as can happen when a template made that read unnecessary, the list of
    // changes stays empty.
    const QByteArray before = write.heldBefore().isEmpty() ? m_current : write.heldBefore();
    if (!before.isEmpty())
        m_report.changes =
            BlockChanges(before, write.written(), m_session.terminal().identity().formType());
    switch (write.verdict()) {
    case WriteVerdict::Verified:
        finish(JobReport::Result::Verified);
        break;
    case WriteVerdict::Cancelled:
        finish(JobReport::Result::Interrupted);
        break;
    // Data that was sent but not confirmed counts as a failure, so Verified is reported only on
    // the write's own Verified verdict.
    case WriteVerdict::WrittenUnchecked:
    case WriteVerdict::WrittenNotVerified:
    case WriteVerdict::Failed:
        finish(JobReport::Result::Failed, write.reason());
        break;
    }
}

void ProvisionJob::setStage(Stage stage, int percent)
{
    m_stage = stage;
    m_percent = percent;
    emit changed();
}

// Unlike setStage(), this emits changed() only when the number differs, so frequent progress
// signals do not cause needless updates.
void ProvisionJob::setPercent(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    emit changed();
}

// The first outcome stands: later calls return at once, so done() is emitted no more than once
// from here.
void ProvisionJob::finish(JobReport::Result result, const QString &reason)
{
    if (m_stage == Stage::Finished)
        return;
    m_report.result = result;
    m_report.reason = reason;
    m_report.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    // Finished first: letting the port go must not end the job a second time.
    setStage(Stage::Finished, 100);
    if (m_session.terminal().connected())
        m_session.terminal().disconnectByUser();
    // Emitted last, when the report is complete and the port has been told to disconnect, so a
    // slot can read report() straight away.
    emit done();
}

} // namespace tk
