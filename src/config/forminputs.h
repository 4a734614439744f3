#pragma once

namespace tk {

// Facts from outside the form that its enabling rules read. The device
// session owns them and tells the model when they change; a model without a
// session sees no terminal.
struct FormInputs
{
    bool terminalInteractive = false; // connected, and answering requests
};

inline constexpr FormInputs NoFormInputs{};

} // namespace tk
