#pragma once

#include "provision/provisionjob.h"
#include "provision/provisionplan.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace tk {

class Registry;

// A fleet run: one job per port, as many at once as the plan allows, all on
// this thread's event loop (each job's link and clock are its own).
class ProvisionRun : public QObject
{
    Q_OBJECT
public:
    ProvisionRun(ProvisionPlan plan, Registry *registry, QObject *parent = nullptr);
    ~ProvisionRun() override;

    void start(const QStringList &ports);
    // Starts no more jobs; those under way stop or finish their write.
    void interrupt();

    bool running() const { return m_running; }
    bool interrupted() const { return m_interrupted; }
    const ProvisionPlan &plan() const { return m_plan; }
    int count() const { return int(m_jobs.size()); }
    ProvisionJob &job(int index) { return *m_jobs[size_t(index)]; }
    QList<JobReport> reports() const;
    // Every terminal verified, skipped as the plan allows, or compared.
    bool allSucceeded() const;

signals:
    void jobChanged(int index);
    void finished();

private:
    void startNext();
    void jobDone();

    ProvisionPlan m_plan;
    Registry *m_registry;
    std::vector<std::unique_ptr<ProvisionJob>> m_jobs;
    int m_next = 0;
    int m_active = 0;
    bool m_running = false;
    bool m_interrupted = false;
};

} // namespace tk
