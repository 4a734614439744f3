#pragma once

#include <QStringList>
#include <QTextStream>

namespace tk {

// The command line's update check:
//   update-check --server URL [--program-version A.B.C]
//                [--terminal-version V --hardware H] [--gnss-version "TYPE VERSION"]
//                [--proxy HOST:PORT [--proxy-user U --proxy-password P]]
// arguments: what follows "update-check". Prints one line per available
// update, "program|terminal|gnss<TAB>new version<TAB>link". Returns 0 when the
// check got its answers, 1 with "Ошибка обновления!" on err when it did not,
// 2 for a usage error. Needs a QCoreApplication; runs its own event loop.
int RunUpdateCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace tk
