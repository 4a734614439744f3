// Encoding and decoding a whole configuration block through the model: the
// product's tables as they stand, and a whole block of fields stood in by
// the first stretch's rows repeated over offsets 14..2013, each copy with
// controls of its own.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/stretchtables.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace tk;

// The constructor builds the whole schema once, and the members own all that it refers to. Every
// copied row and control gets names of its own, made by renamed(), so that a field of copy 3 meets
// the control of copy 3 and not the one of copy 0.
class RepeatedSchema
{
public:
    RepeatedSchema()
    {
        const Stretch &general = GeneralStretch;
        constexpr int first = 14;
        // One copy covers offsets 14..96, which is 97 - 14 = 83 bytes.
        constexpr int width = 97 - first;
        m_rows.push_back({0, first, ReservedField{}});
        int copies = 0;
        // A copy is added only while it fits whole before the checksum. With the fields ending at
        // offset 2013, 24 copies fit: 14 + 24 * 83 = 2006, and a 25th would run to 2089.
        for (int base = first; base + width <= ConfigBlock::ChecksumOffset; base += width) {
            for (const ControlDeclaration &c : general.controls) {
                ControlDeclaration copy = c;
                copy.name = renamed(c.name, copies);
                // The copies get new names, so a parent or an enabling condition carried over
                // would still refer to the first stretch's own controls. Both are cleared, and
                // each copied control stands alone.
                copy.parent = nullptr;
                copy.enabledWhen = {};
                m_controls.push_back(copy);
            }
            for (const FieldRow &row : general.rows) {
                // Offsets 0..13 are already covered by the reserved row pushed before the loop.
                if (row.offset < first)
                    continue;
                FieldRow copy = row;
                // The row keeps its distance from the start of its copy: a row at 20 in copy 2,
                // whose base is 180, lands at 20 - 14 + 180 = 186.
                copy.offset = row.offset - first + base;
                copy.group = row.group ? renamed(row.group, copies) : nullptr;
                copy.encoding = renamedEncoding(row, copies);
                m_rows.push_back(copy);
            }
            ++copies;
        }
        const int end = m_rows.back().offset + m_rows.back().size;
        // The bytes left over after the last copy become one reserved row, so the rows reach up to
        // the checksum.
        if (end < ConfigBlock::ChecksumOffset)
            m_rows.push_back({end, ConfigBlock::ChecksumOffset - end, ReservedField{}});
        // Made last, when both vectors have their final size: a view taken earlier would dangle
        // after a push_back that reallocates.
        m_stretch = Stretch{"repeated", 0, ConfigBlock::ChecksumOffset - 1, m_rows, m_controls};
        m_schema = ConfigSchema{std::span<const Stretch>(&m_stretch, 1)};
    }

    const ConfigSchema &schema() const { return m_schema; }
    int controls() const { return int(m_controls.size()); }

private:
    // The returned pointer lives as long as this object. A control and the field that names it ask
    // separately, so they get equal text in two strings, not one shared pointer.
    const char *renamed(const char *name, int copy)
    {
        return m_names.emplace_back(std::string(name) + "_" + std::to_string(copy)).c_str();
    }

    FieldEncoding renamedEncoding(const FieldRow &row, int copy)
    {
        return std::visit(
            [&](const auto &e) -> FieldEncoding {
                using E = std::decay_t<decltype(e)>;
                // A custom field becomes a plain number on its first control, so its controls list
                // must not be empty.
                if constexpr (std::is_same_v<E, CustomField>) {
                    return NumberField{renamed(e.controls[0], copy)}; // the distance
                } else if constexpr (std::is_same_v<E, BitSetField>) {
                    // The bits need an owner that outlives this call, and the field is made from
                    // them after the last one is in.
                    std::vector<Bit> &bits = m_bits.emplace_back();
                    for (const Bit &b : e.bits)
                        bits.push_back({b.bit, renamed(b.control, copy)});
                    return BitSetField{bits};
                } else if constexpr (requires { e.control; }) {
                    E renamedField = e;
                    renamedField.control = renamed(e.control, copy);
                    return renamedField;
                } else {
                    // An encoding without a control has nothing to rename.
                    return e;
                }
            },
            row.encoding);
    }

    // Deques, because emplace_back leaves the elements already there in place. A vector would move
    // its strings as it grew, and the c_str() of a short one would dangle.
    std::deque<std::string> m_names;
    std::deque<std::vector<Bit>> m_bits;
    std::vector<ControlDeclaration> m_controls;
    std::vector<FieldRow> m_rows;
    Stretch m_stretch{};
    ConfigSchema m_schema{};
};

const RepeatedSchema &repeated()
{
    static const RepeatedSchema schema;
    return schema;
}

void encode(benchmark::State &state, const ConfigSchema &schema)
{
    ConfigModel model(schema);
    // Kept outside the loop, so that its buffer can be reused from one iteration to the next.
    QByteArray block;
    for (auto _ : state) {
        EncodeConfigBlock(model, block);
        benchmark::DoNotOptimize(block.data());
    }
}

// Decoding a block that differs from what the form shows, as a read does.
void decode(benchmark::State &state, const ConfigSchema &schema)
{
    ConfigModel source(schema);
    QByteArray block;
    EncodeConfigBlock(source, block);
    // Gives neighbouring offsets different values within 0..63: offset 14 gets 518 & 0x3F = 6,
    // offset 15 gets 555 & 0x3F = 43. The first 14 bytes stay as encoded.
    for (int i = 14; i < ConfigBlock::ChecksumOffset; ++i)
        block[i] = char((i * 37) & 0x3F);
    ConfigModel other(schema);
    QByteArray otherBlock;
    EncodeConfigBlock(other, otherBlock);
    ConfigModel model(schema);
    bool flip = false;
    for (auto _ : state) {
        // The two blocks take turns, otherBlock first. The same block each time would find its
        // values already in the model from the second iteration on.
        DecodeConfigBlock(model, flip ? block : otherBlock);
        flip = !flip;
        benchmark::ClobberMemory();
    }
}

void BM_EncodeProductTables(benchmark::State &state)
{
    encode(state, ProductSchema());
}

void BM_DecodeProductTables(benchmark::State &state)
{
    decode(state, ProductSchema());
}

void BM_EncodeWholeBlock(benchmark::State &state)
{
    // The schema is built while the arguments are evaluated, before the timed loop starts.
    encode(state, repeated().schema());
    state.counters["controls"] = repeated().controls();
}

void BM_DecodeWholeBlock(benchmark::State &state)
{
    decode(state, repeated().schema());
    state.counters["controls"] = repeated().controls();
}

} // namespace

BENCHMARK(BM_EncodeProductTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeProductTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeWholeBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeWholeBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
