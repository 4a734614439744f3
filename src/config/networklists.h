#pragma once

#include "config/controldeclaration.h"
#include "config/fieldrow.h"
#include "config/sharedrules.h"
#include "config/tablebuilders.h"

#include <QtGlobal>

#include <utility>

namespace tk {

// The white and black lists of GSM networks: twenty networks each, an MCC
// and an MNC edit for each network, stored as seven bytes one after another.
inline constexpr int NetworksInAList = 20;

inline constexpr const char *NetworkCaptions[NetworksInAList] = {
    QT_TRANSLATE_NOOP("Form", "Сеть №1"),  QT_TRANSLATE_NOOP("Form", "Сеть №2"),
    QT_TRANSLATE_NOOP("Form", "Сеть №3"),  QT_TRANSLATE_NOOP("Form", "Сеть №4"),
    QT_TRANSLATE_NOOP("Form", "Сеть №5"),  QT_TRANSLATE_NOOP("Form", "Сеть №6"),
    QT_TRANSLATE_NOOP("Form", "Сеть №7"),  QT_TRANSLATE_NOOP("Form", "Сеть №8"),
    QT_TRANSLATE_NOOP("Form", "Сеть №9"),  QT_TRANSLATE_NOOP("Form", "Сеть №10"),
    QT_TRANSLATE_NOOP("Form", "Сеть №11"), QT_TRANSLATE_NOOP("Form", "Сеть №12"),
    QT_TRANSLATE_NOOP("Form", "Сеть №13"), QT_TRANSLATE_NOOP("Form", "Сеть №14"),
    QT_TRANSLATE_NOOP("Form", "Сеть №15"), QT_TRANSLATE_NOOP("Form", "Сеть №16"),
    QT_TRANSLATE_NOOP("Form", "Сеть №17"), QT_TRANSLATE_NOOP("Form", "Сеть №18"),
    QT_TRANSLATE_NOOP("Form", "Сеть №19"), QT_TRANSLATE_NOOP("Form", "Сеть №20")};

// Where a list sits on the form.
struct NetworkList
{
    const char *tab;
    const char *page;
    const char *group;
    const char *panel; // the panel whose state its edits follow
};

namespace detail {

template<FixedText Mcc, FixedText Mnc, int... I>
constexpr std::array<ControlDeclaration, 2 * sizeof...(I)>
NetworkEdits(NetworkList list, std::integer_sequence<int, I...>)
{
    const char *mcc[] = {Numbered<Mcc, I + 1>...};
    const char *mnc[] = {Numbered<Mnc, I + 1>...};
    std::array<ControlDeclaration, 2 * sizeof...(I)> edits{};
    for (std::size_t k = 0; k < sizeof...(I); ++k) {
        const Placement place{list.tab, list.page, list.group, NetworkCaptions[k]};
        edits[2 * k] = {.name = mcc[k],
                        .place = place,
                        .rule = &OperatorCodeRule,
                        .form = "",
                        .parent = list.panel};
        edits[2 * k + 1] = {.name = mnc[k],
                            .place = place,
                            .rule = &OperatorCodeRule,
                            .form = "",
                            .parent = list.panel};
    }
    return edits;
}

template<FixedText Mcc, FixedText Mnc, int... I>
constexpr std::array<FieldRow, sizeof...(I)> NetworkRows(int first,
                                                         std::integer_sequence<int, I...>)
{
    return {
        FieldRow{first + 7 * I, 7, OperatorField{Numbered<Mcc, I + 1>, Numbered<Mnc, I + 1>}}...};
}

} // namespace detail

// The edits of networks 1..20, named Mcc k and Mnc k.
template<FixedText Mcc, FixedText Mnc>
constexpr auto NetworkEdits(NetworkList list)
{
    return detail::NetworkEdits<Mcc, Mnc>(list, std::make_integer_sequence<int, NetworksInAList>{});
}

// The rows of networks 1..20 from offset `first`.
template<FixedText Mcc, FixedText Mnc>
constexpr auto NetworkRows(int first)
{
    return detail::NetworkRows<Mcc, Mnc>(first, std::make_integer_sequence<int, NetworksInAList>{});
}

} // namespace tk
