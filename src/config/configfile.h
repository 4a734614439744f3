#pragma once

#include <QByteArray>
#include <QString>

namespace tk {

class ConfigModel;

// Why a .cfg file was refused, in the order the checks run.
enum class ConfigFileStatus
{
    Ok,
    CannotOpen,
    WrongSignature,
    WrongVersion,
    WrongChecksum,
};

struct ConfigFileOpenResult
{
    ConfigFileStatus status = ConfigFileStatus::Ok;
    QString message; // the warning to show; empty on success

    bool ok() const { return status == ConfigFileStatus::Ok; }
};

// Reads at most ConfigBlock::Size bytes of the file over the start of `block`
// (made that long if shorter); a short file leaves the block's tail as it was.
// The block is decoded only when the result is ok.
ConfigFileOpenResult OpenConfigFile(const QString &path, QByteArray &block);

// Writes the whole block or leaves the file as it was. On failure `error`
// says which file could not be written.
bool SaveConfigFile(const QString &path, const QByteArray &block, QString *error = nullptr);

// "Открыть" once a file is chosen: the checks above, then the form is filled
// from the block. On a refusal the form keeps its values.
ConfigFileOpenResult OpenConfigIntoModel(const QString &path, ConfigModel &model);

// "Сохранить" once a file is chosen: the form is encoded and the whole file
// written, or nothing is; `error` tells why not.
bool SaveModelToConfigFile(const ConfigModel &model, const QString &path, QString *error = nullptr);

} // namespace tk
