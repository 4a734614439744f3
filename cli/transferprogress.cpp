/*
 * Turns byte counts into a bar or spaced-out lines on stderr, remembering what was last shown to
 * skip needless output, and words the closing summary.
 */
#include "transferprogress.h"

#include <algorithm>

namespace tk::cli {

namespace {

constexpr int BarWidth = 30;

QString bar(int percent)
{
    // Clamping keeps both runs from going negative; 50 % fills 15 places, 99 % only 29.
    const int filled = std::clamp(percent, 0, 100) * BarWidth / 100;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(BarWidth - filled, QLatin1Char('-')) + QLatin1Char(']');
}

} // namespace

void TransferProgress::show(int percent, std::uint64_t bytes, const QString &info)
{
    if (!m_terminal) {
        if (bytes < m_nextLine)
            return;
        // The next multiple above `bytes`: at 200000 it is 262144, so a chunk that crosses several
        // steps gives one line.
        m_nextLine = (bytes / LineStep + 1) * LineStep;
        m_cli.err << bytes << " bytes (" << percent << " %)" << Qt::endl;
        return;
    }
    // Redrawn for every chunk the bar would cost more than the download.
    if (percent == m_drawnPercent && info == m_drawnInfo && m_sinceDrawn.isValid() &&
        !m_sinceDrawn.hasExpired(RedrawMs))
        return;
    m_drawnPercent = percent;
    m_drawnInfo = info;
    m_sinceDrawn.start();
    QString text = QStringLiteral("%1 %2 %  %3 bytes").arg(bar(percent)).arg(percent, 3).arg(bytes);
    if (!info.isEmpty())
        text += QStringLiteral("  ") + info;
    m_cli.progress(text);
}

QString TransferSummary(std::uint64_t bytes, qint64 nanoseconds)
{
    // At least 1 ns, so the rate never divides by zero.
    const double seconds = double(std::max<qint64>(nanoseconds, 1)) / 1e9;
    return QStringLiteral("%1 bytes in %2 s (%3 MB/s)")
        .arg(bytes)
        .arg(seconds, 0, 'f', 3)
        .arg(double(bytes) / seconds / 1e6, 0, 'f', 2);
}

} // namespace tk::cli
