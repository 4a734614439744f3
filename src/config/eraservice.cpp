/*
 * A protocol choice and a button click both repaint the button through ShowEraService and then
 * switch the service's controls, while only the protocol choice also enables or disables the
 * button and applies the distance unit.
 */
#include "config/eraservice.h"
#include "config/controlid.h"

#include "config/configmodel.h"

namespace tk {

namespace {

const QString Button = Control("ERAButton");

} // namespace

void ShowEraService(ConfigModel &m, bool on)
{
    m.setCaption(Button, QString::fromUtf8(on ? EraServiceOnCaption : EraServiceOffCaption),
                 on ? QStringLiteral("red") : QStringLiteral("blue"));
}

void ApplyProtocolUnit(ConfigModel &m, int index)
{
    // Set before the rule is looked up, because the distance edit's rule depends on the unit: a
    // text of 50 becomes 100 once hundreds are in use.
    m.setDistanceInHundreds(index == 0);
    if (index != 0 && index != 1)
        return;
    const QString edit = Control("SendMessageDistanceTravelEdit");
    const QString text = m.state(edit).text;
    // Text that does not parse as a number stays as typed.
    if (ParseFormNumber(text))
        m.setText(edit, ApplyExitRule(*m.ruleOf(edit), text));
}

void ProtokolComboBoxChange(ConfigModel &m, const QString &combo)
{
    const int index = m.state(combo).index;
    if (index == 0 && m.EraControlsDisabled()) {
        ShowEraService(m, true);
        m.setEnabled(Button, true);
        m.ApplyEraServiceOn();
    } else if (index == 1 && !m.EraControlsDisabled()) {
        ShowEraService(m, false);
        m.setEnabled(Button, false);
        m.ApplyEraServiceOff();
    }
    ApplyProtocolUnit(m, index);
}

void ERAButtonClick(ConfigModel &m, const QString &button)
{
    const bool on = m.state(button).caption == QString::fromUtf8(EraServiceOffCaption);
    ShowEraService(m, on);
    if (on)
        m.ApplyEraServiceOn();
    else
        m.ApplyEraServiceOff();
}

} // namespace tk
