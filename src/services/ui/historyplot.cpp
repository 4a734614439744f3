/*
 * Draws up to two telemetry quantities as lines over a shared time axis, each with its own value
 * axis. The two combo boxes carry the quantity number as item data; a change in either, or a call
 * to refresh(), rebuilds both lines from the history. fill() handles one line together with its
 * axis, and refresh() then sets the time span for both. The plot keeps only a reference to the
 * history, which has to outlive it.
 */
#include "services/ui/historyplot.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {

namespace {

// An optional box starts with a dash whose data is -1, meaning no quantity, and that shifts the
// others by one: index 1 there is the first entry of HistoryQuantities, while index 2 in a box
// without the dash is the third.
QComboBox *quantityChoice(QWidget *parent, const QString &name, bool optional, int initial)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    if (optional)
        box->addItem(QStringLiteral("—"), -1);
    for (const HistoryQuantityInfo &q : HistoryQuantities)
        box->addItem(QCoreApplication::translate("TelemetryHistory", q.caption), int(q.quantity));
    box->setCurrentIndex(initial);
    return box;
}

// Some room above and below, and never an empty range.
void fitAxis(QValueAxis *axis, const QList<QPointF> &points)
{
    if (points.isEmpty()) {
        axis->setRange(0, 1);
        return;
    }
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    // The margin is 8% of the span but at least 0.5. Values from 0 to 100 get 8, so -8 to 108; a
    // flat line at 12 gets 0.5, so 11.5 to 12.5. The nice numbers may then widen the range.
    const double margin = std::max((high->y() - low->y()) * 0.08, 0.5);
    axis->setRange(low->y() - margin, high->y() + margin);
    axis->applyNiceNumbers();
}

} // namespace

HistoryPlot::HistoryPlot(const TelemetryHistory &history, QWidget *parent)
    : QWidget(parent)
    , m_history(history)
{
    setObjectName(QStringLiteral("HistoryPlot"));
    m_left = quantityChoice(this, QStringLiteral("LeftQuantity"), false, 2);  // speed
    m_right = quantityChoice(this, QStringLiteral("RightQuantity"), true, 1); // supply
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(tr("Левая ось:"), this));
    choices->addWidget(m_left);
    choices->addSpacing(16);
    choices->addWidget(new QLabel(tr("Правая ось:"), this));
    choices->addWidget(m_right);
    choices->addStretch();

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_time = new QDateTimeAxis;
    m_time->setFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTitleText(tr("Время"));
    m_leftAxis = new QValueAxis;
    m_rightAxis = new QValueAxis;
    // The axes and the series must belong to the chart before attachAxis() can join them, hence
    // the order here. The chart takes ownership of both.
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_leftAxis, Qt::AlignLeft);
    m_chart->addAxis(m_rightAxis, Qt::AlignRight);
    m_leftSeries = new QLineSeries;
    m_rightSeries = new QLineSeries;
    for (QLineSeries *series : {m_leftSeries, m_rightSeries}) {
        m_chart->addSeries(series);
        series->attachAxis(m_time);
    }
    m_leftSeries->attachAxis(m_leftAxis);
    m_rightSeries->attachAxis(m_rightAxis);
    m_leftSeries->setPen(QPen(QColor(0, 70, 200), 2));
    m_rightSeries->setPen(QPen(QColor(200, 90, 0), 2));

    auto *view = new QChartView(m_chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(view, 1);

    // Connected after the initial indexes are set, so the first drawing is the explicit refresh()
    // below.
    connect(m_left, &QComboBox::currentIndexChanged, this, &HistoryPlot::refresh);
    connect(m_right, &QComboBox::currentIndexChanged, this, &HistoryPlot::refresh);
    refresh();
}

void HistoryPlot::fill(QLineSeries *series, QValueAxis *axis, QComboBox *choice)
{
    const int quantity = choice->currentData().toInt();
    const bool shown = quantity >= 0;
    // Quantity -1 asks the history for nothing and leaves an empty list, which clears the line.
    // MaxPoints is passed as the limit for the others.
    const QList<QPointF> points =
        shown ? HistorySeries(m_history, HistoryQuantity(quantity), MaxPoints) : QList<QPointF>();
    // Swaps the whole line at once rather than signalling every point.
    series->replace(points);
    series->setName(shown ? choice->currentText() : QString());
    series->setVisible(shown);
    axis->setVisible(shown);
    axis->setTitleText(shown ? choice->currentText() : QString());
    fitAxis(axis, points);
}

void HistoryPlot::refresh()
{
    fill(m_leftSeries, m_leftAxis, m_left);
    fill(m_rightSeries, m_rightAxis, m_right);
    // With no record to take times from, the axis shows the minute up to now.
    if (m_history.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_time->setRange(now.addSecs(-60), now);
        return;
    }
    const qint64 first = m_history.at(0).receivedMs;
    // The axis spans at least a minute: with records at 0 s and 10 s it still ends at 60 s. Taking
    // the first and last records as the ends relies on the history being in order of time.
    const qint64 last = std::max(m_history.at(m_history.size() - 1).receivedMs, first + 60000);
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // Beyond 24 hours the clock time alone would be ambiguous, so the date is added; exactly 24
    // hours still shows the time only.
    m_time->setFormat(last - first > 24 * 3600 * 1000 ? QStringLiteral("dd.MM HH:mm")
                                                      : QStringLiteral("HH:mm:ss"));
}

} // namespace tk
