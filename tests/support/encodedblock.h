#pragma once

#include "config/configcodec.h"
#include "config/configmodel.h"

#include <QByteArray>

// The block a model encodes; a test that cannot encode its form stops there.
inline QByteArray encoded(const tk::ConfigModel &model)
{
    QByteArray block;
    QString error;
    if (!tk::EncodeConfigBlock(model, block, &error))
        qFatal("encoding failed: %s", qPrintable(error));
    return block;
}
