/*
 * Turns the words of a command line into the call of one command function, and prints the help.
 * RunCommandLine answers the general requests itself, then looks the first word up in
 * CommandTable. A row with runOwn gets the remaining words as they are; the others pass through
 * ParseCommandArgs and checkArgs, and a usage error found there ends the run before the command's
 * function is called. The table drives the rest: its option mask limits what the parser takes and
 * selects the shared help blocks, while its flags and counts feed checkArgs. Nothing is remembered
 * between calls.
 */
#include "commandtable.h"

#include "commands.h"
#include "common/programversion.h"
#include "update/updatecheckcommand.h"

#include <algorithm>

namespace tk::cli {

namespace {

// Added by printHelp to the help of the rows whose mask has OptForm: show, new, set, click and
// diff. Keeping the text here means that a change to a form option is made once and not in five
// rows. Line breaks and indents are part of the string, since nothing wraps it on output.
constexpr const char *FormHelp =
    "  --device-type TYPE  the form of terminal type TYPE: 4816 or standard (the\n"
    "                      default, as the configurator shows it offline)\n"
    "  --yes, --no         the answer to the form's questions (default --no)\n";

// Added to the help of the rows whose mask has OptPort. The doctor and provision rows also take -p
// but have a mask of 0, because they parse their own arguments, so their details describe the
// option themselves and a change here does not reach them.
constexpr const char *PortHelp =
    "  -p, --port PORT   a port from 'ports' or any device path (a simulator's pty,\n"
    "                    a socat link)\n";

// Added to the help of the rows whose mask has OptModem. The defaults quoted here, 115200 baud and
// 3 attempts, are typed by hand; the values in force are the initial values of baudRate and
// attempts in ModemArgs, so the two places have to change together. The same goes for 0 attempts
// meaning that dialling goes on until interrupted.
constexpr const char *ModemHelp =
    "  --modem PORT      reach the terminal by a data call through the GSM modem on\n"
    "                    PORT (see 'modem-ports') instead of -p; the call is hung\n"
    "                    up when the command ends\n"
    "  --dial NUMBER     the terminal's telephone number (digits, + put in front;\n"
    "                    at most 15 characters)\n"
    "  --modem-baud B    the modem port's speed (default 115200)\n"
    "  --attempts N      dial attempts, 0..9 (default 3; 0 redials until Ctrl-C)\n";

// A row gives, in order: name, synopsis, summary, details, option mask, needsPort, needsOutput,
// the least and the most positional arguments, run and, in three rows, runOwn. A maximum of -1
// means no limit: new has 0, -1 because steps are optional, click has 2, -1 because it needs a
// file and at least one control. A row with runOwn has nullptr for run and zeros before it. Names
// must be unique, as the first match wins, and the usage text lists the rows in this order.
// Details end with a line break because printHelp puts the next block straight after them.
const Command CommandTable[] = {
    {"ports", "", "List the candidate ports, one per line.",
     "The ports that may carry a terminal and can be opened now: the USB modem-class\n"
     "ports, then the paths in TK4816_PORTS (separated by ':').\n",
     0, false, false, 0, 0, RunPorts},
    {"modem-ports", "", "List the candidate modem ports, one per line.",
     "The serial ports that may carry a GSM modem and can be opened now, as the modem\n"
     "window lists them: every serial port but the Bluetooth ones, then the paths in\n"
     "TK4816_PORTS (separated by ':').\n",
     0, false, false, 0, 0, RunModemPorts},
    {"doctor", "[-p PORT] [--json] [--udev-rule]",
     "Tell what keeps the serial ports from working, and how to fix it.",
     "Lists the USB serial ports (CDC ACM and USB serial converters in /sys/class/tty)\n"
     "and the paths in TK4816_PORTS, with their USB ids, maker, product and driver,\n"
     "and looks for what keeps each from working:\n"
     "  - the user may not read and write the device file and is not in its group\n"
     "    (fix: sudo usermod -aG GROUP USER, then log in again);\n"
     "  - another process holds the port (fix: close it, or kill PID);\n"
     "  - ModemManager runs and probes a cdc_acm port that udev does not mark to be\n"
     "    ignored (fix: install the udev rule that --udev-rule prints);\n"
     "  - the kernel has the port, or a CDC ACM interface, but /dev has no device\n"
     "    file, or there is no USB serial port at all (see: sudo dmesg | tail -n 30).\n"
     "Each problem comes with the one command that fixes it; a port without any\n"
     "is \"Порт исправен.\". Only reads the system, changes nothing. Run it with sudo\n"
     "to see the ports held by other users' programs; access is still judged for\n"
     "the user who called sudo. Exit 0 when no problem was found, 1 when some were.\n"
     "\n"
     "  -p, --port PORT   only this port: a device path, or a name under /dev\n"
     "  --json            the report as one JSON object: healthy, ports (path,\n"
     "                    vendor_id, product_id, manufacturer, product, driver,\n"
     "                    healthy, problems) and problems of no single port; each\n"
     "                    problem has kind (access, busy, modemmanager,\n"
     "                    node-missing, no-port; unavailable on a system other\n"
     "                    than Linux), text and fix\n"
     "  --udev-rule       print the udev rule that makes ModemManager leave PORT\n"
     "                    alone, with its USB ids filled in; the report's fix\n"
     "                    installs it as /etc/udev/rules.d/70-tk4816-VID-PID.rules:\n"
     "                    rule=$(tk4816-cli doctor --udev-rule -p /dev/ttyACM0) &&\n"
     "                    echo \"$rule\" | sudo tee\n"
     "                    /etc/udev/rules.d/70-tk4816-VID-PID.rules >/dev/null &&\n"
     "                    sudo udevadm control --reload-rules && sudo udevadm trigger\n",
     0, false, false, 0, 0, nullptr, RunDoctor},
    {"dial", "--modem PORT --dial NUMBER [--modem-baud B] [--attempts N]",
     "Call the terminal through a GSM modem and report each stage.",
     "Talks to the modem as the modem window does (AT, AT+flo=0, the dial, redialled\n"
     "after BUSY, NO ANSWER or NO CARRIER up to the attempts), prints each stage on\n"
     "stdout as the window's lines, then the terminal's identity caption once it\n"
     "answers through the call, and hangs up. Exit 0 when the call came up and the\n"
     "terminal answered; 1 when the modem is silent (2 s after a command), refuses\n"
     "every attempt, the dial has no outcome within 90 s, or the terminal does not\n"
     "answer through the call.\n",
     OptModem, true, false, 0, 0, RunDial},
    {"scan", "", "Probe each candidate port; one line per terminal: PORT<TAB>CAPTION.",
     "Probes the candidate ports one by one with a device-information request, as the\n"
     "connection window does. CAPTION is the terminal's IMEI, or its device type when\n"
     "the IMEI is empty. Gives up after three passes without an answer (exit 1).\n",
     0, false, false, 0, 0, RunScan},
    {"info", "-p PORT [--json]", "Show the identity of the terminal on PORT.",
     "Connects, waits for the terminal's identity and prints the identity panel's\n"
     "labels as NAME = VALUE lines, or as one JSON object with --json.\n",
     OptPort | OptModem | OptJson, true, false, 0, 0, RunInfo},
    {"read", "-p PORT -o FILE.cfg [--retries N]",
     "Read the configuration from the terminal into FILE.cfg.",
     "Reads the configuration with every check of the configurator (signature, size,\n"
     "version, check value) and writes the 2016 bytes unchanged. A read that fails a\n"
     "check is repeated as a whole up to N times (default 2; stderr says so). A\n"
     "failed read leaves FILE.cfg as it was.\n",
     OptPort | OptModem | OptOutput | OptRetries, true, true, 0, 0, RunRead},
    {"read-id", "-p PORT N", "Read the 1-Wire identifier at the terminal's reader.",
     "Asks the terminal on PORT for the identifier of the device at its 1-Wire\n"
     "reader, as \"Запрос ID датчика\" does, and prints it as 16 hexadecimal digits.\n"
     "N names the edit the configurator fills: 1..4 the keys (iButtonIDCodeEdit1..4),\n"
     "5..7 the temperature sensors (IDSensorEdit1..3). In a script:\n"
     "  id=$(tk4816-cli read-id -p PORT 1) && tk4816-cli set A.cfg -o A.cfg \\\n"
     "      iButtonGroupBox=1 iButtonIDCodeEdit1=$id\n",
     OptPort | OptModem, true, false, 1, 1, RunReadId},
    {"write", "-p PORT FILE.cfg [--no-backup] [--no-verify] [--retries N]",
     "Write the configuration in FILE.cfg to the terminal, then check it.",
     "Checks FILE.cfg as \"Открыть\" does and decodes it into the form of the terminal\n"
     "that answers. First the configuration the terminal holds is read and saved as\n"
     "a backup (its path on stderr: IMEI/IMEI-YYYYMMDD-hhmmss-mmm.cfg, in UTC, under the\n"
     "user's data folder, e.g. ~/.local/share/TK-4816/backups, as the window; the last\n"
     "20 of each terminal are kept). Then the block goes in acknowledged chunks, and\n"
     "the terminal ends the link to take it. The tool reaches it again (on its port,\n"
     "on another candidate port with the same IMEI, or by a new call; for up to\n"
     "40 s), reads the configuration back and compares it byte by byte with what\n"
     "was written: \"конфигурация проверена\", or exit 1 naming the controls that\n"
     "differ. A chunk not acknowledged within 3 s goes again; a write that the\n"
     "terminal refused or that lost its last acknowledgement is judged by the block\n"
     "read back, and written again from its first chunk when the terminal does not\n"
     "hold it. Writes and reads are repeated up to N times (default 2).\n"
     "\n"
     "  --no-backup       write without reading a backup first\n"
     "  --no-verify       do not read the configuration back (a write that needed a\n"
     "                    resend then ends with exit 1: written, not verified)\n",
     OptPort | OptModem | OptVerified | OptRegistry, true, false, 1, 1, RunWrite},
    {"restore", "-p PORT --backup FILE | --latest [--no-verify] [--retries N]",
     "Write a backup back to the terminal, then check it.",
     "Writes a backup as 'write' does (a backup of what the terminal holds is made\n"
     "first): the FILE given, or with --latest the newest backup of the terminal\n"
     "that answers (by its IMEI).\n",
     OptPort | OptModem | OptVerified | OptRestore | OptRegistry, true, false, 0, 0, RunRestore},
    {"provision",
     "--template FILE.cfg | --on-current [--values TABLE.csv] -p PORT... | --all-ports\n"
     "          [--jobs N] [--dry-run] [--skip-done] [--report FILE] [--json]\n"
     "          [--registry LOCATION] [--retries N]",
     "Configure many terminals at once from a template and a table of values.",
     "Each port is connected and its terminal's IMEI read. Its block is the template\n"
     "(or, with --on-current, what the terminal holds), with the terminal's row of\n"
     "the table typed over it as 'set' does; then it gets the checked write of\n"
     "'write' (backup, write, return, read back, compare). The terminals are done at\n"
     "once (--jobs N: at most N at a time), each write recorded in the registry.\n"
     "\n"
     "The table (CSV, Windows-1251 or UTF-8, ';' or ',' between cells, as a\n"
     "spreadsheet saves it): a header whose first column is imei and whose other\n"
     "columns are control names as 'show' prints them; one row per terminal, its\n"
     "cells values as 'set' takes them. An empty cell leaves the field as the base\n"
     "has it. The whole table is checked first: an unknown column, a duplicate IMEI,\n"
     "a row with another number of cells or a value the form refuses (its line and\n"
     "column named) ends the command with exit 2 before any terminal is touched. A\n"
     "terminal the table has no row for is left alone and reported.\n"
     "\n"
     "  --template FILE   the base block, checked as \"Открыть\" does\n"
     "  --on-current      each terminal's own configuration is the base\n"
     "  --values TABLE    the table of values per terminal\n"
     "  -p, --port PORT   a terminal's port; once per terminal\n"
     "  --all-ports       every port 'ports' lists\n"
     "  --jobs N          at most N terminals at a time (default all)\n"
     "  --dry-run         read each terminal and print what would change; write\n"
     "                    nothing\n"
     "  --skip-done       leave a terminal whose last registry record is the same\n"
     "                    block, verified\n"
     "  --report FILE     one line per terminal (port, imei, result, reason,\n"
     "                    changed fields, backup, seconds): CSV, or JSON with --json\n"
     "  --json            the results on stdout as a JSON array\n"
     "  --registry LOC    the registry: a SQLite file or postgresql://user@host/db\n"
     "                    (default: the tool's settings, else registry.sqlite in\n"
     "                    the user's data folder)\n"
     "\n"
     "Each terminal's result on stdout: PORT<TAB>IMEI<TAB>RESULT[<TAB>REASON], then\n"
     "its changed fields as 'diff' prints them (a password's or PIN's values hidden).\n"
     "RESULT is verified, failed, no-row, already-done, dry-run or interrupted.\n"
     "Exit 0 when every terminal was verified (or skipped or compared), 1 when any\n"
     "failed (the others are still done), 2 on bad input, 130 when interrupted:\n"
     "terminals not yet written are left alone, a write under way is finished and\n"
     "read back first.\n",
     0, false, false, 0, 0, nullptr, RunProvision},
    {"show", "FILE.cfg [--json] [--device-type TYPE]",
     "Print the state of every configuration control and record table.",
     "Checks FILE.cfg as \"Открыть\" does, decodes it and prints every control in block\n"
     "order as NAME = VALUE lines, or as one JSON object with --json: a string for a\n"
     "text or a caption, true/false for a tick, a number for a list index, a spin\n"
     "edit's value or a track bar's position. A list index the list has no item for\n"
     "prints as read. Record tables follow: TABLE[N].COLUMN = TEXT and\n"
     "TABLE.current = N, or in JSON an object {\"current\": N, \"records\": [...]}.\n"
     "In NAME = VALUE lines a value's backslashes, tabs, line ends and control\n"
     "characters are escaped.\n",
     OptJson | OptForm, false, false, 1, 1, RunShow},
    {"new", "-o OUT.cfg [--reset] [STEP ...]",
     "Make a configuration from the start-up form (or the defaults) and steps.",
     "Starts from the form as it is at start-up, or with --reset after \"Значения по\n"
     "умолчанию\", takes the steps in order and saves the result. A STEP is\n"
     "NAME=VALUE (set a control, as 'show' prints it) or click:NAME (click a button\n"
     "or label).\n",
     OptOutput | OptReset | OptForm, false, true, 0, -1, RunNew},
    {"set", "FILE.cfg -o OUT.cfg STEP ...", "Take steps on FILE.cfg and save as OUT.cfg.",
     "Checks and decodes FILE.cfg, takes the steps (NAME=VALUE or click:NAME) in order\n"
     "and saves the result. OUT.cfg may be FILE.cfg itself. A value in the file that\n"
     "the form's rules change, and a value given that the control stores otherwise,\n"
     "are told on stderr (\"note: ...\").\n",
     OptOutput | OptForm, false, true, 1, -1, RunSet},
    {"click", "FILE.cfg -o OUT.cfg CONTROL ...", "Click buttons or labels of FILE.cfg's form.",
     "Checks and decodes FILE.cfg, clicks each CONTROL in order as a user would\n"
     "(ERAButton switches the emergency-call service) and saves the result.\n",
     OptOutput | OptForm, false, true, 2, -1, RunClick},
    {"diff", "A.cfg B.cfg [--device-type TYPE]",
     "List the controls whose state differs: NAME<TAB>A<TAB>B<TAB>WHERE.",
     "Checks and decodes both files and lists every control and record field whose\n"
     "value differs, with where the control sits on the form (tab / page / group /\n"
     "caption; empty for a record field). Exit 0 when none differ, 1 when some do or\n"
     "a file is refused.\n",
     OptForm, false, false, 2, 2, RunDiff},
    {"errlog", "-p PORT [-o FILE]", "Download the terminal's error log.",
     "Downloads the error log into FILE, by default LogError.txt in the current folder.\n"
     "The file is replaced only when the whole log came.\n",
     OptPort | OptModem | OptOutput, true, false, 0, 0, RunErrorLog},
    {"profile", "-p PORT accel|track [--allow-partial]",
     "Download the acceleration or trajectory profiles.",
     "Downloads the profiles into a new folder of the current folder, named after the\n"
     "time and date with \" prof_acceler\" or \" prof_track\", one file per profile,\n"
     "and prints the folder's path. A profile's last chunk is marked; the download\n"
     "ends when no chunk came for four chunk times at the line's speed (at least 1 s,\n"
     "and four times the longest gap between chunks so far). When that silence\n"
     "follows a chunk that did not end its profile, the last profile may be\n"
     "incomplete: exit 1 (the files stay in the folder) unless --allow-partial.\n"
     "\n"
     "  --allow-partial   exit 0 and print the folder for a possibly incomplete one\n",
     OptPort | OptModem | OptAllowPartial, true, false, 1, 1, RunProfile},
    {"blackbox", "-p PORT -o FILE.bx [--from TIME --to TIME | --all]",
     "Download the black-box records into FILE.bx, or onto stdout with -o -.",
     "Downloads the records of the range, or all of them (--all, or no range), as the\n"
     "black-box window does. They collect in FILE.bx.part and are joined to FILE.bx\n"
     "only when the last chunk came: appended to an existing FILE.bx, or as a new\n"
     "one. A download that fails or is interrupted leaves FILE.bx as it was and no\n"
     ".part. With -o - the records go to stdout as they come, and nothing else does;\n"
     "the exit code tells whether they are complete. Progress goes to stderr: a bar\n"
     "on a terminal, else a line per 64 KB. Exit 1 when the terminal stops\n"
     "answering (5 s), the link is lost or the file cannot be written.\n"
     "\n"
     "  --from TIME, --to TIME  the range in UTC, YYYY-MM-DD hh:mm:ss (or with a T\n"
     "                          between date and time); --to after --from\n"
     "  --all                   all records (the default)\n",
     OptPort | OptModem | OptOutput | OptRange | OptAll, true, true, 0, 0, RunBlackBox},
    {"images", "-p PORT -o DIR [--from TIME --to TIME]", "Download the camera's pictures into DIR.",
     "Downloads the pictures taken in the range, or all of them, as the file window\n"
     "does, into DIR (made if missing) as NUMBER.jpeg, NUMBER counting the pictures of\n"
     "this answer from 1. Each image is written as NUMBER.jpeg.part and renamed when\n"
     "whole; the path of each saved image goes to stdout. Exit 0 when every image came\n"
     "whole (or the range holds none), 1 otherwise; an interrupted download keeps the\n"
     "whole images and drops the one still coming.\n"
     "\n"
     "  --from TIME, --to TIME  the range in UTC, YYYY-MM-DD hh:mm:ss (or with a T\n"
     "                          between date and time); --to not before --from\n",
     OptPort | OptModem | OptOutput | OptRange, true, true, 0, 0, RunImages},
    {"bundle", "-p PORT -o FILE.zip [--log-seconds N] [--include-secrets] [--json]",
     "Collect everything about the terminal into one zip archive for support.",
     "Connects and collects, as the window's \"Сервисный пакет\" does, into FILE.zip:\n"
     "  identity.json                 the identity, as 'info --json' prints it\n"
     "  configuration.cfg             the 2016 bytes read from the terminal, its\n"
     "                                secrets emptied (see below)\n"
     "  configuration.txt             every control, as 'show' prints it, a secret\n"
     "                                shown as <удалено>\n"
     "  difference-from-defaults.txt  as 'diff' prints a 'new --reset' file of the\n"
     "                                terminal's type against it, a secret's values\n"
     "                                shown as <удалено>\n"
     "  error-journal.txt             the error log, as 'errlog' saves it\n"
     "  telemetry.txt                 one record, as 'telemetry' prints it, then as\n"
     "                                its --json prints it\n"
     "  live-log.txt                  N seconds of the live log, as 'log' prints it\n"
     "  doctor.txt                    the port doctor's report for PORT\n"
     "  tool.txt                      program, version, Qt, system, date (UTC) and\n"
     "                                this command line\n"
     "  manifest.txt                  each part: NAME<TAB>SIZE<TAB>OK, or why it is\n"
     "                                missing or incomplete (or left out); then\n"
     "                                'secrets: removed (NAME, ...)' or\n"
     "                                'secrets: included'\n"
     "The archive is made to be sent to support, so the SIM PIN and the passwords\n"
     "(SMS, access point, correction casters) are left out unless asked for: in\n"
     "the .cfg copy their fields hold an empty value (the rest of the block is as\n"
     "read, with its check value made again, so the file opens as any other).\n"
     "The manifest's lines go to stdout too (with --json one object: archive,\n"
     "complete, parts with name, size and state, secrets \"removed\" or\n"
     "\"included\", secret_controls); stderr shows the part being\n"
     "collected. The archive is written aside and renamed when whole. Exit 0 when\n"
     "every part came. When the terminal or the link fails (no answer on PORT, a\n"
     "download that stops, the link lost) the archive is still written with what\n"
     "was collected and the manifest tells why each missing part is missing: exit 1.\n"
     "Ctrl-C (exit 130) writes nothing.\n"
     "\n"
     "  --log-seconds N   how long the live log is taken (default 60; 0 leaves it\n"
     "                    out, which the manifest says)\n"
     "  --include-secrets keep the SIM PIN and the passwords in the archive\n",
     OptPort | OptModem | OptOutput | OptJson | OptLogSeconds | OptIncludeSecrets, true, true, 0, 0,
     RunBundle},
    {"telemetry", "-p PORT [--count N] [--json]",
     "Print the terminal's live state, one line per record.",
     "Polls the terminal as the telemetry window does: its state every second, its\n"
     "modules every 10 s. Each state record prints as one line on stdout, NAME=VALUE\n"
     "pairs with their units separated by spaces (fields not in use left out), or\n"
     "with --json one JSON object per line (keys such as supply_V and latitude_deg;\n"
     "null for a field not in use). The GNSS module, GSM modem, IMEI and SIM number\n"
     "go once to stderr as a note. Runs until N records were printed, or until\n"
     "Ctrl-C (exit 130); exit 1 when the terminal stops answering.\n"
     "\n"
     "  --count N         stop after N records (N >= 1)\n",
     OptPort | OptModem | OptJson | OptCount, true, false, 0, 0, RunTelemetry},
    {"log", "-p PORT [--duration S] [-o FILE] [--json]",
     "Stream the terminal's diagnostic log, one line per log line.",
     "Asks the terminal to stream its log as the LOG window's button does and prints\n"
     "each line on stdout as it comes: backslashes, tabs, line ends and control\n"
     "characters escaped as 'show' escapes them, or with --json one JSON object\n"
     "{\"line\": TEXT} per line. With -o FILE the lines are appended to FILE instead,\n"
     "as the LOG window saves them (Windows-1251, CR LF line ends), each written at\n"
     "once, so an interrupted run keeps every line that came. The stream is stopped\n"
     "before the link is closed. Runs for S seconds (exit 0) or until Ctrl-C or\n"
     "SIGTERM (exit 130); exit 1 when the terminal stops answering, or FILE or\n"
     "stdout cannot be written (a reader such as 'head' went away).\n"
     "\n"
     "  --duration S      stop after S seconds (S >= 1)\n",
     OptPort | OptModem | OptOutput | OptJson | OptDuration, true, false, 0, 0, RunLog},
    {"command", "-p PORT restart-gnss|switch-off|format [--yes]",
     "Restart the GNSS receiver, switch the terminal off or format its flash.",
     "Sends the device command as the telemetry window's buttons do and prints the\n"
     "terminal's answer on stdout: \"done\", \"refused by the terminal (code N)\", or\n"
     "\"no answer within N s\" (5 s; 200 s for a format). Exit 0 when done, 1 when\n"
     "refused, unanswered or the link was lost.\n"
     "\n"
     "switch-off and format ask first, on the terminal the tool runs in (\"Выключить\n"
     "устройство?\" [y/N]; y, yes, д or да sends it). Without a terminal to ask,\n"
     "and after any other answer, nothing is sent (exit 2). A switched-off terminal\n"
     "stays silent until its power comes back. A format erases the stored data and\n"
     "the terminal answers once it is done; on a terminal stderr shows the seconds\n"
     "passed.\n"
     "\n"
     "  --yes             answer the question Yes (for scripts)\n",
     OptPort | OptModem | OptYes, true, false, 1, 1, RunDeviceCommand},
    {"firmware-info", "FILE [--json]", "Tell what a firmware file's tag says and whether it fits.",
     "Reads the tag of FILE (24 bytes at offset 60) and its size, never more, and\n"
     "prints NAME = VALUE lines, or one JSON object with --json: the file, its size,\n"
     "whether it fits (at most 524280 bytes), the blocks it takes (1000 bytes each,\n"
     "with the 8 bytes of size and byte sum before the file), whether the tag is\n"
     "there (the file reaches offset 84), whether it is a terminal's file (\"d:\"),\n"
     "its terminal type and its version (\"swv:\"); \"-\" (JSON null) when the tag\n"
     "does not say. Exit 0 when the file could be read, 1 when not.\n",
     OptJson, false, false, 1, 1, RunFirmwareInfo},
    {"firmware", "-p PORT terminal|gnss FILE [--yes]",
     "Update the terminal's or its GNSS module's firmware from FILE.",
     "Checks FILE against the terminal on PORT as the firmware window does (size, and\n"
     "for the terminal the type in the file's tag; a terminal's file is never sent\n"
     "to the GNSS module): an unsuitable file is told on stderr and nothing is sent\n"
     "(exit 2). Then asks, on the terminal the tool runs in, \"Обновить прошивку\n"
     "терминала версии A на версию B?\" (or \"Обновить ПО модуля GNSS?\") [y/N];\n"
     "without a terminal to ask and without --yes nothing is sent (exit 2).\n"
     "\n"
     "The blocks go one per acknowledgement; stderr shows a bar on a terminal (else\n"
     "a line per tenth of the blocks), the time the blocks took, then the seconds\n"
     "of the installation. From the 15th second the port, or another candidate\n"
     "port (see 'ports': the terminal's USB port may come back under a new name),\n"
     "is opened and asked for the identity every second. Exit 0 only when the same\n"
     "terminal (type and IMEI) answered, for a GNSS update with a GNSS version; the\n"
     "versions before and after go to stderr, \"Обновление ПО успешно завершено!\"\n"
     "to stdout. Exit 1 when a block is refused, nothing is acknowledged for 100 s,\n"
     "or the terminal is not back within 40 s (GNSS: 120 s; stdout then says\n"
     "\"Ошибка обновления ПО!\"). Ctrl-C abandons the update (exit 130).\n"
     "\n"
     "  --yes             answer the question Yes (for scripts)\n",
     OptPort | OptYes, true, false, 2, 2, RunFirmware},
    {"history", "[--imei N] [--since DATE] [--pending] [--registry LOCATION] [--json]",
     "List the checked writes in the registry, newest first.",
     "Every checked write of a terminal's configuration (write, restore, fleet\n"
     "provisioning, and the window's) adds a record to the registry. One line per\n"
     "record, tab-separated: the time (local), IMEI, port, result (verified,\n"
     "written-unchecked, written-not-verified, failed, cancelled), the template's\n"
     "file name, the station (user@host), the number of changed fields and the\n"
     "backup's path (\"-\" for an empty field); then each changed field indented,\n"
     "NAME: BEFORE -> AFTER, or NAME: changed for a secret (the registry never\n"
     "keeps a secret's values). Values are escaped as 'show' escapes them.\n"
     "\n"
     "The registry is the SQLite file registry.sqlite in the user's data folder\n"
     "(e.g. ~/.local/share/TK-4816), another SQLite file, or a PostgreSQL server\n"
     "that several stations share: postgresql://USER@HOST:PORT/DB, or\n"
     "postgresql://USER@/DB?host=/SOCKET/FOLDER for a Unix socket. Without\n"
     "--registry it is the tool's setting Registry/Location. The location never\n"
     "holds the password: it comes from the tool's settings (kept protected) or\n"
     "from libpq's PGPASSWORD or ~/.pgpass; no option takes it. A record that\n"
     "could not reach the server waits in that registry's own spool beside the\n"
     "default file and is delivered, before anything else, by the next record or\n"
     "history once the server answers. Exit 1 when the registry cannot be read.\n"
     "\n"
     "  --imei N              only the terminal with IMEI N\n"
     "  --since DATE          only records from DATE on: YYYY-MM-DD (local\n"
     "                        midnight) or YYYY-MM-DDThh:mm[:ss] (local, or UTC\n"
     "                        with Z, or with an offset)\n"
     "  --pending             the records waiting in the spool instead, oldest\n"
     "                        first; nothing is delivered\n"
     "  --registry LOCATION   a SQLite file or a postgresql:// URI\n"
     "  --json                one JSON array of objects with every field: id, time\n"
     "                        (UTC, ISO 8601), station, tool_version, port, imei,\n"
     "                        firmware, result, reason, template_name,\n"
     "                        template_hash, target_hash, crc_before, crc_after,\n"
     "                        backup_path, changes (name, before, after, secret)\n",
     OptHistory | OptRegistry | OptJson, false, false, 0, 0, RunHistory},
    {"update-check",
     "--server URL [--program-version A.B.C]\n"
     "         [--terminal-version V --hardware H] [--gnss-version \"TYPE VERSION\"]\n"
     "         [--proxy HOST:PORT [--proxy-user U --proxy-password P]]",
     "Check the update server for newer versions.",
     "Prints one line per available update: program|terminal|gnss<TAB>new version<TAB>link,\n"
     "nothing when all is current. Exit 0 when the server was reached, 1 with\n"
     "\"Ошибка обновления!\" when it was not. The proxy password can come from the\n"
     "environment variable TK4816_PROXY_PASSWORD instead, out of the process list.\n",
     0, false, false, 0, 0, nullptr, RunUpdateCheck},
};

// Goes through the table from the top and returns the first row whose name equals the word
// exactly, case included: "Read" and "rea" find nothing, and there are no abbreviations. The
// pointer leads into the static table, so it stays valid while the program runs and must not be
// freed. Null means that no row matched, and both callers test for it.
const Command *find(const QString &name)
{
    for (const Command &c : CommandTable) {
        // The names are plain ASCII, so a Latin-1 view compares them correctly without building a
        // QString for each row. A name with other letters would need fromUtf8 here, as the texts
        // get below.
        if (name == QLatin1String(c.name))
            return &c;
    }
    // What null leads to is the caller's choice: a help request falls back to the general usage
    // text, while a command to be run ends with a usage error.
    return nullptr;
}

// Writes the general help to the stream the caller picks: cli.err when no command was given,
// cli.out when help was asked for. It shows just the name and summary of each row and leaves
// synopsis and details to printHelp, so a summary should fit on one line beside its name.
void printUsage(QTextStream &s)
{
    s << "Usage: tk4816-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    // Two spaces at least after the longest name, where help2man looks for
    // the end of a name.
    qsizetype width = 0;
    // The first pass only measures, because the column must be known before the first row is
    // printed. The longest name is firmware-info with 13 characters, so width ends as 15. The cast
    // is needed since qstrlen returns an unsigned number and std::max takes two arguments of the
    // same type.
    for (const Command &c : CommandTable)
        width = std::max(width, qsizetype(qstrlen(c.name)) + 2);
    // The second pass prints. With a width of 15, "ports" is followed by ten spaces and
    // "firmware-info" by two, so the summaries start in one column. leftJustified pads and does
    // not cut by default, so a name would stay whole even if it were wider than the column.
    for (const Command &c : CommandTable)
        s << "  " << QString::fromUtf8(c.name).leftJustified(width) << QString::fromUtf8(c.summary)
          << '\n';
    // The exit codes are typed into this text and not taken from ExitOk and ExitUsage. Scripts
    // rely on them, so a change to those constants has to be repeated here and in the details of
    // the rows that quote codes.
    s << "\n'tk4816-cli COMMAND --help' tells more. Exit codes: 0 success, 1 a check or\n"
         "transfer failed (the message says which), 2 usage error, 130 interrupted by\n"
         "Ctrl-C or SIGTERM (the link is closed first).\n";
    // QTextStream holds text back in a buffer. Flushing here puts the whole help out before the
    // caller returns its exit code, without relying on when the stream is destroyed.
    s.flush();
}

// Builds one command's help from its row: usage line, summary, details, then the shared blocks
// that the mask calls for. For read the mask is 1 + 1024 + 2 + 8192 = 9219; the bits 1 and 1024
// are set, so the port and modem blocks follow, and bit 16 is clear, so the form block does not.
// The other option bits add nothing here, so an option such as --retries or --json has to be
// explained in the row's details.
void printHelp(const Command &c, QTextStream &s)
{
    s << "Usage: tk4816-cli " << c.name;
    // Looks at the first character to tell an empty synopsis, so the pointer must never be null; a
    // command without arguments has "" in its row. For ports, modem-ports and scan the test avoids
    // a space left at the end of the usage line.
    if (*c.synopsis)
        s << ' ' << QString::fromUtf8(c.synopsis);
    // The details quote Russian captions and messages, such as "Порт исправен.", so the bytes are
    // decoded explicitly as UTF-8 and do not depend on how the stream reads a plain char pointer.
    // The shared blocks below are ASCII and are written directly; Russian text added to them would
    // need the same decoding.
    s << "\n\n" << QString::fromUtf8(c.summary) << "\n\n" << QString::fromUtf8(c.details);
    // The line break first leaves an empty line between the details, which may end with an option
    // list of their own, and the port block.
    if (c.options & OptPort)
        s << '\n' << PortHelp;
    // No empty line goes first, because in a row that has both bits this block continues the list
    // that PortHelp began. Swapping the two tests would break that list apart.
    if (c.options & OptModem)
        s << ModemHelp;
    // No row has both OptForm and OptPort, so the form block follows the details directly and gets
    // its own empty line.
    if (c.options & OptForm)
        s << '\n' << FormHelp;
    s.flush();
}

// What is wrong with the parsed arguments beyond the parser's own checks.
QString checkArgs(const Command &c, const CommandArgs &args)
{
    // A modem port is as good as a direct one for reaching the terminal, so either satisfies
    // needsPort. The message depends on the mask: firmware has no OptModem, the parser would not
    // take --modem there, and so the text does not offer it. Rows that work on files alone, such
    // as show or diff, have needsPort false and skip this.
    if (c.needsPort && args.port.isEmpty() && args.modem.port.isEmpty())
        return (c.options & OptModem)
                   ? QStringLiteral("-p PORT is needed (or --modem PORT --dial NUMBER)")
                   : QStringLiteral("-p PORT is needed");
    // Only an empty name is refused; whether the file can be written is not looked at here. The
    // "-" that blackbox takes for stdout is not empty and passes. Rows such as errlog and log
    // accept -o without needing it: their flag is false, so their functions must be ready for an
    // empty output.
    if (c.needsOutput && args.output.isEmpty())
        return QStringLiteral("-o FILE is needed");
    const qsizetype n = args.positional.size();
    // The lower limit has to be tested before the word checks further down, because they read
    // positional.at(0), and QList requires a valid index there. The rows for profile, command and
    // firmware have a least count of 1, 1 and 2, so with an empty list they return here. Lowering
    // one of these counts to 0 would take that protection away.
    if (n < c.minPositional)
        return QStringLiteral("missing arguments");
    // A negative maximum means no limit, as for the steps of new and set. Otherwise the first
    // argument too many sits at index maxPositional, since indexes start at 0: diff allows 2, so
    // with three files n is 3 and at(2) is the third file, which the message names. For a row with
    // a maximum of 0 that is at(0), the first one given.
    if (c.maxPositional >= 0 && n > c.maxPositional)
        return QStringLiteral("unexpected argument: ") + args.positional.at(c.maxPositional);
    // The row is recognized by its function and not by its name, so renaming the command would not
    // switch the check off. The comparison also has to stand first in the condition: for a row
    // such as ports the list is empty, and && keeps at(0) from being read.
    if (c.run == RunProfile && args.positional.at(0) != QLatin1String("accel") &&
        args.positional.at(0) != QLatin1String("track"))
        return QStringLiteral("the profile is accel or track");
    // The accepted words are kept in IsDeviceCommandWord, but the message spells them out again. A
    // new word therefore has to be added there, in this text and in the row's synopsis.
    if (c.run == RunDeviceCommand && !IsDeviceCommandWord(args.positional.at(0)))
        return QStringLiteral("the command is restart-gnss, switch-off or format");
    // Judges the first word only. The second one, the file, is certain to be there because the row
    // asks for exactly 2 arguments, but its content is left to RunFirmware.
    if (c.run == RunFirmware && args.positional.at(0) != QLatin1String("terminal") &&
        args.positional.at(0) != QLatin1String("gnss"))
        return QStringLiteral("the firmware is terminal or gnss");
    // Empty means that nothing is wrong, the same convention as in ParseCommandArgs, so
    // RunCommandLine can hold the result of either step in one variable.
    return {};
}

} // namespace

// Fits RunUpdateCheckCommand, which takes two streams, to the signature that runOwn calls with a
// CliContext. The arguments pass through unparsed and the result goes back unchanged as the exit
// code. It stands outside the unnamed namespace because commands.h declares it, which is also how
// the table above can name it before this definition.
int RunUpdateCheck(const QStringList &arguments, CliContext &cli)
{
    return RunUpdateCheckCommand(arguments, cli.out, cli.err);
}

// Takes the words after the program's name, so arguments.first() is already the command; passing
// the program's name too would make it an unknown command. The tests go from general to
// particular, and each branch returns an exit code: no words, the general help, the version, the
// lookup, the command's own help, a command that parses for itself, and last the shared parser.
int RunCommandLine(const QStringList &arguments, CliContext &cli)
{
    // Has to come before first(), which must not be called on an empty list. Since nobody asked
    // for help here, the usage text counts as an error message: it goes to cli.err with ExitUsage,
    // so a script that reads the normal output gets nothing from it.
    if (arguments.isEmpty()) {
        printUsage(cli.err);
        return ExitUsage;
    }
    const QString name = arguments.first();
    // These words are compared before the table is searched, so a row named "help" could never be
    // reached.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        // "help read" and "--help read" print the same text as "read --help". The size test guards
        // at(1): for "help" alone there is no second word, topic is null and the general usage is
        // printed. A topic that the table does not know ends the same way, also with ExitOk. Words
        // after the second are ignored.
        const Command *topic = arguments.size() > 1 ? find(arguments.at(1)) : nullptr;
        if (topic)
            printHelp(*topic, cli.out);
        else
            printUsage(cli.out);
        return ExitOk;
    }
    // Recognized only as the first word; "read --version" finds the command read and leaves the
    // option to the argument parser. Qt::endl also flushes, so this branch needs no flush of its
    // own.
    if (name == QLatin1String("--version")) {
        cli.out << "tk4816-cli " << ProgramVersion::text() << Qt::endl;
        return ExitOk;
    }
    const Command *command = find(name);
    // Everything below reads through the pointer, so the null case must leave here.
    if (!command) {
        // The word is quoted in the message so that an empty one can be seen: an argument of ""
        // matches no row and is reported as unknown command "".
        cli.error(
            QStringLiteral("unknown command \"%1\"; 'tk4816-cli --help' lists them").arg(name));
        return ExitUsage;
    }
    // Drops the command's name, because both parsers expect only what follows it. With the name
    // alone, mid(1) gives an empty list, which is a complete command line for ports or scan.
    const QStringList rest = arguments.mid(1);
    // Stands before both parsers for two reasons. "read --help" must print help although -p and -o
    // are not given, which checkArgs would refuse. And doctor, provision and update-check get
    // their help from the table this way, without handling the option themselves. A --help that
    // comes after "--" does not count and stays with the other arguments.
    if (WantsHelp(rest)) {
        printHelp(*command, cli.out);
        return ExitOk;
    }
    // Must be tested before the shared path, since the rows with runOwn have nullptr for run, and
    // the call at the end would go through it. Their mask, flags and counts play no part here, so
    // argument errors are theirs to report. provision shows the need: it takes -p once per
    // terminal, while CommandArgs has room for a single port.
    if (command->runOwn)
        return command->runOwn(rest, cli);

    // Created anew for each call, so it starts from the initial values in CommandArgs: 2 retries,
    // 60 log seconds, 3 dial attempts. What the parser does not set keeps that value.
    CommandArgs args;
    // The row's mask is the list of options allowed. ports has 0, so it takes no option; info has
    // 1 + 1024 + 4 = 1029, so it takes the port, modem and JSON options. A new option for a
    // command needs its bit in the row, or it is refused here.
    QString problem = ParseCommandArgs(rest, command->options, args);
    // The row's checks run only after a successful parse. After a failed one args may be half
    // filled, and a second message such as "-p PORT is needed" would replace the one that names
    // the real cause.
    if (problem.isEmpty())
        problem = checkArgs(*command, args);
    if (!problem.isEmpty()) {
        // Both texts are passed in one arg call on purpose. problem can contain a word the user
        // typed, as in "unexpected argument: %1"; two chained calls could take that %1 for a
        // placeholder, while the call with two strings replaces all places in one pass. %1 occurs
        // twice and gets the command's name both times.
        cli.error(QStringLiteral("%1: %2 (see 'tk4816-cli %1 --help')")
                      .arg(QString::fromUtf8(command->name), problem));
        // Leaves before run, so the command's function never sees arguments that failed a check.
        return ExitUsage;
    }
    // run is set here, since the rows with nullptr in its place have returned through runOwn. The
    // function can count on what was checked: a port or a modem port where the row needs one, an
    // output name where it needs one, and a number of positional arguments within the row's
    // limits. Its result is passed on unchanged as the exit code.
    return command->run(args, cli);
}

} // namespace tk::cli
