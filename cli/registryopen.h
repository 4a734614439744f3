#pragma once

#include "registry/registry.h"

#include <memory>

namespace tk::cli {

// The registry that --registry names, else the one of the tool's settings.
struct OpenedRegistry
{
    std::unique_ptr<Registry> registry; // none: `error` says why
    QString error;
    bool badLocation = false; // the location given is not one the tool can use
};

OpenedRegistry OpenRegistry(const QString &given);

} // namespace tk::cli
