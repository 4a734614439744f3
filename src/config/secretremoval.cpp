#include "config/secretremoval.h"

#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/fieldchanges.h"
#include "config/startupmodel.h"

namespace tk {

void ClearSecrets(ConfigModel &model)
{
    for (const QString &name : SecretControls(model))
        model.setText(name, QString());
}

std::optional<QByteArray> BlockWithoutSecrets(const QByteArray &block, const QString &deviceType,
                                              QString *error)
{
    ConfigModel model;
    PrepareStartupModel(model, deviceType);
    DecodeConfigBlock(model, block);
    ClearSecrets(model);
    QByteArray cleared;
    if (!EncodeConfigBlock(model, cleared, error))
        return std::nullopt;
    // Only the secrets' fields are taken from the new encoding: elsewhere the
    // form might write a value otherwise than the terminal holds it. A field
    // of a group that is not ticked is written as zeros, so a secret kept
    // there goes too.
    QByteArray out = block.left(ConfigBlock::Size);
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            bool secret = false;
            ForEachRowControl(row, [&](const char *name) {
                secret = secret || IsSecretControl(model, QString::fromLatin1(name));
            });
            if (secret)
                out.replace(row.offset, row.size, cleared.mid(row.offset, row.size));
        }
    }
    ConfigBlock::seal(out);
    return out;
}

} // namespace tk
