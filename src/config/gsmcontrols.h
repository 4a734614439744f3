/*
 * Describes the controls whose values live in bytes 97..563, together with the edit rules and list
 * texts they use. Rules and item arrays come first because the table points at them; phone and
 * NetworkEdits then supply the repeated edits, and Joined merges everything into one constexpr
 * table. gsmfields.cpp binds that table to the byte rows by control name and defines the two
 * functions declared here. A track bar moved by the user runs levelChanged, which calls
 * showLevels, while decoding and reset reach showLevels without the handler.
 */
#pragma once

// The GPRS, GSM link and white-list controls, as the form shows them.
#include "config/controldeclaration.h"
#include "config/enablerules.h"
#include "config/eraservice.h"
#include "config/networklists.h"

namespace tk::gsm {

// A place starts with tab, page, group, caption and trailing unit, with nullptr for a level that
// does not apply. Swapping two of them still compiles, so check the order when adding a control.
inline constexpr const char *Gsm = "GSM";
inline constexpr const char *Gprs = QT_TRANSLATE_NOOP("Form", "Параметры GPRS");
// Has the same text as EraLink, but names a page of the Gsm tab. The tab in front of it is what
// keeps the two pages apart.
inline constexpr const char *GsmLink = QT_TRANSLATE_NOOP("Form", "Параметры связи");
// A second tab used by this table. The service method, the white list and the voice language are
// shown there, yet they are declared here because their bytes lie within this stretch.
inline constexpr const char *Era = QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС");
// Used with Era only. Controls on this page also name "ERAPanel2" as their parent.
inline constexpr const char *EraLink = QT_TRANSLATE_NOOP("Form", "Параметры связи");
// The page of the network list on the Era tab. Its button, explanation and network edits share the
// parent "ERAPanel7".
inline constexpr const char *WhiteList = QT_TRANSLATE_NOOP("Form", "Белый список");
// The blanks at both ends belong to the text, and so to the key a translation is looked up by.
// Trimming them would lose an existing translation.
inline constexpr const char *Voice = QT_TRANSLATE_NOOP("Form", " Голосовая связь ");
// Serves as the caption of SMSGroupBox and as the group of the edits inside it, so one constant
// keeps the two equal.
inline constexpr const char *Sms = " SMS ";
// The group text handed to NetworkEdits, which generates the MCCEdit and MNCEdit controls.
inline constexpr const char *Networks = "MCC (Mobile Country Code) / MNC(Mobile Network Code)";

// In minutes. The length alone would admit 999, so the limit of 255 is needed as well. Left empty,
// the edit gets 30, which is also its initial value; a typed 0 becomes 1.
inline constexpr EditRule AttemptTimeRule =
    DigitsRule(3, 255, {.emptyText = "30", .below = 1, .belowText = "1"});
// A server connection is attempted 2 to 10 times: 0 and 1 become 2, and an empty edit becomes 5.
inline constexpr EditRule AttemptsRule =
    DigitsRule(2, 10, {.emptyText = "5", .below = 2, .belowText = "2"});
// In seconds, 5 to 20. The lower bound has to wait until the edit is left: applied while typing,
// it would turn the 1 of 12 into 5 before the 2 arrives.
inline constexpr EditRule WaitRule =
    DigitsRule(2, 20, {.emptyText = "5", .below = 5, .belowText = "5"});
// One digit, 1 to 5. An empty edit becomes 3, the initial value, and 0 becomes 1.
inline constexpr EditRule ResendRule =
    DigitsRule(1, 5, {.emptyText = "3", .below = 1, .belowText = "1"});
// There is no lower bound because 0 has a meaning of its own: it switches automatic answering off.
// Only an empty edit is replaced, by 3.
inline constexpr EditRule RingsRule = DigitsRule(3, 10, {.emptyText = "3"});
// At most 3 characters: the value's maximum is 255.
inline constexpr EditRule SmsLifeRule = DigitsRule(3, 255);
// Nine characters leave one byte over in the ten-byte field at offset 554. A digit filter here
// would shut out the * and # that balance codes usually contain.
inline constexpr EditRule BalanceCodeRule{.maxLength = 9};
// In seconds. The upper bound of 3600 does not fit one byte, which is why the row at offset 194 is
// two bytes wide.
inline constexpr EditRule PingRule{.spin = SpinRule{1, 5, 3600}};
// Up to 25 records in a packet, stored in the single byte at offset 200.
inline constexpr EditRule RecordsRule{.spin = SpinRule{1, 1, 25}};
// Shared by the microphone and speaker track bars. Both start at 10, the top of the range, and so
// do the captions of their displays; change these initial values together.
inline constexpr EditRule LevelRule{.spin = SpinRule{1, 0, 10}};

// The position is the byte stored at offset 198 and also what ApplyProtocolUnit is given on
// decoding. Swapping the items would change the meaning of configurations already written.
inline constexpr const char *ProtocolItems[] = {QT_TRANSLATE_NOOP("Form", "ЭРА ГЛОНАСС"),
                                                "TELAR-Track"};
// Chosen by position, so the initial "1" is the simple method. The blank third item gives position
// 2 an entry in the list; removing it would leave that position without one.
inline constexpr const char *MethodItems[] = {QT_TRANSLATE_NOOP("Form", "- с подтверждением  "),
                                              QT_TRANSLATE_NOOP("Form", "- простой метод"), ""};
// Unlike the other lists, its position is not what gets stored: encodeLanguage turns item 0 into
// the code Russian.
inline constexpr const char *LanguageItems[] = {QT_TRANSLATE_NOOP("Form", " - русский")};
// Off first, then on, matching 0 and 1 of the flag at offset 271. The button's initial text
// repeats the second caption, so the two spellings must stay equal.
inline constexpr const char *WhiteListCaptions[] = {QT_TRANSLATE_NOOP("Form", "Отключена"),
                                                    QT_TRANSLATE_NOOP("Form", "Включена")};

// The code stored at offset 550 for the only item of LanguageItems. encodeLanguage writes it and
// decodeLanguage compares with it, so both follow a change here.
inline constexpr quint32 Russian = 95;

// The displays beside the track bars show their positions.
void showLevels(ConfigModel &m);

// Has the signature onUserChange expects. It is declared before the table because both track bars
// take its address.
void levelChanged(ConfigModel &m, const QString &);

// Builds an edit on the Gsm tab that starts empty. A nullptr caption is allowed: phone numbers 2
// to 5 pass it, so that the caption of the first stands for the whole column. The rule is kept by
// address and must have static storage.
constexpr ControlDeclaration phone(const char *name, const char *page, const char *group,
                                   const char *caption, const EditRule &rule)
{
    return {.name = name, .place = {Gsm, page, group, caption}, .rule = &rule, .form = ""};
}

// Three arrays are joined because NetworkEdits generates its own in the middle, and the checks in
// gsmfields.cpp need a single table. Labels have no byte row, and ResetMode::None keeps the
// general reset off them; the two level displays are refreshed by showLevels instead.
// MinimalRecordSpinEdit is hidden but still has its row at offset 200, so it cannot be dropped.
// The SMS password takes its reset value from the caller's ResetParameters. The waiting time and
// the resend count are enabled while the Era service is on, the record minimum and the balance
// code while it is off.
inline constexpr auto Controls = Joined(
    std::array{
        ControlDeclaration{
            .name = "TochkaDostupaAPNEdit",
            .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Точка доступа (APN)")},
            .rule = &AccessPointRule,
            .form = "internet"},
        ControlDeclaration{.name = "LoginAPNEdit",
                           .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Логин")},
                           .rule = &LoginRule,
                           .form = ""},
        ControlDeclaration{.name = "ParrolAPNEdit",
                           .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Пароль")},
                           .rule = &PasswordRule,
                           .form = ""},
        ControlDeclaration{
            .name = "IPTelematServerMaskEdit",
            .kind = ControlKind::MaskEdit,
            .place = {Gsm, Gprs, QT_TRANSLATE_NOOP("Form", "Телематический сервер"), "IP"},
            .rule = &IpRule,
            .mask = IpMask,
            .form = ""},
        ControlDeclaration{.name = "PortTelematServerMaskEdit",
                           .kind = ControlKind::MaskEdit,
                           .place = {Gsm, Gprs, QT_TRANSLATE_NOOP("Form", "Телематический сервер"),
                                     QT_TRANSLATE_NOOP("Form", "порт")},
                           .rule = &PortRule,
                           .mask = PortMask,
                           .form = ""},
        ControlDeclaration{
            .name = "PingServerCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Поддерживать соединение с сервером")},
            .form = "0",
            .resetMode = ResetMode::Keep},
        ControlDeclaration{.name = "IntervalPingSpinEdit",
                           .kind = ControlKind::SpinEdit,
                           .place = {Gsm, Gprs, nullptr,
                                     QT_TRANSLATE_NOOP("Form", "Интервал передачи пинга"),
                                     QT_TRANSLATE_NOOP("Form", "секунд")},
                           .rule = &PingRule,
                           .form = "90",
                           .resetMode = ResetMode::Keep},
        ControlDeclaration{
            .name = "SendCurrentStateCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Передавать вместо пинга, сообщение о текущем состоянии")},
            .form = "1"},
        ControlDeclaration{
            .name = "EnableGPRSRoumingCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, Gprs, nullptr, QT_TRANSLATE_NOOP("Form", "Запретить GPRS в роуминге")},
            .form = "1"},
        ControlDeclaration{
            .name = "ProtokolComboBox",
            .kind = ControlKind::ComboBox,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Протокол обмена с телематическим сервером")},
            .items = ProtocolItems,
            .form = "1",
            .enabledWhen = WhileStandardLayout,
            .onUserChange = ProtokolComboBoxChange},
        ControlDeclaration{.name = "MethodUseServicesComboBox",
                           .kind = ControlKind::ComboBox,
                           .place = {Era, EraLink, nullptr,
                                     QT_TRANSLATE_NOOP("Form", "Метод использования услуг")},
                           .items = MethodItems,
                           .form = "1",
                           .parent = "ERAPanel2"},
        ControlDeclaration{
            .name = "MinimalRecordSpinEdit",
            .kind = ControlKind::SpinEdit,
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form", "Минимальное количество записей в пакете данных")},
            .rule = &RecordsRule,
            .form = "1",
            .enabledWhen = WhileEraServiceOff,
            .hidden = true},
        ControlDeclaration{
            .name = "TimeAttemptConnectEdit",
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Время между попытками установить соединение с сервером"),
                      QT_TRANSLATE_NOOP("Form", "минут")},
            .rule = &AttemptTimeRule,
            .form = "30"},
        ControlDeclaration{
            .name = "NumberAttemptsConnectionEdit",
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Количество попыток установления соединения с сервером")},
            .rule = &AttemptsRule,
            .form = "5"},
        ControlDeclaration{
            .name = "TimeWaitFromServerEdit",
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Время ожидания подтверждения на отправленный пакет"),
                      QT_TRANSLATE_NOOP("Form", "секунд")},
            .rule = &WaitRule,
            .form = "5",
            .enabledWhen = WhileEraServiceOn},
        ControlDeclaration{
            .name = "NumberAttemptsResendPacketsEdit",
            .place = {Gsm, Gprs, nullptr,
                      QT_TRANSLATE_NOOP(
                          "Form",
                          "Количество попыток повторной отправки неподтверждённого пакета")},
            .rule = &ResendRule,
            .form = "3",
            .reset = "6",
            .enabledWhen = WhileEraServiceOn},
        ControlDeclaration{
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
        ControlDeclaration{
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
        ControlDeclaration{
            .name = "ModeAuditionCheckBox",
            .kind = ControlKind::CheckBox,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Режим прослушивания")},
            .form = "0"},
        ControlDeclaration{
            .name = "RegMicrophTrackBar",
            .kind = ControlKind::TrackBar,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Чувствительн. микрофона")},
            .rule = &LevelRule,
            .form = "10",
            .onUserChange = levelChanged},
        ControlDeclaration{
            .name = "MicrLEDDisplay",
            .kind = ControlKind::Label,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Чувствительн. микрофона")},
            .form = "10",
            .resetMode = ResetMode::None},
        ControlDeclaration{
            .name = "RegDinamikTrackBar",
            .kind = ControlKind::TrackBar,
            .place = {Gsm, GsmLink, nullptr, QT_TRANSLATE_NOOP("Form", "Громкость динамика")},
            .rule = &LevelRule,
            .form = "10",
            .onUserChange = levelChanged},
        ControlDeclaration{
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
        ControlDeclaration{
            .name = "NumberRingsEdit",
            .place = {Gsm, GsmLink, Voice,
                      QT_TRANSLATE_NOOP(
                          "Form", "Количество гудков до автоответа (0 - автоответ отключен)")},
            .rule = &RingsRule,
            .form = "3"},
        phone("TelephoneNumberOutCallEdit", GsmLink, Voice,
              QT_TRANSLATE_NOOP("Form", "Телефонный номер для совершения исходящего вызова"),
              Phone15Rule),
        ControlDeclaration{.name = "SMSGroupBox",
                           .kind = ControlKind::GroupBox,
                           .place = {Gsm, GsmLink, nullptr, Sms},
                           .form = "1"},
        phone("TelephoneNumberForSendSMSEdit", GsmLink, Sms,
              QT_TRANSLATE_NOOP("Form", "Номер сервера"), Phone16Rule),
        phone("TelephoneNumberForSendSMSWarningEdit", GsmLink, Sms,
              QT_TRANSLATE_NOOP("Form", "Номер для отправки тревожных сообщений"), Phone16Rule),
        ControlDeclaration{
            .name = "ParolSMSMaskEdit",
            .kind = ControlKind::MaskEdit,
            .place = {Gsm, GsmLink, Sms, QT_TRANSLATE_NOOP("Form", "Пароль")},
            .rule = &MaskedDigitsRule,
            .mask = FourDigitsMask,
            .form = "",
            .resetFor = [](const ConfigModel &,
                           const ResetParameters &parameters) { return parameters.smsPassword; }},
        ControlDeclaration{.name = "TimeLiveSMSComandEdit",
                           .place = {Gsm, GsmLink, Sms,
                                     QT_TRANSLATE_NOOP("Form", "Время жизни SMS команд"),
                                     QT_TRANSLATE_NOOP("Form", "минут")},
                           .rule = &SmsLifeRule,
                           .form = "5"},
        ControlDeclaration{.name = "LanguageVoiceCommunicationComboBox",
                           .kind = ControlKind::ComboBox,
                           .place = {Era, EraLink, nullptr,
                                     QT_TRANSLATE_NOOP("Form", "Язык для голосового общения")},
                           .items = LanguageItems,
                           .form = "0",
                           .resetMode = ResetMode::Keep,
                           .parent = "ERAPanel2"},
        ControlDeclaration{
            .name = "CodeCheckBalanceEdit",
            .place = {Gsm, GsmLink, nullptr,
                      QT_TRANSLATE_NOOP("Form",
                                        "Код для проверки баланса лицевого счета SIM-карты")},
            .rule = &BalanceCodeRule,
            .form = "",
            .enabledWhen = WhileEraServiceOff},
    });

} // namespace tk::gsm
