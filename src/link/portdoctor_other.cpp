// The port doctor reads what Linux shows of its ports; elsewhere it says so.
#include "link/portdoctor.h"

#include <QCoreApplication>

namespace tk {

DoctorUser CurrentDoctorUser()
{
    return {};
}

DoctorReport PortDoctor::examine(const QString &) const
{
    DoctorReport report;
    report.problems << PortProblem{
        PortProblemKind::Unavailable,
        QCoreApplication::translate("PortDoctor", "Диагностика порта читает /sys и /proc системы "
                                                  "Linux; в этой системе она недоступна."),
        QString()};
    return report;
}

} // namespace tk
