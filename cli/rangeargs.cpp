/*
 * Turns --from, --to and --all into an optional download range. ReadRangeArgs passes the options
 * to rangeProblem and prints what that finds: first the refusal from RangeProblem, if there is
 * one, then the usage message.
 */
#include "rangeargs.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace tk::cli {

std::optional<TimeParts> ParseUtcTime(const QString &text)
{
    static const QRegularExpression Pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = Pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto part = [&m](int i) { return m.captured(i).toInt(); };
    const TimeParts t{part(1), part(2), part(3), part(4), part(5), part(6)};
    // The pattern checks only the digits and their places: 2023-02-30 10:00:00 matches it and is
    // turned down here.
    if (!QDate::isValid(t.year, t.month, t.day) || !QTime::isValid(t.hour, t.minute, t.second))
        return std::nullopt;
    return t;
}

namespace {

// What is wrong with the options, in the tool's words; empty when nothing.
QString rangeProblem(const CommandArgs &args, RangeRule rule, std::optional<DownloadRange> &range,
                     QString *refusal)
{
    if (args.all && (!args.from.isEmpty() || !args.to.isEmpty()))
        return QStringLiteral("--all excludes --from and --to");
    if (args.from.isEmpty() != args.to.isEmpty())
        return QStringLiteral("--from and --to go together");
    // Both are empty here, so the range is left as it came, with or without --all.
    if (args.from.isEmpty())
        return {};
    const std::optional<TimeParts> from = ParseUtcTime(args.from);
    const std::optional<TimeParts> to = ParseUtcTime(args.to);
    // When both times are bad, the message names --from.
    if (!from || !to)
        return QStringLiteral("%1 wants a UTC time as YYYY-MM-DD hh:mm:ss")
            .arg(from ? QStringLiteral("--to") : QStringLiteral("--from"));
    const DownloadRange asked{*from, *to};
    *refusal = RangeProblem(asked, rule);
    if (!refusal->isEmpty()) {
        const auto fits = [](const TimeParts &t) {
            return t.year >= FirstRangeYear && t.year <= LastRangeYear;
        };
        // Years come before order, so an end that is both too early and outside the years is
        // reported for its year.
        if (!fits(asked.from) || !fits(asked.to))
            return QStringLiteral("years run from %1 to %2").arg(FirstRangeYear).arg(LastRangeYear);
        return rule == RangeRule::EndAfterStart ? QStringLiteral("--to must be after --from")
                                                : QStringLiteral("--to must not be before --from");
    }
    // Set only after the checks pass, so a refused range does not reach the caller.
    range = asked;
    return {};
}

} // namespace

bool ReadRangeArgs(const char *command, const CommandArgs &args, RangeRule rule,
                   std::optional<DownloadRange> &range, CliContext &cli)
{
    QString refusal;
    const QString problem = rangeProblem(args, rule, range, &refusal);
    if (problem.isEmpty())
        return true;
    if (!refusal.isEmpty())
        cli.system(refusal);
    cli.error(QStringLiteral("%1: %2 (see 'tk4816-cli %1 --help')")
                  .arg(QString::fromUtf8(command), problem));
    return false;
}

} // namespace tk::cli
