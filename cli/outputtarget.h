#pragma once

#include "clicontext.h"

#include <QByteArray>
#include <QString>

namespace tk::cli {

// The -o of a command: "-" is the standard output.
bool IsStandardOutput(const QString &output);

// Writes a command's result to -o: onto the standard output for "-", else
// as WriteWholeFile does. On failure the reason goes to stderr.
bool WriteOutput(const QString &output, const QByteArray &bytes, CliContext &cli);

} // namespace tk::cli
