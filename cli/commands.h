/*
 * Declares the functions that the command table points at, so that the dispatcher can start a
 * command by pointer. Those that take CommandArgs run after the shared parser and the table's
 * checks have accepted the arguments. The last three take the words after the command's name as
 * typed instead. Each gets the CliContext to write its output and errors to.
 */
#pragma once

#include "clicontext.h"
#include "commandline.h"

namespace tk::cli {

// One function per command; each returns the process's exit code.
int RunPorts(const CommandArgs &args, CliContext &cli);
int RunScan(const CommandArgs &args, CliContext &cli);
int RunModemPorts(const CommandArgs &args, CliContext &cli);
int RunDial(const CommandArgs &args, CliContext &cli);
int RunInfo(const CommandArgs &args, CliContext &cli);
int RunRead(const CommandArgs &args, CliContext &cli);
int RunReadId(const CommandArgs &args, CliContext &cli);
int RunWrite(const CommandArgs &args, CliContext &cli);
int RunRestore(const CommandArgs &args, CliContext &cli);
int RunShow(const CommandArgs &args, CliContext &cli);
int RunNew(const CommandArgs &args, CliContext &cli);
int RunSet(const CommandArgs &args, CliContext &cli);
int RunClick(const CommandArgs &args, CliContext &cli);
int RunDiff(const CommandArgs &args, CliContext &cli);
int RunErrorLog(const CommandArgs &args, CliContext &cli);
int RunProfile(const CommandArgs &args, CliContext &cli);
int RunTelemetry(const CommandArgs &args, CliContext &cli);
int RunLog(const CommandArgs &args, CliContext &cli);
// Its word is checked with IsDeviceCommandWord before the call.
int RunDeviceCommand(const CommandArgs &args, CliContext &cli);
int RunBundle(const CommandArgs &args, CliContext &cli);
int RunBlackBox(const CommandArgs &args, CliContext &cli);
int RunImages(const CommandArgs &args, CliContext &cli);
int RunFirmwareInfo(const CommandArgs &args, CliContext &cli);
int RunFirmware(const CommandArgs &args, CliContext &cli);
int RunHistory(const CommandArgs &args, CliContext &cli);
// Goes in the table's runOwn, as the next two do, with nullptr for run.
int RunUpdateCheck(const QStringList &arguments, CliContext &cli);
int RunDoctor(const QStringList &arguments, CliContext &cli);
int RunProvision(const QStringList &arguments, CliContext &cli);

// restart-gnss, switch-off or format.
bool IsDeviceCommandWord(const QString &word);

} // namespace tk::cli
