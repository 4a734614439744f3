/*
 * Checks a time range, turns it into the terminal's request bytes and formats related texts.
 * RangeProblem() should come first: the payload and block-count functions convert the times
 * without checking them again.
 */
#include "services/downloadrange.h"

#include "common/folderstamp.h"

#include <QCoreApplication>
#include <QtEndian>

namespace tk {

namespace {

QByteArray rangeBytes(const std::optional<DownloadRange> &range)
{
    // Stays all zero without a range, which asks for everything. Otherwise the start fills bytes 0
    // to 3 and the end bytes 4 to 7, low byte first.
    QByteArray bytes(8, '\0');
    if (range) {
        qToLittleEndian(DeviceTime(range->from), bytes.data());
        qToLittleEndian(DeviceTime(range->to), bytes.data() + 4);
    }
    return bytes;
}

bool yearFits(const TimeParts &t)
{
    return t.year >= FirstRangeYear && t.year <= LastRangeYear;
}

} // namespace

QString RangeProblem(const DownloadRange &range, RangeRule rule)
{
    // Years come first, because the comparisons below rely on times that fit in 32 bits.
    if (!yearFits(range.from) || !yearFits(range.to))
        return QCoreApplication::translate("DownloadRange", "Год должен быть от %1 до %2!")
            .arg(FirstRangeYear)
            .arg(LastRangeYear);
    const std::uint32_t start = DeviceTime(range.from);
    const std::uint32_t end = DeviceTime(range.to);
    if (rule == RangeRule::EndAfterStart && start >= end)
        return QCoreApplication::translate("DownloadRange",
                                           "Конечное время должно быть больше чем начальное!");
    if (rule == RangeRule::EndNotBeforeStart && end < start)
        return QCoreApplication::translate(
            "DownloadRange", "Конечное время должно быть больше или равно чем начальное!");
    return {};
}

QByteArray BlackBoxRequestPayload(const std::optional<DownloadRange> &range)
{
    return QByteArray(1, char(0x06)) + rangeBytes(range);
}

QByteArray ImageRequestPayload(const std::optional<DownloadRange> &range)
{
    return QByteArray("\x07\x02", 2) + rangeBytes(range);
}

std::uint32_t ExpectedBlackBoxBlocks(const std::optional<DownloadRange> &range)
{
    if (!range)
        return 121;
    // Whole hours plus two: 90 minutes is 5400 / 3600 = 1, so 3 blocks. The subtraction is
    // unsigned, so the end must not precede the start.
    return (DeviceTime(range->to) - DeviceTime(range->from)) / 3600 + 2;
}

QString ImageFolderName(const QDateTime &now, const QLocale &locale)
{
    return QStringLiteral("image_") + FolderStamp(now, locale);
}

QString ReceivedSizeText(std::uint32_t bytes)
{
    QString text;
    // Each larger unit overwrites the smaller one. The limits are strict: 2048 gives "2.000 KB",
    // 1024000 still "1000.000 KB", and 3072000 "3.000 MB".
    if (bytes > 1024)
        text = QString::asprintf("%.3f KB", bytes / 1024.0);
    if (bytes > 1024000)
        text = QString::asprintf("%.3f MB", bytes / 1024000.0);
    if (bytes > 1024000000)
        text = QString::asprintf("%.3f GB", bytes / 1024000000.0);
    return text;
}

} // namespace tk
