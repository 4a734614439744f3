#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

class ConfigModel;

// What a text sent out of the tool shows in place of a secret's value.
inline const QString SecretMarker = QStringLiteral("<удалено>");

// Empties every secret control (see IsSecretControl) as the program sets a
// text: the change rules run, no action; a group that is not ticked does not
// keep one either.
void ClearSecrets(ConfigModel &model);

// `block`, a checked 2016-byte block, with the bytes of every field that holds
// a secret written as the form of `deviceType` writes it emptied, and the check
// value made again; every other byte stays as it was, so the file still opens
// and shows what the terminal holds. Nothing, with `error`, when the emptied
// form cannot be encoded.
std::optional<QByteArray> BlockWithoutSecrets(const QByteArray &block, const QString &deviceType,
                                              QString *error = nullptr);

} // namespace tk
