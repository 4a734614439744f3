#include "requestresult.h"

#include "dialogue/responsecodes.h"

namespace tk::cli {

RequestResult::RequestResult(Terminal &terminal, std::uint8_t requestClass)
    : m_terminal(terminal)
    , m_class(requestClass)
{
    // An earlier result of the same class must not count for this request.
    m_terminal.dataArea().clearBytes(RespResult, 0, 2);
    connect(&m_terminal, &Terminal::mainPortBytesArrived, this, &RequestResult::look);
}

void RequestResult::look()
{
    const QByteArrayView body = m_terminal.dataArea().body(RespResult);
    if (!m_code && m_terminal.dataArea().lastLength(RespResult) >= 2 &&
        std::uint8_t(body[0]) == m_class)
        m_code = std::uint8_t(body[1]);
}

} // namespace tk::cli
