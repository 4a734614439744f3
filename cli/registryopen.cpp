#include "registryopen.h"

#include "registry/registrylocation.h"
#include "registry/registrysettings.h"

namespace tk::cli {

OpenedRegistry OpenRegistry(const QString &given)
{
    const QString location = given.isEmpty() ? RegistrySettings().location() : given;
    OpenedRegistry opened;
    opened.registry = Registry::open(location, &opened.error);
    // A location on the command line is the user's to correct.
    opened.badLocation = !opened.registry && !given.isEmpty() &&
                         !ParseRegistryLocation(location, QString(), nullptr);
    return opened;
}

} // namespace tk::cli
