/*
 * Loads the template block and the table of values into a plan, storing each only after its checks
 * succeed. LoadValues() checks its rows over the plan's template block, so a template must be
 * loaded before the table.
 */
#include "provision/planinputs.h"

#include "config/configblock.h"
#include "config/configfile.h"
#include "config/configmodel.h"
#include "config/startupmodel.h"

#include <QFile>

namespace tk {

namespace {

// `error` must not be null, as it is written without a test when the file does not open.
bool readFile(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

} // namespace

QString LoadTemplate(const QString &path, ProvisionPlan &plan)
{
    QByteArray block(ConfigBlock::Size, '\0');
    const ConfigFileOpenResult opened = OpenConfigFile(path, block);
    if (!opened.ok())
        return opened.message;
    // The block and its source are set together, so a failed load leaves the previous pair intact.
    plan.templateBlock = block;
    plan.templateSource = WriteSource::readFrom(path);
    return {};
}

QStringList LoadValues(const QString &path, ProvisionPlan &plan)
{
    QByteArray bytes;
    QString error;
    if (!readFile(path, bytes, &error))
        return {error};
    ConfigModel model;
    PrepareStartupModel(model);
    QStringList problems;
    std::optional<ValueTable> table = ParseValueTable(bytes, model, &problems);
    if (!table)
        return problems;
    // Without a template the rows are checked over an empty byte array instead of a base block.
    problems = CheckRows(*table, plan.templateBlock.value_or(QByteArray()), QString());
    if (problems.isEmpty())
        plan.values = std::move(table);
    return problems;
}

} // namespace tk
