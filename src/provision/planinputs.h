#pragma once

#include "provision/provisionplan.h"

#include <QString>
#include <QStringList>

namespace tk {

// The template, checked as "Открыть" checks a file, as the plan's base. Empty
// on success, else why not, in the system's words.
QString LoadTemplate(const QString &path, ProvisionPlan &plan);
// The table of values, checked whole (its layout, then every row typed over
// the plan's base) before any terminal is touched. Empty on success, else
// every problem, each naming its line.
QStringList LoadValues(const QString &path, ProvisionPlan &plan);

} // namespace tk
