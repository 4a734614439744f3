#pragma once

#include "config/controldeclaration.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tk {

class ConfigModel;

// Builds a fresh block from the controls. False, with `error` naming the field
// and `block` untouched, when a text does not parse as a number.
bool EncodeConfigBlock(const ConfigModel &model, QByteArray &block, QString *error = nullptr);
// Fills the controls from a block whose size, version and check value passed.
void DecodeConfigBlock(ConfigModel &model, const QByteArray &block);
// Every control back to its default (reset value where one is given); the
// emergency-call controls end switched off. The factory SIM PIN and SMS
// password come from `parameters` (the tool's settings, ResetParametersFromSettings).
void ResetConfigDefaults(ConfigModel &model, const ResetParameters &parameters = {});

// What the form's rules changed in a block on its way in: one line per field
// whose bytes the model would write otherwise ("CourseEdit: the block holds
// 200, written as 180"). `block` is what was decoded into `model`.
QStringList DescribeNormalisation(const ConfigModel &model, const QByteArray &block);

} // namespace tk
