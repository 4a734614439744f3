// show, new, set, click and diff: configuration files without a terminal.
#include "commands.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/configmodel.h"
#include "config/controltext.h"
#include "config/startupmodel.h"
#include "config/toolsettings.h"
#include "controledits.h"
#include "outputtarget.h"

namespace tk::cli {

namespace {

// A fresh form as the command's options set it up.
struct Form
{
    Form(const CommandArgs &args, CliContext &cli)
        : prompter(cli, args.yes)
    {
        PrepareStartupModel(model, args.deviceType, &prompter);
    }

    CliPrompter prompter;
    ConfigModel model;
};

// Checks the file as "Открыть" does and fills the form from it; with
// `report`, tells what the form's rules change in the file's values.
bool openFile(const QString &path, ConfigModel &model, CliContext &cli, bool report = false)
{
    const ConfigFileOpenResult opened = OpenConfigIntoModel(path, model);
    if (!opened.ok()) {
        cli.system(opened.message);
        return false;
    }
    if (report) {
        for (const QString &line : DescribeNormalisation(model, model.baseBlock()))
            cli.error(QStringLiteral("note: ") + line);
    }
    return true;
}

// Applies every step in order; the first refusal, or the first warning an
// action raises (on stderr already), stops them.
int applyEdits(const QStringList &arguments, Form &form, CliContext &cli)
{
    ConfigModel &model = form.model;
    QList<ControlEdit> edits;
    if (const QString bad = ParseEdits(arguments, edits); !bad.isEmpty()) {
        cli.error(QStringLiteral("\"%1\" is neither NAME=VALUE nor click:NAME").arg(bad));
        return ExitUsage;
    }
    for (const ControlEdit &edit : std::as_const(edits)) {
        const int warnings = form.prompter.warnings();
        if (const QString why = ApplyEdit(model, edit); !why.isEmpty()) {
            cli.error(why);
            return ExitUsage;
        }
        if (form.prompter.warnings() > warnings) {
            cli.error(QStringLiteral("%1: refused with the warning above").arg(edit.name));
            return ExitUsage;
        }
        if (edit.click)
            continue;
        // The form would show the corrected text; here it is told.
        const ControlValue shown = ValueOf(model.state(edit.name));
        if (shown.type == ControlValue::Text && shown.text != edit.value)
            cli.error(QStringLiteral("note: %1: given \"%2\", stored \"%3\"")
                          .arg(edit.name, EscapedText(edit.value), EscapedText(shown.text)));
    }
    return ExitOk;
}

// Encodes the form as "Сохранить" does; the file is written whole or not at all.
int saveFile(const ConfigModel &model, const QString &path, CliContext &cli)
{
    QByteArray block;
    QString error;
    if (!EncodeConfigBlock(model, block, &error)) {
        cli.system(error);
        return ExitFailed;
    }
    return WriteOutput(path, block, cli) ? ExitOk : ExitFailed;
}

} // namespace

int RunShow(const CommandArgs &args, CliContext &cli)
{
    Form form(args, cli);
    if (!openFile(args.positional.at(0), form.model, cli))
        return ExitFailed;
    if (!args.json) {
        cli.out << ShowText(form.model) << Qt::flush;
        return ExitOk;
    }
    QList<std::pair<QString, QString>> members;
    for (const QString &name : ShownControls(form.model))
        members.append({name, JsonValue(ValueOf(form.model.state(name)))});
    for (const QString &name : form.model.tableNames())
        members.append({name, TableJson(form.model.table(name))});
    for (const Stretch &stretch : form.model.stretches()) {
        for (const RecordViewDeclaration &view : stretch.views)
            members.append({QString::fromUtf8(view.name), ViewJson(form.model, view)});
    }
    cli.out << JsonObject(members) << Qt::endl;
    return ExitOk;
}

int RunNew(const CommandArgs &args, CliContext &cli)
{
    Form form(args, cli);
    // --reset is the Yes to "Сбросить значение параметров во вкладках по умолчанию?".
    if (args.reset)
        ResetConfigDefaults(form.model, ResetParametersFromSettings());
    if (const int code = applyEdits(args.positional, form, cli); code != ExitOk)
        return code;
    return saveFile(form.model, args.output, cli);
}

int RunSet(const CommandArgs &args, CliContext &cli)
{
    Form form(args, cli);
    if (!openFile(args.positional.at(0), form.model, cli, true))
        return ExitFailed;
    if (const int code = applyEdits(args.positional.mid(1), form, cli); code != ExitOk)
        return code;
    return saveFile(form.model, args.output, cli);
}

int RunClick(const CommandArgs &args, CliContext &cli)
{
    Form form(args, cli);
    if (!openFile(args.positional.at(0), form.model, cli, true))
        return ExitFailed;
    QStringList clicks;
    for (const QString &control : args.positional.mid(1))
        clicks << QStringLiteral("click:") + control;
    if (const int code = applyEdits(clicks, form, cli); code != ExitOk)
        return code;
    return saveFile(form.model, args.output, cli);
}

int RunDiff(const CommandArgs &args, CliContext &cli)
{
    Form a(args, cli);
    Form b(args, cli);
    if (!openFile(args.positional.at(0), a.model, cli) ||
        !openFile(args.positional.at(1), b.model, cli))
        return ExitFailed;
    const QString differences = DifferenceText(a.model, b.model);
    cli.out << differences << Qt::flush;
    return differences.isEmpty() ? ExitOk : ExitFailed;
}

} // namespace tk::cli
