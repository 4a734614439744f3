/*
 * Finds what differs between two configurations: BlockChanges decodes each block into a model of
 * its own, and ModelChanges compares the two value lists and marks the differences that
 * IsSecretControl recognises.
 */
#include "config/fieldchanges.h"

#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controltext.h"
#include "config/sharedrules.h"
#include "config/startupmodel.h"

#include <cstring>

namespace tk {

bool IsSecretControl(const ConfigModel &model, const QString &name)
{
    if (!model.has(name))
        return false; // a record table's field
    const ControlDeclaration *declaration = model.declarationOf(name);
    // The rule is compared by address, so a control matches only if it shares the PasswordRule
    // object; the mask is compared by its text.
    return declaration->rule == &PasswordRule ||
           (declaration->kind == ControlKind::MaskEdit && declaration->mask &&
            std::strcmp(declaration->mask, FourDigitsMask) == 0);
}

QStringList SecretControls(const ConfigModel &model)
{
    QStringList names;
    for (const QString &name : model.controlNames()) {
        if (IsSecretControl(model, name))
            names << name;
    }
    return names;
}

QList<FieldChange> ModelChanges(const ConfigModel &before, const ConfigModel &after)
{
    const QList<std::pair<QString, ControlValue>> left = ModelValues(before);
    const QList<std::pair<QString, ControlValue>> right = ModelValues(after);
    QList<FieldChange> changes;
    // Values pair up by position, not by name, so both models must list the same fields in the
    // same order.
    for (qsizetype i = 0; i < left.size() && i < right.size(); ++i) {
        if (left[i].second == right[i].second)
            continue;
        changes.append({left[i].first, PlainText(left[i].second), PlainText(right[i].second),
                        IsSecretControl(before, left[i].first)});
    }
    return changes;
}

QList<FieldChange> BlockChanges(const QByteArray &before, const QByteArray &after,
                                const QString &deviceType)
{
    ConfigModel left;
    ConfigModel right;
    // Both forms start out alike, so a value that decoding leaves alone does not show up as a
    // change.
    PrepareStartupModel(left, deviceType);
    PrepareStartupModel(right, deviceType);
    DecodeConfigBlock(left, before);
    DecodeConfigBlock(right, after);
    return ModelChanges(left, right);
}

} // namespace tk
