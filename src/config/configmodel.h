#pragma once

#include "config/configschema.h"
#include "config/editmask.h"
#include "config/forminputs.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace tk {

class Prompter;

// Records of a record table as texts, and the record being edited.
struct RecordTable
{
    QStringList columns;
    QList<QStringList> records;
    int current = 0;

    bool operator==(const RecordTable &) const = default;
};

// The state of every configuration control, keyed by the control's name, with
// the editing rules, enabling rules and actions of the schema applied as a
// user or the program changes it. Windows are views of it; the command-line
// tool uses it alone.
//
// Two kinds of change: the program's (decoding, the reset, an action's
// steps: set...) run the change rules only; a user's (typeKey/edit, leave,
// spin, tick, choose, click) also run the control's action and drop a value
// kept as read.
class ConfigModel : public QObject
{
    Q_OBJECT
public:
    explicit ConfigModel(QObject *parent = nullptr);
    explicit ConfigModel(const ConfigSchema &schema, QObject *parent = nullptr);
    ~ConfigModel() override;

    const ConfigSchema &schema() const { return m_schema; }
    std::span<const Stretch> stretches() const { return m_schema.stretches; }

    // Lookup.
    bool has(const QString &name) const { return m_ids.contains(name); }
    int idOf(const char *tableName) const; // a name as the tables hold it
    int idOf(const QString &name) const { return m_ids.value(name, -1); }
    // The controls of the n-th row of the schema (rows counted across the
    // stretches in block order), as ForEachRowControl names them without
    // the group box; and the id of the row's group box, or -1.
    const int *rowControls(int row) const { return m_rowIdPool.data() + m_rowIdStart[row]; }
    int rowGroup(int row) const { return m_rowGroup[row]; }
    const QStringList &controlNames() const { return m_names; } // table order
    const ControlState &state(const QString &name) const;
    const ControlState &state(int id) const { return m_states[id]; }
    const ControlDeclaration *declarationOf(const QString &name) const;
    const EditRule *ruleOf(const QString &name) const;
    const EditRule *ruleAt(int id) const;
    const EditMask &maskOf(const QString &name) const;
    // The checkable group box or panel a control follows, if any.
    QString containerOf(const QString &name) const;
    // Why a user cannot change the control now; empty when they can.
    QString refusalOf(const QString &name) const;

    // The program's changes: change rules only, no actions.
    void setText(const QString &name, const QString &text);
    void setChecked(const QString &name, bool checked);
    void setIndex(const QString &name, int index);
    // A list index read from a block: one the list has is selected; another
    // selects nothing and is kept as read.
    void setIndexRaw(const QString &name, quint64 index);
    // A value read that the selected item stands for but does not equal; it
    // is written back as read until the user chooses.
    void keepRaw(const QString &name, quint64 raw);
    void setValue(const QString &name, int value);
    void setCaption(const QString &name, const QString &caption, const QString &colour = {});
    void setItems(const QString &name, const QStringList &items);
    void setEnabled(const QString &name, bool enabled);
    void setVisible(const QString &name, bool visible);
    // The same by a control's id (idOf), for the codec's walks.
    void setTextAt(int id, const QString &text);
    void setCheckedAt(int id, bool checked);
    void setIndexAt(int id, int index);
    void setIndexRawAt(int id, quint64 index);
    void setValueAt(int id, int value);
    void setCaptionAt(int id, const QString &caption, const QString &colour);
    // A text read that the control's mask and rules would change: shown as
    // read, and kept until a user's edit or the program's next setText.
    void setTextAsReadAt(int id, const QString &text);
    // A default as the tables write it: a text, a caption, "1"/"0" for a
    // tick, an index or a value, by the control's kind.
    void assign(const QString &name, const QString &value);
    // The value a bit of a bit set reads: ticked, an item other than 0, or
    // the second of its captions; and the same set back.
    bool truth(int id) const;
    void setTruth(int id, bool on);

    // A user's changes. The ones that return a text return why the control
    // refused, or an empty text.
    struct Typed
    {
        QString text;
        int caret;
    };
    // A key typed at the caret: what the text would become, or nothing.
    std::optional<Typed> typeKey(const QString &name, const QString &text, int caret,
                                 QChar key) const;
    // Whether every character of a masked edit's text passes its key filter.
    bool filterAccepts(const QString &name, const QString &text) const;
    // The whole text after a user's change (a typed key, a paste).
    void edit(const QString &name, const QString &text);
    // The control loses the focus: its exit rules.
    void leave(const QString &name);
    void spin(const QString &name, bool up);
    QString tick(const QString &name, bool checked);
    QString choose(const QString &name, int index);
    QString spinTo(const QString &name, int value);
    QString click(const QString &name);

    // Flags of the form that rules and fields read.
    bool DistanceInHundreds() const { return m_distanceInHundreds; }
    void setDistanceInHundreds(bool on);
    bool EraControlsDisabled() const { return m_eraControlsDisabled; }
    void ApplyEraServiceOn();
    void ApplyEraServiceOff();
    // The facts from outside the form (owned by the caller, which calls
    // inputsChanged after changing them).
    const FormInputs &inputs() const { return *m_inputs; }
    void setInputs(const FormInputs *inputs);
    void inputsChanged();
    IoVariant DeviceIoVariant() const { return m_ioVariant; }
    // The form for a terminal type; offline work uses the standard one.
    void AdaptToDeviceType(IoVariant variant);
    // What a terminal's first identity does to the form: the emergency-call
    // controls off, then the layout of its device type.
    void setUpForDeviceType(const QString &deviceType);

    // Record tables.
    QStringList tableNames() const { return m_tableOrder; }
    const RecordTable &table(const QString &name) const;
    void setRecordText(const QString &table, int record, int column, const QString &text);
    void setCurrentRecord(const QString &table, int record);
    void resetTable(const QString &table);

    // The block last decoded: bytes no field models are written back from it.
    const QByteArray &baseBlock() const { return m_baseBlock; }
    void setBaseBlock(const QByteArray &block) { m_baseBlock = block; }

    // Values a decoder holds until a later field is known.
    struct HeldBack
    {
        std::optional<quint64> distance; // waits for the protocol's unit
    };
    HeldBack &heldBack() { return m_heldBack; }

    // Messages and questions raised while editing go to the prompter: the
    // window's message boxes, the tool's stderr. Without one, warnings are
    // only counted and questions answered No.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    Prompter *prompter() const { return m_prompter; }
    void warn(const QString &text);
    // What the program changed on its own, for the log.
    void note(const QString &text) { emit noted(text); }
    // A read button asks the terminal for the identifier of target 1..7.
    void wantIdentifier(int target) { emit identifierWanted(target); }
    // An action asks the window to put the focus on a control.
    void wantFocus(const QString &name) { emit focusWanted(name); }
    bool ask(const QString &text);

    // Many program changes as one: rules and signals once at the end.
    class Batch
    {
    public:
        explicit Batch(ConfigModel &model);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ConfigModel &m_model;
    };

signals:
    void controlChanged(const QString &name);
    void tableChanged(const QString &name);
    void focusWanted(const QString &name);
    void noted(const QString &text);
    void identifierWanted(int target);

private:
    struct Control
    {
        const ControlDeclaration *declaration;
        EditMask mask;
        int container = -1;
        bool containerIsGroup = false;
    };
    void addControl(const ControlDeclaration &declaration);
    void linkContainers();
    void applyFormValues();
    void setFormValue(int id);
    void changed(int id);
    void finishChange();
    void recomputeStates();
    bool computeEnabled(int id) const;
    bool rulesHold(int id, QString *why) const;
    ControlState &mutableState(int id) { return m_states[id]; }
    QString userChanged(int id);
    int require(const QString &name) const;

    const ConfigSchema &m_schema;
    std::vector<Control> m_controls;
    std::vector<ControlState> m_states;
    std::vector<int> m_order; // containers before what they hold
    QHash<QString, int> m_ids;
    QHash<const void *, int> m_pointerIds;
    std::vector<int> m_rowIdPool;
    std::vector<int> m_rowIdStart;
    std::vector<int> m_rowGroup;
    QStringList m_names;
    QHash<QString, RecordTable> m_tables;
    QHash<QString, const RecordTableDeclaration *> m_tableDeclarations;
    QStringList m_tableOrder;
    std::vector<bool> m_dirty;
    std::vector<int> m_dirtyList;
    int m_batchDepth = 0;
    bool m_distanceInHundreds = false;
    bool m_eraControlsDisabled = true;
    const FormInputs *m_inputs = &NoFormInputs;
    IoVariant m_ioVariant = IoVariant::Standard;
    QByteArray m_baseBlock;
    HeldBack m_heldBack;
    Prompter *m_prompter = nullptr;
};

} // namespace tk
