// show, new, set and diff: configuration files without a terminal.
#include "commands.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/configmodel.h"
#include "controledits.h"
#include "controlvalue.h"
#include "startupmodel.h"

namespace tk::cli {

namespace {

// Checks the file as "Открыть" does and fills the form from it.
bool openFile(const QString &path, ConfigModel &model, CliContext &cli)
{
    const ConfigFileOpenResult opened = OpenConfigIntoModel(path, model);
    if (!opened.ok())
        cli.system(opened.message);
    return opened.ok();
}

// Applies every edit in order; the first refusal stops them.
int applyEdits(const QStringList &arguments, ConfigModel &model, CliContext &cli)
{
    QList<ControlEdit> edits;
    if (const QString bad = ParseEdits(arguments, edits); !bad.isEmpty()) {
        cli.error(QStringLiteral("\"%1\" is not NAME=VALUE").arg(bad));
        return ExitUsage;
    }
    for (const ControlEdit &edit : std::as_const(edits)) {
        if (const QString why = ApplyEdit(model, edit); !why.isEmpty()) {
            cli.error(why);
            return ExitUsage;
        }
        // The form would show the corrected text; here it is told.
        const ControlValue shown = ValueOf(model.state(edit.name));
        if (shown.type == ControlValue::Text && shown.text != edit.value)
            cli.error(QStringLiteral("note: %1 was typed as \"%2\" and shows \"%3\"")
                          .arg(edit.name, EscapedText(edit.value), EscapedText(shown.text)));
    }
    return ExitOk;
}

// Encodes the form as "Сохранить" does; the file is written whole or not at all.
int saveFile(const ConfigModel &model, const QString &path, CliContext &cli)
{
    QString error;
    if (!SaveModelToConfigFile(model, path, &error)) {
        cli.system(error);
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int RunShow(const CommandArgs &args, CliContext &cli)
{
    ConfigModel model;
    PrepareStartupModel(model);
    if (!openFile(args.positional.at(0), model, cli))
        return ExitFailed;
    const QList<std::pair<QString, ControlValue>> values = ModelValues(model);
    if (args.json) {
        QList<std::pair<QString, QString>> members;
        for (const auto &[name, value] : values)
            members.append({name, JsonValue(value)});
        cli.out << JsonObject(members) << Qt::endl;
    } else {
        for (const auto &[name, value] : values)
            cli.out << name << " = " << PlainText(value) << Qt::endl;
    }
    return ExitOk;
}

int RunNew(const CommandArgs &args, CliContext &cli)
{
    ConfigModel model;
    PrepareStartupModel(model);
    // --reset is the Yes to "Сбросить значение параметров во вкладках по умолчанию?".
    if (args.reset)
        ResetConfigDefaults(model);
    if (const int code = applyEdits(args.positional, model, cli); code != ExitOk)
        return code;
    return saveFile(model, args.output, cli);
}

int RunSet(const CommandArgs &args, CliContext &cli)
{
    ConfigModel model;
    PrepareStartupModel(model);
    if (!openFile(args.positional.at(0), model, cli))
        return ExitFailed;
    if (const int code = applyEdits(args.positional.mid(1), model, cli); code != ExitOk)
        return code;
    return saveFile(model, args.output, cli);
}

int RunDiff(const CommandArgs &args, CliContext &cli)
{
    ConfigModel a;
    ConfigModel b;
    PrepareStartupModel(a);
    PrepareStartupModel(b);
    if (!openFile(args.positional.at(0), a, cli) || !openFile(args.positional.at(1), b, cli))
        return ExitFailed;
    bool differs = false;
    for (const QString &name : a.controlNames()) {
        const ControlValue left = ValueOf(a.state(name));
        const ControlValue right = ValueOf(b.state(name));
        if (left == right)
            continue;
        differs = true;
        cli.out << name << '\t' << PlainText(left) << '\t' << PlainText(right) << Qt::endl;
    }
    return differs ? ExitFailed : ExitOk;
}

} // namespace tk::cli
