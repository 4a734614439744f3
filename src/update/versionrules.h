#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <QList>

// The texts an update check compares and the rules for the server's version
// files. Pure functions: the check, the CLI and the fuzz target share them.
namespace tk {

// A text that is not compared: a version that is unknown or not wanted.
inline const QString NoVersion = QStringLiteral("0");

// Reads `count` unsigned numbers separated by single points from the start of
// the text, as "%d.%d" would, but fails instead of leaving numbers unset: each
// number may follow blanks, needs at least one digit and must fit 32 bits.
// Whatever follows the last number is ignored.
std::optional<QList<quint32>> ReadDottedNumbers(QStringView text, int count);

// The program's own version as a.b.c.
QString ProgramVersionText();

// The terminal firmware text of the identity panel made comparable: at most
// five characters, digits and points only, else NoVersion.
QString PrepareTerminalVersionText(const QString &labelTerm);

// The GNSS firmware text of the identity panel ("CSM5 01.03") made comparable
// ("CSM5:01.03"), else NoVersion.
QString PrepareGnssVersionText(const QString &labelGNSS);

// confver.txt's content: the file without one line end at its close, which an
// editor adds to a text file.
QString ProgramVersionFileText(const QString &body);

// Acceptance of the three version files.
bool AcceptProgramVersionFile(const QString &text);
bool AcceptTerminalListFile(const QString &text);
bool AcceptGnssListFile(const QString &text);

// confver.txt against the own a.b.c: newer by its first differing number.
bool ProgramUpdateAvailable(const QString &serverVersion, const QString &ownVersion);

// major.minor comparison of firmware versions; false when either is unreadable.
bool FirmwareVersionNewer(const QString &newVersion, const QString &currentVersion);

// At most this many list entries are examined.
inline constexpr int MaxListEntries = 31;

struct TerminalScan
{
    bool hardwareKnown = false; // the hardware text gave a number
    int hardwareNumber = 0;
    bool entryFound = false;
    QString newVersion;
    bool updateAvailable = false;
    int entriesExamined = 0;
};

// Looks up the terminal's hardware number (the integer before the first "."
// of labelAppar) in 4816ver.txt and compares its version.
TerminalScan ScanTerminalList(const QString &list, const QString &labelAppar,
                              const QString &terminalVersion);

struct GnssScan
{
    bool entryFound = false;
    QChar typeDigit;
    QString newVersion;
    bool updateAvailable = false;
    int entriesExamined = 0;
};

// Looks up the module type (gnssVersion before its ":") in gm17csmver.txt.
GnssScan ScanGnssList(const QString &list, const QString &gnssVersion);

// Download links on the update server.
QUrl ProgramDownloadLink(const QUrl &server);
QUrl TerminalDownloadLink(const QUrl &server, int hardwareNumber);
QUrl GnssDownloadLink(const QUrl &server, QChar typeDigit, const QString &version);

// Paths of the version files and the probe.
QUrl ServerRootUrl(const QUrl &server);
QUrl ProgramVersionFileUrl(const QUrl &server);
QUrl TerminalListFileUrl(const QUrl &server);
QUrl GnssListFileUrl(const QUrl &server);

// The configured server address as a usable http or https URL; empty when it
// is missing or not a web address. A bare host name is taken as http.
QUrl UpdateServerUrl(const QString &setting);

} // namespace tk
