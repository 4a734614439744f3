#pragma once

#include "config/configcodec.h"
#include "config/configmodel.h"
#include "dialogue/transferengine.h"

namespace tk {

// The configuration moves between the form and a block through the model.
class ModelCodec : public ConfigCodec
{
public:
    explicit ModelCodec(ConfigModel &model)
        : m_model(model)
    {}

    bool encode(QByteArray &block, QString *error) override
    {
        return EncodeConfigBlock(m_model, block, error);
    }
    void decode(const QByteArray &block) override
    {
        DecodeConfigBlock(m_model, block);
        ++m_decodes;
    }

    // How many blocks passed every read check and were decoded.
    int decodes() const { return m_decodes; }

private:
    ConfigModel &m_model;
    int m_decodes = 0;
};

} // namespace tk
