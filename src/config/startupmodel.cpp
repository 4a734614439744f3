#include "config/startupmodel.h"

#include "config/configmodel.h"
#include "config/toolsettings.h"

namespace tk {

void PrepareStartupModel(ConfigModel &model, const QString &deviceType, Prompter *prompter)
{
    LoadToolSettings(model);
    model.setPrompter(prompter);
    model.ApplyEraServiceOff();
    model.AdaptToDeviceType(IoVariantForDeviceType(deviceType));
}

} // namespace tk
