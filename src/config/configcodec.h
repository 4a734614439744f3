#pragma once

#include <QByteArray>
#include <QString>

namespace tk {

class ConfigModel;

// Builds a fresh block from the controls. False, with `error` naming the field
// and `block` untouched, when a text does not parse as a number.
bool EncodeConfigBlock(const ConfigModel &model, QByteArray &block, QString *error = nullptr);
// Fills the controls from a block whose size, version and check value passed.
void DecodeConfigBlock(ConfigModel &model, const QByteArray &block);
// Every control back to its default (reset value where one is given).
void ResetConfigDefaults(ConfigModel &model);

} // namespace tk
