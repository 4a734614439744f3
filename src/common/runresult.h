#pragma once

#include <QMetaType>
#include <QString>

namespace tk {

// How one run of an engine ended; each run reports exactly one.
struct RunResult
{
    enum class Kind
    {
        Done,
        Failed,
        Interrupted,
    };
    Kind kind = Kind::Done;
    // The system's own words for a failure or an interruption.
    QString reason;

    static RunResult done() { return {}; }
    static RunResult failed(const QString &why) { return {Kind::Failed, why}; }
    static RunResult interrupted(const QString &why) { return {Kind::Interrupted, why}; }
    bool ok() const { return kind == Kind::Done; }
};

} // namespace tk

Q_DECLARE_METATYPE(tk::RunResult)
