#pragma once

#include "dialogue/terminal.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace tk::cli {

// The terminal closes the answer to a download request with its result
// (response 128): a result while chunks are still awaited means that no more
// will come. The dialogue keeps only the last result of any request, so this
// takes it as each batch of bytes arrives.
class RequestResult : public QObject
{
public:
    RequestResult(Terminal &terminal, std::uint8_t requestClass);

    // The result code for the request class, once it came.
    std::optional<int> code() const { return m_code; }

private:
    void look();

    Terminal &m_terminal;
    std::uint8_t m_class;
    std::optional<int> m_code;
};

} // namespace tk::cli
