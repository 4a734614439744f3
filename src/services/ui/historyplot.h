#pragma once

#include "services/telemetryhistory.h"

#include <QWidget>

class QChart;
class QComboBox;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace tk {

// The session's telemetry over time: one quantity on the left axis and,
// optionally, a second one on the right.
class HistoryPlot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxPoints = 1600;

    explicit HistoryPlot(const TelemetryHistory &history, QWidget *parent = nullptr);

    // Redraws from the history; cheap enough for every new record.
    void refresh();
    QLineSeries *leftSeries() const { return m_leftSeries; }

private:
    void fill(QLineSeries *series, QValueAxis *axis, QComboBox *choice);

    const TelemetryHistory &m_history;
    QComboBox *m_left = nullptr;
    QComboBox *m_right = nullptr;
    QChart *m_chart = nullptr;
    QDateTimeAxis *m_time = nullptr;
    QValueAxis *m_leftAxis = nullptr;
    QValueAxis *m_rightAxis = nullptr;
    QLineSeries *m_leftSeries = nullptr;
    QLineSeries *m_rightSeries = nullptr;
};

} // namespace tk
