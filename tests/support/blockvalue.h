#pragma once

#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlvalues.h"
#include "config/startupmodel.h"

#include <QByteArray>
#include <QString>

// What a control holds in a type-4816 terminal's block, as `show` prints it.
inline QString valueIn(const QByteArray &block, const QString &name)
{
    tk::ConfigModel model;
    tk::PrepareStartupModel(model, QStringLiteral("4816"));
    tk::DecodeConfigBlock(model, block);
    const tk::ControlValue value = tk::ValueOf(model.state(name));
    return value.type == tk::ControlValue::Text ? value.text : QString::number(value.number);
}
