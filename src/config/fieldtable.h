#pragma once

#include "config/controlstate.h"
#include "config/editrules.h"

#include <QByteArray>
#include <span>

namespace tk {

class ConfigModel;

enum class Encoding
{
    Reserved,      // stays 0
    Constant,      // `formDefault` as a byte value; the decoder ignores it
    Number,        // unsigned, little-endian; shown as decimal (4 bytes: signed)
    Scaled,        // a decimal text times `scale`, rounded
    Text,          // Windows-1251, cut to the width, zero-filled
    MaskedDigits,  // four digit positions, a blank stored as "0"
    AddressText,   // IP mask and port mask as "IP:port", 32 bytes
    OperatorEntry, // MCC and MNC right-aligned in three characters each
    FlagByte,      // 1 when ticked; any non-zero ticks it
    FlagByteExact, // 1 when ticked; only 1 ticks it
    InvertedFlag,  // 1 when not ticked; only 1 unticks it
    BitSet,        // one bit per check box, bit i for controls[i]
    ListIndex,     // the selected item's index
    GroupValue,    // 1 while the group box is ticked (its own byte)
    Special,       // the row's own functions
};

// Where a control sits on the form.
struct Placement
{
    const char *tab = nullptr;
    const char *page = nullptr;  // inner page of the tab, or nullptr
    const char *group = nullptr; // group box caption, or nullptr
    const char *caption = nullptr;
    const char *unit = nullptr;
    const char *tooltip = nullptr;
};

using SpecialEncode = bool (*)(const ConfigModel &, QByteArray &block, int offset, QString *error);
using SpecialDecode = void (*)(ConfigModel &, const QByteArray &block, int offset);
using SpecialReset = QString (*)(const ConfigModel &);

// One field of the block and the control that edits it.
struct FieldRow
{
    int offset = 0;
    int size = 0;
    Encoding encoding = Encoding::Reserved;
    const char *control = nullptr;  // the control, or a second for address/operator pairs below
    const char *control2 = nullptr; // port mask, MNC edit
    std::span<const char *const> bits{}; // bit set controls, bit 0 first
    std::span<const char *const> bitCaptions{};
    const char *group = nullptr; // written only while this group box is ticked
    int scale = 1;
    ControlKind kind = ControlKind::Edit;
    const char *formDefault = nullptr; // text, "1"/"0" for ticks, index for lists
    const char *resetDefault = nullptr;
    const EditRule *rule = nullptr;
    const EditRule *hundredsRule = nullptr; // the rule while distances are in hundreds
    const char *mask = nullptr;             // '9' a digit position, anything else a literal
    const char *mask2 = nullptr;            // the second control's mask
    const char *formDefault2 = nullptr;
    std::span<const char *const> items{}; // combo box items
    Placement place{};
    SpecialEncode encode = nullptr;
    SpecialDecode decode = nullptr;
    SpecialReset reset = nullptr;         // a reset value that depends on the model
    const char *zeroUntickText = nullptr; // decoding 0 unticks `group` and shows this text
};

// A stretch of the block with its rows in offset order.
struct Stretch
{
    const char *name;
    int begin; // first offset
    int end;   // last offset
    std::span<const FieldRow> rows;
};

std::span<const Stretch> ConfigStretches();

// Group boxes with a check box of their own, and the controls inside them.
struct GroupSpec
{
    const char *name;
    const char *caption;
    std::span<const char *const> members;
    bool initiallyChecked;
};
std::span<const GroupSpec> ConfigGroups();

} // namespace tk
