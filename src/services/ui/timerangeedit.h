#pragma once

#include "services/downloadrange.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace tk {

// The UTC range of the download windows: day, month, year, hours, minutes and
// seconds for each end.
class TimeRangeEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TimeRangeEdit(QWidget *parent = nullptr);

    DownloadRange range() const;
    void setRange(const DownloadRange &range);
    // Both ends to the current UTC date and time.
    void setNow();

private:
    struct End
    {
        QComboBox *day;
        QComboBox *month;
        QSpinBox *year;
        QSpinBox *hour;
        QSpinBox *minute;
        QSpinBox *second;
    };
    End makeEnd(const QString &suffix);
    static TimeParts partsOf(const End &end);
    static void showParts(const End &end, const TimeParts &t);

    End m_from;
    End m_to;
};

} // namespace tk
