// GPRS, server, operator white list, voice and SMS fields (offsets 97..563).
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/fieldcodec.h"
#include "config/networklists.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

#include "common/cp1251.h"

namespace tk {

namespace {

constexpr const char *Gsm = "GSM";
constexpr const char *Gprs = QT_TRANSLATE_NOOP("Form", "Параметры GPRS");
constexpr const char *GsmLink = QT_TRANSLATE_NOOP("Form", "Параметры связи");
constexpr const char *Era = QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС");
constexpr const char *EraLink = QT_TRANSLATE_NOOP("Form", "Параметры связи");
constexpr const char *WhiteList = QT_TRANSLATE_NOOP("Form", "Белый список");
constexpr const char *Voice = QT_TRANSLATE_NOOP("Form", " Голосовая связь ");
constexpr const char *Sms = " SMS ";
constexpr const char *Networks = "MCC (Mobile Country Code) / MNC(Mobile Network Code)";

constexpr EditRule AttemptTimeRule =
    DigitsRule(3, 255, {.emptyText = "30", .below = 1, .belowText = "1"});
constexpr EditRule AttemptsRule =
    DigitsRule(2, 10, {.emptyText = "5", .below = 2, .belowText = "2"});
constexpr EditRule WaitRule = DigitsRule(2, 20, {.emptyText = "5", .below = 5, .belowText = "5"});
constexpr EditRule ResendRule = DigitsRule(1, 5, {.emptyText = "3", .below = 1, .belowText = "1"});
constexpr EditRule RingsRule = DigitsRule(3, 10, {.emptyText = "3"});
// At most 3 characters: the value's maximum is 255.
constexpr EditRule SmsLifeRule = DigitsRule(3, 255);
constexpr EditRule BalanceCodeRule{.maxLength = 9};
constexpr EditRule PingRule{.spin = SpinRule{1, 5, 3600}};
constexpr EditRule RecordsRule{.spin = SpinRule{1, 1, 25}};
constexpr EditRule LevelRule{.spin = SpinRule{1, 0, 10}};

constexpr const char *ProtocolItems[] = {QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС"), "TELAR-Track"};
constexpr const char *MethodItems[] = {QT_TRANSLATE_NOOP("Form", "- с подтверждением  "),
                                       QT_TRANSLATE_NOOP("Form", "- простой метод"), ""};
constexpr const char *LanguageItems[] = {QT_TRANSLATE_NOOP("Form", " - русский")};
constexpr const char *WhiteListCaptions[] = {QT_TRANSLATE_NOOP("Form", "Отключена"),
                                             QT_TRANSLATE_NOOP("Form", "Включена")};

// The access point triple, stored as "point,login,password".
bool encodeAccessPoint(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const QString joined = m.state(QStringLiteral("TochkaDostupaAPNEdit")).text + QLatin1Char(',') +
                           m.state(QStringLiteral("LoginAPNEdit")).text + QLatin1Char(',') +
                           m.state(QStringLiteral("ParrolAPNEdit")).text;
    const QByteArray bytes = ToCp1251(joined).left(64);
    block.replace(offset, bytes.size(), bytes);
    return true;
}

// Without two commas (a block another program wrote): no comma, all of it is
// the access point; one comma, the access point and the login.
void decodeAccessPoint(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString text = FromCp1251Field(QByteArrayView(block).sliced(offset, 64));
    const qsizetype first = text.indexOf(QLatin1Char(','));
    const QString rest = first < 0 ? QString() : text.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    m.setText(QStringLiteral("TochkaDostupaAPNEdit"), first < 0 ? text : text.left(first));
    m.setText(QStringLiteral("LoginAPNEdit"), second < 0 ? rest : rest.left(second));
    m.setText(QStringLiteral("ParrolAPNEdit"), second < 0 ? QString() : rest.mid(second + 1));
}

bool encodeProtocol(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const ControlState &s = m.state(QStringLiteral("ProtokolComboBox"));
    block[offset] = char(s.raw ? *s.raw : quint64(qMax(s.index, 0)));
    return true;
}

// The unit first, then the selection, without the user's change handler.
void decodeProtocol(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint8 index = quint8(block.at(offset));
    ApplyProtocolUnit(m, index);
    m.setIndexRaw(QStringLiteral("ProtokolComboBox"), index);
}

constexpr quint32 Russian = 95;

// The list has one item; another value read is kept as it was.
bool encodeLanguage(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    const ControlState &s = m.state(QStringLiteral("LanguageVoiceCommunicationComboBox"));
    WriteField(block, offset, 4, s.raw ? *s.raw : (s.index == 0 ? Russian : 0));
    return true;
}

void decodeLanguage(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString combo = QStringLiteral("LanguageVoiceCommunicationComboBox");
    const quint64 value = ReadField(block, offset, 4);
    m.setIndex(combo, 0);
    if (value != Russian)
        m.keepRaw(combo, value);
}

// The displays beside the track bars show their positions.
void showLevels(ConfigModel &m)
{
    m.setCaption(QStringLiteral("MicrLEDDisplay"),
                 QString::number(m.state(QStringLiteral("RegMicrophTrackBar")).value));
    m.setCaption(QStringLiteral("DinamikLEDDisplay"),
                 QString::number(m.state(QStringLiteral("RegDinamikTrackBar")).value));
}

void levelChanged(ConfigModel &m, const QString &)
{
    showLevels(m);
}

// The protocol goes back to item 1 and its unit with it; the distance then
// gets the reset value of that unit.
void afterReset(ConfigModel &m)
{
    m.setDistanceInHundreds(false);
    const QString distance = QStringLiteral("SendMessageDistanceTravelEdit");
    if (const ControlDecl *decl = m.declOf(distance); decl && decl->resetFor)
        m.assign(distance, decl->resetFor(m, {})); // by the unit alone
    showLevels(m);
}

constexpr ControlDecl phone(const char *name, const char *page, const char *group,
                            const char *caption, const EditRule &rule)
{
    return {.name = name, .place = {Gsm, page, group, caption}, .rule = &rule, .form = ""};
}

constexpr auto Controls = Joined(
    std::array{
        ControlDecl{.name = "TochkaDostupaAPNEdit",
                    .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Точка доступа (APN)")},
                    .rule = &AccessPointRule,
                    .form = "internet"},
        ControlDecl{.name = "LoginAPNEdit",
                    .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Логин")},
                    .rule = &LoginRule,
                    .form = ""},
        ControlDecl{.name = "ParrolAPNEdit",
                    .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Пароль")},
                    .rule = &PasswordRule,
                    .form = ""},
        ControlDecl{.name = "IPTelematServerMaskEdit",
                    .kind = ControlKind::MaskEdit,
                    .place = {Gsm, Gprs, QT_TRANSLATE_NOOP("Form", "Телематический сервер"), "IP"},
                    .rule = &IpRule,
                    .mask = IpMask,
                    .form = ""},
        ControlDecl{.name = "PortTelematServerMaskEdit",
                    .kind = ControlKind::MaskEdit,
                    .place = {Gsm, Gprs, QT_TRANSLATE_NOOP("Form", "Телематический сервер"),
                              QT_TRANSLATE_NOOP("Form", "порт")},
                    .rule = &PortRule,
                    .mask = PortMask,
                    .form = ""},
        ControlDecl{.name = "PingServerCheckBox",
                    .kind = ControlKind::CheckBox,
                    .place = {Gsm, Gprs, nullptr,
                              QT_TRANSLATE_NOOP("Form", "Поддерживать соединение с сервером")},
                    .form = "0",
                    .resetMode = ResetMode::Keep},
        ControlDecl{.name = "IntervalPingSpinEdit",
                    .kind = ControlKind::SpinEdit,
                    .place = {Gsm, Gprs, nullptr,
                              QT_TRANSLATE_NOOP("Form", "Интервал передачи пинга"),
                              QT_TRANSLATE_NOOP("Form", "секунд")},
                    .rule = &PingRule,
                    .form = "90",
                    .resetMode = ResetMode::Keep},
        ControlDecl{
            .name = "SendCurrentStateCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Передавать вместо пинга, сообщение о текущем состоянии")},
            .form = "1"},
        ControlDecl{
            .name = "EnableGPRSRoumingCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Запретить GPRS в роуминге")},
            .form = "1"},
        ControlDecl{
            .name = "ProtokolComboBox",
            .kind = ControlKind::ComboBox,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Протокол обмена с телематическим сервером")},
            .items = ProtocolItems,
            .form = "1",
            .enabledWhen = WhileStandardLayout,
            .onUserChange = ProtokolComboBoxChange},
        ControlDecl{.name = "MethodUseServicesComboBox",
                    .kind = ControlKind::ComboBox,
                    .place = {Era, EraLink, nullptr,
                              QT_TRANSLATE_NOOP("Form", "Метод использования услуг")},
                    .items = MethodItems,
                    .form = "1",
                    .parent = "ERAPanel2"},
        ControlDecl{
            .name = "MinimalRecordSpinEdit",
            .kind = ControlKind::SpinEdit,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Минимальное количество записей в пакете данных")},
            .rule = &RecordsRule,
            .form = "1",
            .enabledWhen = WhileEraServiceOff,
            .hidden = true},
        ControlDecl{.name = "TimeAttemptConnectEdit",
                    .place = {Gsm, Gprs, nullptr,
                              QT_TRANSLATE_NOOP(
                                  "Form", "Время между попытками установить соединение с сервером"),
                              QT_TRANSLATE_NOOP("Form", "минут")},
                    .rule = &AttemptTimeRule,
                    .form = "30"},
        ControlDecl{.name = "NumberAttemptsConnectionEdit",
                    .place = {Gsm, Gprs, nullptr,
                              QT_TRANSLATE_NOOP(
                                  "Form", "Количество попыток установления соединения с сервером")},
                    .rule = &AttemptsRule,
                    .form = "5"},
        ControlDecl{.name = "TimeWaitFromServerEdit",
                    .place = {Gsm, Gprs, nullptr,
                              QT_TRANSLATE_NOOP(
                                  "Form", "Время ожидания подтверждения на отправленный пакет"),
                              QT_TRANSLATE_NOOP("Form", "секунд")},
                    .rule = &WaitRule,
                    .form = "5",
                    .enabledWhen = WhileEraServiceOn},
        ControlDecl{
            .name = "NumberAttemptsResendPacketsEdit",
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP(
                          "Form",
                          "Количество попыток повторной отправки неподтверждённого пакета")},
            .rule = &ResendRule,
            .form = "3",
            .reset = "6",
            .enabledWhen = WhileEraServiceOn},
        ControlDecl{
            .name = "WhiteListButton",
            .kind = ControlKind::Button,
            .place = {Era, WhiteList, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Функция использования \"белый список\" сетей GSM"),
                      nullptr,
                      QT_TRANSLATE_NOOP(
                          "Form",
                          "Показывает, включён ли белый список в конфигурации; меняется при чтении "
                          "конфигурации и при сбросе значений")},
            .items = WhiteListCaptions,
            .form = QT_TRANSLATE_NOOP("Form", "Включена"),
            .parent = "ERAPanel7"},
        ControlDecl{
            .name = "WhiteListExplanationLabel",
            .kind = ControlKind::Label,
            .place = {Era, WhiteList},
            .form = QT_TRANSLATE_NOOP(
                "Form", "Список сетей GSM, в которых разрешена пакетная передача данных. Если этот "
                        "список пуст, то пакетная передача данных запрещена"),
            .resetMode = ResetMode::None,
            .parent = "ERAPanel7"},
    },
    NetworkEdits<"MCCEdit", "MNCEdit">({Era, WhiteList, Networks, "ERAPanel7"}),
    std::array{
        ControlDecl{
            .name = "ModeAuditionCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Режим прослушивания")},
            .form = "0"},
        ControlDecl{
            .name = "RegMicrophTrackBar",
            .kind = ControlKind::TrackBar,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Чувствительн. микрофона")},
            .rule = &LevelRule,
            .form = "10",
            .onUserChange = levelChanged},
        ControlDecl{
            .name = "MicrLEDDisplay",
            .kind = ControlKind::Label,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Чувствительн. микрофона")},
            .form = "10",
            .resetMode = ResetMode::None},
        ControlDecl{
            .name = "RegDinamikTrackBar",
            .kind = ControlKind::TrackBar,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Громкость динамика")},
            .rule = &LevelRule,
            .form = "10",
            .onUserChange = levelChanged},
        ControlDecl{
            .name = "DinamikLEDDisplay",
            .kind = ControlKind::Label,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Громкость динамика")},
            .form = "10",
            .resetMode = ResetMode::None},
        phone("EnablePhoneNumberEdit1", GsmLink, Voice,
              QT_TRANSLATE_NOOP(
                  "Form", "Телефонные номера, с которых разрешен прием входящих вызовов и SMS"),
              Phone15Rule),
        phone("EnablePhoneNumberEdit2", GsmLink, Voice, nullptr, Phone15Rule),
        phone("EnablePhoneNumberEdit3", GsmLink, Voice, nullptr, Phone15Rule),
        phone("EnablePhoneNumberEdit4", GsmLink, Voice, nullptr, Phone15Rule),
        phone("EnablePhoneNumberEdit5", GsmLink, Voice, nullptr, Phone15Rule),
        ControlDecl{
            .name = "NumberRingsEdit",
            .place = {Gsm, GsmLink, Voice,
                      QT_TRANSLATE_NOOP(
                          "Form", "Количество гудков до автоответа (0 - автоответ отключен)")},
            .rule = &RingsRule,
            .form = "3"},
        phone("TelephoneNumberOutCallEdit", GsmLink, Voice,
              QT_TRANSLATE_NOOP("Form", "Телефонный номер для совершения исходящего вызова"),
              Phone15Rule),
        ControlDecl{.name = "SMSGroupBox",
                    .kind = ControlKind::GroupBox,
                    .place = {Gsm, GsmLink, nullptr, Sms},
                    .form = "1"},
        phone("TelephoneNumberForSendSMSEdit", GsmLink, Sms,
              QT_TRANSLATE_NOOP("Form", "Номер сервера"), Phone16Rule),
        phone("TelephoneNumberForSendSMSWarningEdit", GsmLink, Sms,
              QT_TRANSLATE_NOOP("Form", "Номер для отправки тревожных сообщений"), Phone16Rule),
        ControlDecl{
            .name = "ParolSMSMaskEdit",
            .kind = ControlKind::MaskEdit,
            .place = {Gsm, GsmLink, Sms, QT_TRANSLATE_NOOP("Form", "Пароль")},
            .rule = &MaskedDigitsRule,
            .mask = FourDigitsMask,
            .form = "",
            .resetFor = [](const ConfigModel &,
                           const ResetParameters &parameters) { return parameters.smsPassword; }},
        ControlDecl{.name = "TimeLiveSMSComandEdit",
                    .place = {Gsm, GsmLink, Sms,
                              QT_TRANSLATE_NOOP("Form", "Время жизни SMS команд"),
                              QT_TRANSLATE_NOOP("Form", "минут")},
                    .rule = &SmsLifeRule,
                    .form = "5"},
        ControlDecl{.name = "LanguageVoiceCommunicationComboBox",
                    .kind = ControlKind::ComboBox,
                    .place = {Era, EraLink, nullptr,
                              QT_TRANSLATE_NOOP("Form", "Язык для голосового общения")},
                    .items = LanguageItems,
                    .form = "0",
                    .resetMode = ResetMode::Keep,
                    .parent = "ERAPanel2"},
        ControlDecl{.name = "CodeCheckBalanceEdit",
                    .place = {Gsm, GsmLink, nullptr,
                              QT_TRANSLATE_NOOP(
                                  "Form", "Код для проверки баланса лицевого счета SIM-карты")},
                    .rule = &BalanceCodeRule,
                    .form = "",
                    .enabledWhen = WhileEraServiceOff},
    });

constexpr const char *AccessPointControls[] = {"TochkaDostupaAPNEdit", "LoginAPNEdit",
                                               "ParrolAPNEdit"};
constexpr const char *ProtocolControls[] = {"ProtokolComboBox"};
constexpr const char *LanguageControls[] = {"LanguageVoiceCommunicationComboBox"};

constexpr auto Rows = Joined(
    std::array{
        FieldRow{97, 64, CustomField{AccessPointControls, encodeAccessPoint, decodeAccessPoint}},
        FieldRow{161, 32, AddressField{"IPTelematServerMaskEdit", "PortTelematServerMaskEdit"}},
        FieldRow{193, 1, FlagField{"PingServerCheckBox", FlagSense::ExactlyOne}},
        FieldRow{194, 2, ValueField{"IntervalPingSpinEdit"}},
        FieldRow{196, 1, FlagField{"SendCurrentStateCheckBox"}},
        FieldRow{197, 1, FlagField{"EnableGPRSRoumingCheckBox", FlagSense::Inverted}},
        FieldRow{198, 1, CustomField{ProtocolControls, encodeProtocol, decodeProtocol}},
        FieldRow{199, 1, ListIndexField{"MethodUseServicesComboBox"}},
        FieldRow{200, 1, ValueField{"MinimalRecordSpinEdit"}},
        FieldRow{201, 65, ReservedField{}},
        FieldRow{266, 2, NumberField{"TimeAttemptConnectEdit"}},
        FieldRow{268, 1, NumberField{"NumberAttemptsConnectionEdit"}},
        FieldRow{269, 1, NumberField{"TimeWaitFromServerEdit"}},
        FieldRow{270, 1, NumberField{"NumberAttemptsResendPacketsEdit"}},
        FieldRow{271, 1, FlagField{"WhiteListButton"}},
    },
    NetworkRows<"MCCEdit", "MNCEdit">(272),
    std::array{
        FieldRow{412, 1, FlagField{"ModeAuditionCheckBox", FlagSense::ExactlyOne}},
        FieldRow{413, 1, ValueField{"RegMicrophTrackBar"}},
        FieldRow{414, 1, ValueField{"RegDinamikTrackBar"}},
        FieldRow{415, 16, TextField{"EnablePhoneNumberEdit1"}},
        FieldRow{431, 16, TextField{"EnablePhoneNumberEdit2"}},
        FieldRow{447, 16, TextField{"EnablePhoneNumberEdit3"}},
        FieldRow{463, 16, TextField{"EnablePhoneNumberEdit4"}},
        FieldRow{479, 16, TextField{"EnablePhoneNumberEdit5"}},
        FieldRow{495, 1, NumberField{"NumberRingsEdit"}},
        FieldRow{496, 16, TextField{"TelephoneNumberOutCallEdit"}},
        FieldRow{512, 1, FlagField{"SMSGroupBox", FlagSense::ExactlyOne}},
        FieldRow{513, 16, TextField{"TelephoneNumberForSendSMSEdit"}},
        FieldRow{529, 16, TextField{"TelephoneNumberForSendSMSWarningEdit"}},
        FieldRow{545, 4, MaskedDigitsField{"ParolSMSMaskEdit"}},
        FieldRow{549, 1, NumberField{"TimeLiveSMSComandEdit"}},
        FieldRow{550, 4, CustomField{LanguageControls, encodeLanguage, decodeLanguage}},
        FieldRow{554, 10, TextField{"CodeCheckBalanceEdit"}},
    });
static_assert(TilesExactly(Rows, 97, 563));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

const Stretch GsmStretch{
    .name = "GPRS, server, operator lists, voice, SMS",
    .begin = 97,
    .end = 563,
    .rows = Rows,
    .controls = Controls,
    .afterDecode = showLevels,
    .afterReset = afterReset,
};

} // namespace tk
