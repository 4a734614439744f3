/*
 * Works through a list of provisioning jobs with a cap on how many are under way. start() builds
 * all the jobs, startNext() fills the free places, and each job's done signal returns through
 * jobDone(), which frees a place and calls startNext() again. When none is active, finished is
 * emitted.
 */
#include "provision/provisionrun.h"

namespace tk {

ProvisionRun::ProvisionRun(ProvisionPlan plan, Registry *registry, QObject *parent)
    : QObject(parent)
    , m_plan(std::move(plan))
    , m_registry(registry)
{}

ProvisionRun::~ProvisionRun() = default;

void ProvisionRun::start(const QStringList &ports)
{
    m_jobs.clear();
    for (const QString &port : ports) {
        auto job = std::make_unique<ProvisionJob>(port, m_plan, m_registry);
        // The index is the port's place in the list given to start(), and jobChanged reports by
        // it.
        const int index = int(m_jobs.size());
        connect(job.get(), &ProvisionJob::changed, this, [this, index] { emit jobChanged(index); });
        connect(job.get(), &ProvisionJob::done, this, &ProvisionRun::jobDone, Qt::QueuedConnection);
        m_jobs.push_back(std::move(job));
    }
    m_next = 0;
    m_active = 0;
    m_interrupted = false;
    m_running = true;
    startNext();
}

void ProvisionRun::startNext()
{
    const int limit = m_plan.jobs > 0 ? m_plan.jobs : count();
    while (!m_interrupted && m_active < limit && m_next < count()) {
        ++m_active;
        m_jobs[size_t(m_next++)]->start();
    }
    // m_running is cleared before the signal, so finished comes once per start() and its receivers
    // already see the run as over. With no ports it is emitted from inside start().
    if (m_active == 0 && m_running) {
        m_running = false;
        emit finished();
    }
}

void ProvisionRun::interrupt()
{
    if (!m_running || m_interrupted)
        return;
    m_interrupted = true;
    for (auto &job : m_jobs)
        job->interrupt();
}

// Queued: a job that ends inside its start() is counted after it.
void ProvisionRun::jobDone()
{
    --m_active;
    startNext();
}

QList<JobReport> ProvisionRun::reports() const
{
    QList<JobReport> reports;
    for (const auto &job : m_jobs)
        reports.append(job->report());
    return reports;
}

bool ProvisionRun::allSucceeded() const
{
    for (const auto &job : m_jobs) {
        if (!job->report().succeeded())
            return false;
    }
    return true;
}

} // namespace tk
