#pragma once

#include "config/configblock.h"
#include "config/configmodel.h"
#include "config/controlinput.h"

#include <QByteArray>
#include <QString>

// A zeroed, sealed block with `bytes` at `offset`.
inline QByteArray BlockWith(int offset, const QByteArray &bytes)
{
    QByteArray block(tk::ConfigBlock::Size, '\0');
    block.replace(offset, bytes.size(), bytes);
    tk::ConfigBlock::seal(block);
    return block;
}

// Steps as the command line takes them, ";"-separated: NAME=VALUE or
// click:NAME. The first refusal, as "STEP: why", or empty.
inline QString ApplySteps(tk::ConfigModel &model, const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString why = step.startsWith(QLatin1String("click:"))
                                ? model.click(step.mid(6))
                                : tk::SetControlValue(model, step.section(QLatin1Char('='), 0, 0),
                                                      step.section(QLatin1Char('='), 1));
        if (!why.isEmpty())
            return step + QLatin1String(": ") + why;
    }
    return {};
}
