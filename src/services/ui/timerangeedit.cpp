/*
 * Shows a time range as two rows of boxes and converts it to and from a DownloadRange. The
 * constructor lets makeEnd create each row, lays both out under one line of headings and fills
 * them with the current UTC time. Reading goes through partsOf and writing through showParts, and
 * the two must stay exact inverses: the lists count from 0, days and months from 1. range()
 * returns the boxes as they stand, without ordering the two ends or matching the day to its month.
 */
#include "services/ui/timerangeedit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace tk {

namespace {

// Must stay in calendar order, because the list index plus one is used as the month number. The
// macro only marks the texts for translation; makeEnd looks the translations up.
constexpr const char *Months[] = {
    QT_TRANSLATE_NOOP("TimeRangeEdit", "январь"),   QT_TRANSLATE_NOOP("TimeRangeEdit", "февраль"),
    QT_TRANSLATE_NOOP("TimeRangeEdit", "март"),     QT_TRANSLATE_NOOP("TimeRangeEdit", "апрель"),
    QT_TRANSLATE_NOOP("TimeRangeEdit", "май"),      QT_TRANSLATE_NOOP("TimeRangeEdit", "июнь"),
    QT_TRANSLATE_NOOP("TimeRangeEdit", "июль"),     QT_TRANSLATE_NOOP("TimeRangeEdit", "август"),
    QT_TRANSLATE_NOOP("TimeRangeEdit", "сентябрь"), QT_TRANSLATE_NOOP("TimeRangeEdit", "октябрь"),
    QT_TRANSLATE_NOOP("TimeRangeEdit", "ноябрь"),   QT_TRANSLATE_NOOP("TimeRangeEdit", "декабрь")};

// A value one past the arrows' end may be typed (24 hours, 60 minutes); more
// is cut to it. The arrows stop at the designed end.
class RangeSpinBox : public QSpinBox
{
public:
    RangeSpinBox(int stepMax, int typedMax, QWidget *parent)
        : QSpinBox(parent)
        , m_stepMax(stepMax)
    {
        setRange(0, typedMax);
        // Range and correction follow the typed limit; the lower arrow limit lives only in
        // m_stepMax.
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }
    void stepBy(int steps) override
    {
        // The upper bound grows to the current value when that was typed past the arrows' end.
        // With limits 23 and 24, a step up from 24 stays at 24, where a fixed bound of 23 would
        // turn it into 23.
        setValue(std::clamp(value() + steps, minimum(), std::max(m_stepMax, value())));
    }

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        bool ok = false;
        const int v = input.toInt(&ok);
        if (input.isEmpty())
            return QValidator::Intermediate;
        // A number above the maximum is accepted here so that valueFromText can cut it, where the
        // base class would refuse the keystroke. Empty text is let through above so that the box
        // can be cleared before typing.
        return ok && v >= 0 ? QValidator::Acceptable : QValidator::Invalid;
    }
    int valueFromText(const QString &text) const override
    {
        // With a maximum of 60, a typed 75 becomes 60.
        return std::min(text.toInt(), maximum());
    }
    StepEnabled stepEnabled() const override
    {
        return (value() > minimum() ? StepDownEnabled : StepNone) |
               (value() < m_stepMax ? StepUpEnabled : StepNone);
    }

private:
    int m_stepMax;
};

} // namespace

TimeRangeEdit::TimeRangeEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString headings[] = {tr("день"), tr("месяц"),  tr("год"),
                                tr("часы"), tr("минуты"), tr("секунды")};
    for (int c = 0; c < 6; ++c) {
        auto *heading = new QLabel(headings[c], this);
        heading->setAlignment(Qt::AlignCenter);
        // Column 0 is left for the row captions, so the headings and the cells below both start at
        // column 1.
        grid->addWidget(heading, 0, c + 1);
    }
    m_from = makeEnd(QStringLiteral("From"));
    m_to = makeEnd(QStringLiteral("To"));
    int row = 1;
    for (const auto &[caption, end] : {std::pair{tr("от"), m_from}, std::pair{tr("до"), m_to}}) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        // The order must match the headings above, since only the position ties a box to its
        // heading.
        const QList<QWidget *> cells = {end.day,  end.month,  end.year,
                                        end.hour, end.minute, end.second};
        for (int c = 0; c < cells.size(); ++c)
            grid->addWidget(cells[c], row, c + 1);
        ++row;
    }
    auto *utc = new QLabel(tr("(время вводится в UTC стандарте)"), this);
    // After the loop the row counter is 3, the first free row under both ends.
    grid->addWidget(utc, row, 1, 1, 6, Qt::AlignCenter);
    setNow();
}

TimeRangeEdit::End TimeRangeEdit::makeEnd(const QString &suffix)
{
    // The boxes are children of this widget, which deletes them; an End only points to them and
    // can be copied freely.
    End end;
    end.day = new QComboBox(this);
    end.day->setObjectName(QStringLiteral("ComboBox_Day") + suffix);
    for (int d = 1; d <= 31; ++d)
        end.day->addItem(QString::number(d));
    end.month = new QComboBox(this);
    end.month->setObjectName(QStringLiteral("ComboBox_Mounth") + suffix);
    for (const char *m : Months)
        end.month->addItem(QCoreApplication::translate("TimeRangeEdit", m));
    const auto spin = [&](const QString &name, int stepMax, int typedMax) {
        auto *box = new RangeSpinBox(stepMax, typedMax, this);
        box->setObjectName(name);
        return box;
    };
    end.year = spin(QStringLiteral("SpinEdit_Year") + suffix, 3000, 3000);
    // Replaced by setNow before the constructor ends.
    end.year->setValue(2012);
    end.hour = spin(QStringLiteral("Hour%1SpinEdit").arg(suffix), 23, 24);
    end.minute = spin(QStringLiteral("Min%1SpinEdit").arg(suffix), 59, 60);
    end.second = spin(QStringLiteral("Sec%1SpinEdit").arg(suffix), 59, 60);
    return end;
}

TimeParts TimeRangeEdit::partsOf(const End &end)
{
    return {end.year->value(), end.month->currentIndex() + 1, end.day->currentIndex() + 1,
            end.hour->value(), end.minute->value(),           end.second->value()};
}

void TimeRangeEdit::showParts(const End &end, const TimeParts &t)
{
    // A day of 0 gives index -1, which clears the selection, and partsOf reads it back as 0.
    end.day->setCurrentIndex(t.day - 1);
    end.month->setCurrentIndex(t.month - 1);
    end.year->setValue(t.year);
    end.hour->setValue(t.hour);
    end.minute->setValue(t.minute);
    end.second->setValue(t.second);
}

DownloadRange TimeRangeEdit::range() const
{
    return {partsOf(m_from), partsOf(m_to)};
}

void TimeRangeEdit::setRange(const DownloadRange &range)
{
    showParts(m_from, range.from);
    showParts(m_to, range.to);
}

void TimeRangeEdit::setNow()
{
    // The clock is read once, so both ends are equal even if a second passes meanwhile.
    const TimeParts now = CurrentUtcTimeParts();
    setRange({now, now});
}

} // namespace tk
