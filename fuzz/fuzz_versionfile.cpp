// Feeds arbitrary server answers and identity texts to the version-file rules
// and checks what they may never do: examine more entries than allowed, offer
// an update without an entry, put anything but a plain version into a
// download path, or leave the configured server.
//
// Input: hardware text, NUL, terminal text, NUL, module text, NUL, file body.
#include "update/versionrules.h"

#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool plainVersion(const QString &text)
{
    const auto numbers = tk::ReadDottedNumbers(text, 2);
    return numbers && text.count(u'.') == 1 && !text.contains(u' ');
}

bool onlyCharacters(const QString &text, QStringView allowed)
{
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && !allowed.contains(c))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QList<QByteArray> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size && parts.size() < 3; ++i) {
        if (data[i] == 0) {
            parts.append(
                QByteArray(reinterpret_cast<const char *>(data + start), qsizetype(i - start)));
            start = i + 1;
        }
    }
    while (parts.size() < 3)
        parts.append(QByteArray());
    const QString body =
        QString::fromLatin1(reinterpret_cast<const char *>(data + start), qsizetype(size - start));
    const QString hardware = QString::fromLatin1(parts[0]);
    const QString terminal = tk::PrepareTerminalVersionText(QString::fromLatin1(parts[1]));
    const QString gnss = tk::PrepareGnssVersionText(QString::fromLatin1(parts[2]));
    const QUrl server(QStringLiteral("http://updates.test:8080"));

    check(terminal == tk::NoVersion || (terminal.size() <= 5 && onlyCharacters(terminal, u".")));
    check(gnss == tk::NoVersion || onlyCharacters(gnss, u"CSM .:"));

    const QString program = tk::ProgramVersionFileText(body);
    if (tk::AcceptProgramVersionFile(program)) {
        check(onlyCharacters(program, u"."));
        // Newer cannot hold both ways.
        check(!(tk::ProgramUpdateAvailable(program, tk::ProgramVersionText()) &&
                tk::ProgramUpdateAvailable(tk::ProgramVersionText(), program)));
    }

    if (tk::AcceptTerminalListFile(body)) {
        const tk::TerminalScan scan = tk::ScanTerminalList(body, hardware, terminal);
        check(scan.entriesExamined <= tk::MaxListEntries);
        check(!scan.updateAvailable || (scan.entryFound && scan.hardwareKnown));
        check(scan.newVersion.size() <= 5);
        if (scan.updateAvailable) {
            check(!tk::FirmwareVersionNewer(terminal, scan.newVersion));
            const QUrl link = tk::TerminalDownloadLink(server, scan.hardwareNumber);
            check(link.host() == server.host() && link.port() == server.port());
        }
    }

    // Any text, not only accepted files, must keep the scan in bounds.
    const tk::GnssScan scan = tk::ScanGnssList(body, gnss);
    check(scan.entriesExamined <= tk::MaxListEntries);
    check(scan.newVersion.size() <= 5);
    if (scan.updateAvailable) {
        check(scan.entryFound && plainVersion(scan.newVersion));
        const QUrl link = tk::GnssDownloadLink(server, scan.typeDigit, scan.newVersion);
        check(link.host() == server.host() && link.port() == server.port());
        check(link.path().startsWith(QStringLiteral("/downloads/TK-4816/gm17_p")));
        check(!link.hasQuery() && !link.hasFragment());
    }
    return 0;
}
