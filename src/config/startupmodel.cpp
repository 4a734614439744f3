/*
 * Attaches the prompter before the two steps that reshape the model, so it is set when they run.
 */
#include "config/startupmodel.h"

#include "config/configmodel.h"

namespace tk {

void PrepareStartupModel(ConfigModel &model, const QString &deviceType, Prompter *prompter)
{
    model.setPrompter(prompter);
    model.ApplyEraServiceOff();
    model.AdaptToDeviceType(IoVariantForDeviceType(deviceType));
}

} // namespace tk
