#pragma once

#include "provision/provisionjob.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>

namespace tk {

// The run's report, one line or object per terminal: port, IMEI, result, the
// changed fields, the backup and the time taken. A secret's values never
// appear; its change is named only.
QByteArray ReportCsv(const QList<JobReport> &reports);
QJsonArray ReportJson(const QList<JobReport> &reports);
// A change as `diff` prints it, a secret's values hidden.
QString ChangeLine(const FieldChange &change);

} // namespace tk
