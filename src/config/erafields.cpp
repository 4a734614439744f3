// The emergency-call service switch and the panels of tab "ЭРА ГЛОНАСС"
// (offsets 733..982; the fields around the switch are not modelled yet).
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/stretchtables.h"

namespace tk {

namespace {

constexpr const char *Era = "ЭРА ГЛОНАСС";
constexpr const char *ServiceOff = "Разрешить услугу ЭРА";
constexpr const char *ServiceOn = "Запретить услугу ЭРА";
constexpr const char *Blue = "blue";
constexpr const char *Red = "red";

// The caption tells what a click will do; the next click follows it.
void ERAButtonClick(ConfigModel &m, const QString &button)
{
    if (m.state(button).caption == QString::fromUtf8(ServiceOff)) {
        m.setCaption(button, QString::fromUtf8(ServiceOn), QLatin1String(Red));
        m.ApplyEraServiceOn();
    } else {
        m.setCaption(button, QString::fromUtf8(ServiceOff), QLatin1String(Blue));
        m.ApplyEraServiceOff();
    }
}

bool encodeEraButton(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    block[offset] = m.state(QStringLiteral("ERAButton")).caption == QString::fromUtf8(ServiceOn);
    return true;
}

// Only the caption: the service's controls stay as they are.
void decodeEraButton(ConfigModel &m, const QByteArray &block, int offset)
{
    const bool on = block.at(offset) == 1;
    m.setCaption(QStringLiteral("ERAButton"), QString::fromUtf8(on ? ServiceOn : ServiceOff),
                 QLatin1String(on ? Red : Blue));
}

constexpr ControlSpec panel(const char *name, const char *page)
{
    return {.name = name,
            .kind = ControlKind::Panel,
            .place = {Era, page},
            .resetMode = ResetMode::None,
            .enabledWhen = WhileEraServiceOn};
}

constexpr ControlSpec Controls[] = {
    {.name = "ERAButton",
     .kind = ControlKind::Button,
     .place = {Era, "Настройки вызова"},
     .form = ServiceOff,
     .onClick = ERAButtonClick},
    panel("ERAPanel1", "Настройки вызова"),
    panel("ERAPanel2", "Параметры связи"),
    panel("ERAPanel3", "Параметры ТС"),
    panel("ERAPanel4", "Параметры ДА"),
    panel("ERAPanel5", " Профиль ускор."),
    panel("ERAPanel6", "Спецрежимы"),
    panel("ERAPanel7", "Белый список"),
    panel("ERAPanel8", "Черный список"),
};

constexpr const char *ButtonControls[] = {"ERAButton"};
constexpr FieldRow Rows[] = {
    {733, 43, KeptField{}},
    {776, 1, CustomField{ButtonControls, encodeEraButton, decodeEraButton}},
    {777, 206, KeptField{}},
};
static_assert(TilesExactly(Rows, 733, 982));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

const Stretch EraStretch{
    .name = "operating modes and emergency call",
    .begin = 733,
    .end = 982,
    .rows = Rows,
    .controls = Controls,
};

} // namespace tk
