#pragma once

#include "common/devicetime.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace tk {

// Where a download of stored data stands.
enum class DownloadStage
{
    Idle,
    Waiting, // asked, nothing came yet
    Receiving,
    Done,
    Failed,
};

// A time range of stored data, as the download windows take it in UTC.
struct DownloadRange
{
    TimeParts from;
    TimeParts to;
};

// Years the terminal's 32-bit clock can hold whole.
inline constexpr int FirstRangeYear = 1970;
inline constexpr int LastRangeYear = 2105;

enum class RangeRule
{
    EndAfterStart,     // the black box: an empty range is refused
    EndNotBeforeStart, // stored files: start and end may be equal
};

// Why the range cannot be asked for, as the message box says it; empty when it can.
QString RangeProblem(const DownloadRange &range, RangeRule rule);

// 06, start, end; all zero for all data.
QByteArray BlackBoxRequestPayload(const std::optional<DownloadRange> &range);
// 07 02, start, end; all zero for all files.
QByteArray ImageRequestPayload(const std::optional<DownloadRange> &range);
// Chunks the terminal is expected to send for a range: an hour each and two more.
std::uint32_t ExpectedBlackBoxBlocks(const std::optional<DownloadRange> &range);

// The folder name of one image request: "image_" and the local time and
// date as `locale` writes them short, with no character that separates paths.
QString ImageFolderName(const QDateTime &now, const QLocale &locale);

// A byte count as the file window shows it: empty up to 1024 bytes, then KB,
// MB (1 024 000 bytes) or GB (1 024 000 000 bytes) with three decimals.
QString ReceivedSizeText(std::uint32_t bytes);

} // namespace tk
