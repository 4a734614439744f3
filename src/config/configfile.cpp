/*
 * Moves a configuration between a file and a ConfigModel by way of one byte block of
 * ConfigBlock::Size. Reading lays the bytes into the block, checks signature, version and checksum
 * in turn, and decodes into the model only when all three pass. Writing encodes the model first
 * and touches the file only if that succeeds, so a failed encoding costs the user nothing on disk.
 */
#include "config/configfile.h"

#include "common/wholefile.h"
#include "config/configblock.h"
#include "config/configcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tk {

ConfigFileOpenResult OpenConfigFile(const QString &path, QByteArray &block)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ConfigFileStatus::CannotOpen,
                QCoreApplication::translate("ConfigFile", "Не могу открыть файл!")};
    const QByteArray bytes = file.read(ConfigBlock::Size);
    file.close();

    if (block.size() < ConfigBlock::Size)
        block.resize(ConfigBlock::Size, '\0');
    // The bytes go in before the checks, so a refused file has already overwritten the start of
    // the caller's block.
    block.replace(0, bytes.size(), bytes);

    if (!ConfigBlock::hasSignature(block))
        return {ConfigFileStatus::WrongSignature,
                QCoreApplication::translate("ConfigFile", "Неправильный файл конфигурации!")};
    if (const QString mismatch = ConfigBlock::versionMismatch(block); !mismatch.isEmpty())
        return {ConfigFileStatus::WrongVersion, mismatch};
    if (!ConfigBlock::checksumMatches(block))
        return {ConfigFileStatus::WrongChecksum,
                QCoreApplication::translate("ConfigFile", "Ошибка CRC файла конфигурации!")};
    return {};
}

bool SaveConfigFile(const QString &path, const QByteArray &block, QString *error)
{
    Q_ASSERT(block.size() == ConfigBlock::Size);
    if (WriteWholeFile(path, block))
        return true;
    if (error)
        *error = QCoreApplication::translate("ConfigFile", "Не могу сохранить файл!\r\n%1")
                     .arg(QDir::toNativeSeparators(path));
    return false;
}

ConfigFileOpenResult OpenConfigIntoModel(const QString &path, ConfigModel &model)
{
    // Starting from zeros makes the tail of a short file read as zeros instead of as some earlier
    // configuration.
    QByteArray block(ConfigBlock::Size, '\0');
    const ConfigFileOpenResult result = OpenConfigFile(path, block);
    if (result.ok())
        DecodeConfigBlock(model, block);
    return result;
}

bool SaveModelToConfigFile(const ConfigModel &model, const QString &path, QString *error)
{
    QByteArray block;
    return EncodeConfigBlock(model, block, error) && SaveConfigFile(path, block, error);
}

} // namespace tk
