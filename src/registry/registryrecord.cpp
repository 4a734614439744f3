#include "registry/registryrecord.h"

namespace tk {

namespace {

struct ResultNameRow
{
    RegistryRecord::Result result;
    const char *name;
};

// The names the registry stores and the CLI prints; never renamed, since
// records of older versions carry them.
constexpr ResultNameRow ResultNames[] = {
    {RegistryRecord::Result::Verified, "verified"},
    {RegistryRecord::Result::WrittenUnchecked, "written-unchecked"},
    {RegistryRecord::Result::WrittenNotVerified, "written-not-verified"},
    {RegistryRecord::Result::Failed, "failed"},
    {RegistryRecord::Result::Cancelled, "cancelled"},
};

} // namespace

QString ResultName(RegistryRecord::Result result)
{
    for (const ResultNameRow &row : ResultNames) {
        if (row.result == result)
            return QString::fromLatin1(row.name);
    }
    return {};
}

std::optional<RegistryRecord::Result> ResultFromName(const QString &name)
{
    for (const ResultNameRow &row : ResultNames) {
        if (name == QLatin1String(row.name))
            return row.result;
    }
    return std::nullopt;
}

} // namespace tk
