/*
 * Sends a command's finished bytes to the standard output or a file, and reports a failure of
 * either with its reason.
 */
#include "outputtarget.h"

#include "common/wholefile.h"

#include <QFile>

#include <cstdio>

namespace tk::cli {

bool IsStandardOutput(const QString &output)
{
    return output == QLatin1String("-");
}

bool WriteOutput(const QString &output, const QByteArray &bytes, CliContext &cli)
{
    QString reason;
    if (IsStandardOutput(output)) {
        // Text still buffered in cli.out must leave first, as the QFile below writes past that
        // stream.
        cli.out.flush();
        QFile out;
        if (out.open(stdout, QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
            out.flush())
            return true;
        reason = out.errorString();
    } else if (WriteWholeFile(output, bytes, &reason)) {
        return true;
    }
    cli.error(QStringLiteral("cannot write %1: %2").arg(output, reason));
    return false;
}

} // namespace tk::cli
