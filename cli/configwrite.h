#pragma once

#include "terminalsession.h"

#include <QByteArray>
#include <QStringList>

namespace tk::cli {

// Reads the terminal's configuration; a failed read is repeated as a whole
// up to `retries` times (the protocol has no resend within a read).
TerminalSession::Outcome ReadConfig(TerminalSession &session, int retries, QByteArray &block);

// Writes `block` as 'write' and 'restore' do: what the terminal holds is
// saved as a backup first (unless --no-backup), and after the terminal took
// the block it is reached again and read back (unless --no-verify).
// The write is recorded in the registry (--registry, or the settings'), named
// by `file`; a registry that cannot be had is told and the write goes on.
int WriteVerified(TerminalSession &session, const CommandArgs &args, const QByteArray &block,
                  const QString &file, CliContext &cli);

} // namespace tk::cli
