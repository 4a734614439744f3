/*
 * Turns version texts into comparable numbers, looks up entries in the server's version files and
 * builds the URLs on the update server. The Prepare functions make the device's texts comparable,
 * the Accept functions screen file contents, and the scans then find the matching entry and let
 * FirmwareVersionNewer() decide. No state is kept between calls. Bad input shows in the return
 * value, as NoVersion, an empty optional, an empty URL or a scan without an update.
 */
#include "update/versionrules.h"

#include "common/programversion.h"

#include <limits>

namespace tk {

namespace {

const QString Downloads = QStringLiteral("/downloads/TK-4816/");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isPlaceholder(const QString &label)
{
    return label.isEmpty() || label == u"---" || label == NoVersion;
}

// An empty text passes, so callers that need content must test for it themselves.
bool onlyCharacters(QStringView text, QStringView allowed, bool digits)
{
    for (QChar c : text) {
        if (!(digits && isAsciiDigit(c)) && !allowed.contains(c))
            return false;
    }
    return true;
}

// "01.03" and the like: the only form a version may have where it becomes
// part of a download path.
bool isPlainVersion(const QString &version)
{
    // Requires digits on both sides of a single point: "1.", ".3" and "1.2.3" all fail.
    const qsizetype point = version.indexOf(u'.');
    return point > 0 && point < version.size() - 1 && version.count(u'.') == 1 &&
           onlyCharacters(version, u".", true);
}

// The configured path is replaced, not extended: for "host/a?x=1" only the host remains before the
// new path. A user name and password stay in the URL, which is why linkTo() strips them.
QUrl withPath(const QUrl &server, const QString &path)
{
    QUrl url = server.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QUrl linkTo(const QUrl &server, const QString &path)
{
    // A link is shown and handed to the browser: no credentials in it.
    return withPath(server, path).adjusted(QUrl::RemoveUserInfo);
}

} // namespace

std::optional<QList<quint32>> ReadDottedNumbers(QStringView text, int count)
{
    QList<quint32> numbers;
    qsizetype i = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            // The point must directly follow the digits: "01. 03" reads as 1 and 3, but "01 .03"
            // fails.
            if (i >= text.size() || text[i] != u'.')
                return std::nullopt;
            ++i;
        }
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        quint64 value = 0;
        while (i < text.size() && isAsciiDigit(text[i])) {
            value = value * 10 + quint64(text[i].unicode() - u'0');
            // Testing after each digit keeps the value within 32 bits before the next
            // multiplication, so the 64-bit variable cannot overflow however long the text is.
            if (value > std::numeric_limits<quint32>::max())
                return std::nullopt;
            ++i;
        }
        if (i == start)
            return std::nullopt;
        numbers.append(quint32(value));
    }
    return numbers;
}

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(ProgramVersion::Major)
        .arg(ProgramVersion::Minor)
        .arg(ProgramVersion::Release);
}

QString PrepareTerminalVersionText(const QString &labelTerm)
{
    if (isPlaceholder(labelTerm))
        return NoVersion;
    // Cuts before checking, so "01.03.7" becomes "01.03". A text without a point passes here, but
    // FirmwareVersionNewer() turns it down.
    const QString text = labelTerm.left(5);
    return onlyCharacters(text, u".", true) ? text : NoVersion;
}

QString PrepareGnssVersionText(const QString &labelGNSS)
{
    if (isPlaceholder(labelGNSS) || !onlyCharacters(labelGNSS, u"CSM .", true))
        return NoVersion;
    QString text = labelGNSS;
    // Only the first blank becomes the colon that ScanGnssList() splits at; a label without a
    // blank gets none, and that scan then finds nothing.
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0)
        text[space] = u':';
    return text;
}

// Takes off one line end only: "1.2.3\n\n" keeps a "\n", which AcceptProgramVersionFile() refuses.
QString ProgramVersionFileText(const QString &body)
{
    if (body.endsWith(u"\r\n"))
        return body.chopped(2);
    if (body.endsWith(u'\n'))
        return body.chopped(1);
    return body;
}

bool AcceptProgramVersionFile(const QString &text)
{
    // A coarse filter: "1..23" passes, and ReadDottedNumbers() then rejects it for the missing
    // number.
    return text.size() >= 5 && onlyCharacters(text, u".", true) && text.count(u'.') == 2;
}

bool AcceptTerminalListFile(const QString &text)
{
    return text.size() >= 8 && onlyCharacters(text, u".:\r\n", true);
}

bool AcceptGnssListFile(const QString &text)
{
    // Tests the length alone; ScanGnssList() checks the version's form before it reports an
    // update.
    return text.size() >= 11;
}

bool ProgramUpdateAvailable(const QString &serverVersion, const QString &ownVersion)
{
    const auto server = ReadDottedNumbers(serverVersion, 3);
    const auto own = ReadDottedNumbers(ownVersion, 3);
    if (!server || !own)
        return false;
    return *server > *own; // lexicographic: first differing number decides
}

// Compares numbers, not text, so leading zeros do not matter and "01.10" is newer than "1.9".
// Equal versions give false.
bool FirmwareVersionNewer(const QString &newVersion, const QString &currentVersion)
{
    if (!newVersion.contains(u'.') || !currentVersion.contains(u'.'))
        return false;
    const auto found = ReadDottedNumbers(newVersion, 2);
    const auto current = ReadDottedNumbers(currentVersion, 2);
    return found && current && *found > *current;
}

TerminalScan ScanTerminalList(const QString &list, const QString &labelAppar,
                              const QString &terminalVersion)
{
    TerminalScan scan;
    const qsizetype point = labelAppar.indexOf(u'.');
    if (point < 0)
        return scan;
    // "12.01" gives 12. Without a readable number the scan ends here with hardwareKnown false.
    scan.hardwareNumber = labelAppar.left(point).trimmed().toInt(&scan.hardwareKnown);
    if (!scan.hardwareKnown)
        return scan;

    // Each step leaves the list starting with the two-digit number of the
    // next entry: that is how the file lays out entries after the first.
    QString rest = list;
    while (!rest.isEmpty() && scan.entriesExamined < MaxListEntries) {
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            break;
        ++scan.entriesExamined;
        bool isNumber = false;
        // For the first entry the key is everything before the colon, for later ones the two
        // characters kept below.
        const int key = rest.left(colon).trimmed().toInt(&isNumber);
        if (isNumber && key == scan.hardwareNumber) {
            scan.entryFound = true;
            // The version is the five characters after the colon. The first matching entry ends
            // the search, even when its version is not newer.
            scan.newVersion = rest.mid(colon + 1, 5).trimmed();
            scan.updateAvailable = FirmwareVersionNewer(scan.newVersion, terminalVersion);
            break;
        }
        // Removing this colon lets indexOf() find the next entry's. Looking for 2 in
        // "01:01.03\r\n02:01.05", the text becomes "0101.03\r\n02:01.05", the next colon is at 11,
        // and dropping 9 characters leaves "02:01.05".
        rest.remove(colon, 1);
        const qsizetype next = rest.indexOf(u':');
        if (next < 0)
            break;
        // qMax keeps the length from going negative when the next colon has fewer than two
        // characters before it.
        rest.remove(0, qMax<qsizetype>(0, next - 2));
    }
    return scan;
}

GnssScan ScanGnssList(const QString &list, const QString &gnssVersion)
{
    GnssScan scan;
    const qsizetype ownColon = gnssVersion.indexOf(u':');
    // Also ends the scan for NoVersion, which has no colon.
    if (ownColon <= 0)
        return scan;
    const QString type = gnssVersion.left(ownColon);

    // As for the terminal list, but the key is the four-character type.
    QString rest = list;
    while (!rest.isEmpty() && scan.entriesExamined < MaxListEntries) {
        ++scan.entriesExamined;
        const qsizetype csm = rest.indexOf(u"CSM");
        const qsizetype colon = rest.indexOf(u':');
        if (csm >= 0 && colon >= 0 && rest.mid(csm, colon) == type) {
            scan.entryFound = true;
            // "CSM5" gives '5'. A shorter type leaves a null character, and then no update is
            // reported, since the download link needs it.
            scan.typeDigit = type.size() >= 4 ? type[3] : QChar();
            scan.newVersion = rest.mid(colon + 1, 5).trimmed();
            const QString current = gnssVersion.mid(ownColon + 1, 5).trimmed();
            // Stricter than the terminal scan, because this version becomes part of the download's
            // file name.
            scan.updateAvailable = isPlainVersion(scan.newVersion) && !scan.typeDigit.isNull() &&
                                   FirmwareVersionNewer(scan.newVersion, current);
            break;
        }
        if (colon < 0)
            break;
        rest.remove(colon, 1);
        const qsizetype next = rest.indexOf(u':');
        if (next < 0)
            break;
        // Keeps the four characters of the next type: "CSM4:01.03\r\nCSM5:01.04" is cut down to
        // "CSM5:01.04".
        rest.remove(0, qMax<qsizetype>(0, next - 4));
    }
    return scan;
}

QUrl ServerRootUrl(const QUrl &server)
{
    return withPath(server, QStringLiteral("/"));
}

QUrl ProgramVersionFileUrl(const QUrl &server)
{
    return withPath(server, Downloads + QStringLiteral("confver.txt"));
}

QUrl TerminalListFileUrl(const QUrl &server)
{
    return withPath(server, Downloads + QStringLiteral("4816ver.txt"));
}

QUrl GnssListFileUrl(const QUrl &server)
{
    return withPath(server, Downloads + QStringLiteral("gm17csmver.txt"));
}

QUrl ProgramDownloadLink(const QUrl &server)
{
    return linkTo(server, Downloads + QStringLiteral("TelarConf.zip"));
}

// The number is written without leading zeros: hardware "05.1" is scanned as 5 and leads to
// "4816rev5.bin".
QUrl TerminalDownloadLink(const QUrl &server, int hardwareNumber)
{
    return linkTo(server, Downloads + QStringLiteral("4816rev") + QString::number(hardwareNumber) +
                              QStringLiteral(".bin"));
}

// The version loses its point: type '5' with "01.03" gives "gm17_p5_CSM_0103.bin". Both go into
// the path unchecked, so they should come from a scan that reported an update.
QUrl GnssDownloadLink(const QUrl &server, QChar typeDigit, const QString &version)
{
    QString digits = version;
    digits.remove(u'.');
    return linkTo(server, Downloads + QStringLiteral("gm17_p") + typeDigit +
                              QStringLiteral("_CSM_") + digits + QStringLiteral(".bin"));
}

QUrl UpdateServerUrl(const QString &setting)
{
    QString text = setting.trimmed();
    if (text.isEmpty())
        return {};
    // Without this, QUrl would read "host:8080" as scheme "host" with path "8080".
    if (!text.contains(u"://"))
        text.prepend(u"http://");
    // StrictMode makes a malformed address invalid, where the default mode would try to correct
    // it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url;
}

} // namespace tk
