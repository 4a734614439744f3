<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>ConfigFile</name>
    <message>
        <source>Не могу открыть файл!</source>
        <translation>Cannot open the file!</translation>
    </message>
    <message>
        <source>Неправильный файл конфигурации!</source>
        <translation>Invalid configuration file!</translation>
    </message>
    <message>
        <source>Ошибка CRC файла конфигурации!</source>
        <translation>Configuration file CRC error!</translation>
    </message>
    <message>
        <source>Не могу сохранить файл!<byte value="xd"/>
%1</source>
        <translation>Cannot save the file!<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>ControlPoints</name>
    <message>
        <source>Максимальное количество точек! Удалите одну из существующих!</source>
        <translation>Maximum number of points reached! Delete one of the existing points!</translation>
    </message>
    <message>
        <source>Задайте номер контрольной точки!</source>
        <translation>Enter the checkpoint number!</translation>
    </message>
    <message>
        <source>Номер контрольной точки начинается с &quot;1&quot; !</source>
        <translation>Checkpoint numbers start at &quot;1&quot;!</translation>
    </message>
    <message>
        <source>Такая контрольная точка уже существует!</source>
        <translation>This checkpoint already exists!</translation>
    </message>
</context>
<context>
    <name>DeviceCommands</name>
    <message>
        <source>Перезапустить приемник GNSS?</source>
        <translation>Restart the GNSS receiver?</translation>
    </message>
    <message>
        <source>перезапуск приемника GNSS</source>
        <translation>restarting the GNSS receiver</translation>
    </message>
    <message>
        <source>Выключить устройство?</source>
        <translation>Switch the device off?</translation>
    </message>
    <message>
        <source>выключение устройства</source>
        <translation>switching the device off</translation>
    </message>
    <message>
        <source>Форматировать flash память?</source>
        <translation>Format the flash memory?</translation>
    </message>
    <message>
        <source>форматирование flash</source>
        <translation>formatting flash</translation>
    </message>
    <message>
        <source>изменение параметров</source>
        <translation>changing parameters</translation>
    </message>
</context>
<context>
    <name>DownloadRange</name>
    <message>
        <source>Год должен быть от %1 до %2!</source>
        <translation>The year must be from %1 to %2!</translation>
    </message>
    <message>
        <source>Конечное время должно быть больше чем начальное!</source>
        <translation>The end time must be later than the start time!</translation>
    </message>
    <message>
        <source>Конечное время должно быть больше или равно чем начальное!</source>
        <translation>The end time must be later than or equal to the start time!</translation>
    </message>
</context>
<context>
    <name>FieldCodec</name>
    <message>
        <source>Значение поля &quot;%1&quot; не является числом!</source>
        <translation>The value of the field &quot;%1&quot; is not a number!</translation>
    </message>
    <message>
        <source>Значение поля &quot;%1&quot; не помещается в поле!</source>
        <translation>The value of the field &quot;%1&quot; does not fit into the field!</translation>
    </message>
</context>
<context>
    <name>FirmwareFile</name>
    <message>
        <source>Выбранный файл обновления не подходит для вашего устройства!</source>
        <translation>The chosen update file does not suit your device!</translation>
    </message>
    <message>
        <source>Файл обновления больше %1 байт!</source>
        <translation>The update file is larger than %1 bytes!</translation>
    </message>
    <message>
        <source>Невозможно открыть файл обновления!</source>
        <translation>Cannot open the update file!</translation>
    </message>
    <message>
        <source>Обновить прошивку терминала версии %1 на версию %2?					<byte value="xd"/>При обновлении прошивки терминала файлы черного ящика, профили ускорений, профили траекторий, и файл конфигурации могут быть удалены!!</source>
        <translation>Update the terminal firmware from version %1 to version %2?					<byte value="xd"/>Updating the terminal firmware may delete the black box files, acceleration profiles, trajectory profiles and the configuration file!!</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>ПО терминала</source>
        <translation>terminal firmware</translation>
    </message>
    <message>
        <source>ПО модуля GNSS</source>
        <translation>GNSS module firmware</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Периферия</source>
        <translation>Peripherals</translation>
    </message>
    <message>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>11 бит</source>
        <translation>11 bit</translation>
    </message>
    <message>
        <source>29 бит</source>
        <translation>29 bit</translation>
    </message>
    <message>
        <source>Маска данных</source>
        <translation>Data mask</translation>
    </message>
    <message>
        <source>подключение по CAN</source>
        <translation>CAN connection</translation>
    </message>
    <message>
        <source>Скорость шины CAN</source>
        <translation>CAN bus speed</translation>
    </message>
    <message>
        <source>Кбод</source>
        <translation>kBd</translation>
    </message>
    <message>
        <source>Фильтры</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Фильтр №</source>
        <translation>Filter No.</translation>
    </message>
    <message>
        <source>Длина ID</source>
        <translation>ID length</translation>
    </message>
    <message>
        <source> Контрольная точка № %1 </source>
        <translation> Checkpoint No. %1 </translation>
    </message>
    <message>
        <source> Контрольная точка №%1 </source>
        <translation> Checkpoint No. %1 </translation>
    </message>
    <message>
        <source> Контрольная точка № </source>
        <translation> Checkpoint No. </translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Режимы</source>
        <translation>Modes</translation>
    </message>
    <message>
        <source>ЭРА ГЛОНАСС</source>
        <translation>ERA-GLONASS</translation>
    </message>
    <message>
        <source>Спецрежимы</source>
        <translation>Special modes</translation>
    </message>
    <message>
        <source>Настройки вызова</source>
        <translation>Call settings</translation>
    </message>
    <message>
        <source>Параметры ДА</source>
        <translation>Crash sensor</translation>
    </message>
    <message>
        <source>Черный список</source>
        <translation>Blacklist</translation>
    </message>
    <message>
        <source> Тестирование </source>
        <translation> Testing </translation>
    </message>
    <message>
        <source> Спящий режим (переход в режим) </source>
        <translation> Sleep mode (entering the mode) </translation>
    </message>
    <message>
        <source> Сервисный режим (выход из режима) </source>
        <translation> Service mode (leaving the mode) </translation>
    </message>
    <message>
        <source> Периодическое включение GNSS</source>
        <translation> Periodic GNSS power-on</translation>
    </message>
    <message>
        <source> Периодическое включение GSM</source>
        <translation> Periodic GSM power-on</translation>
    </message>
    <message>
        <source> Активный режим </source>
        <translation> Active mode </translation>
    </message>
    <message>
        <source> Режим экономии энергии (переход в режим)</source>
        <translation> Power saving mode (entering the mode)</translation>
    </message>
    <message>
        <source> Режим экономии энергии 2 (переход в режим)</source>
        <translation> Power saving mode 2 (entering the mode)</translation>
    </message>
    <message>
        <source>зажигание включено</source>
        <translation>ignition on</translation>
    </message>
    <message>
        <source>зажигание выключено</source>
        <translation>ignition off</translation>
    </message>
    <message>
        <source> Число попыток дозвона при Экстренном Вызове</source>
        <translation> Number of dialing attempts for an emergency call</translation>
    </message>
    <message>
        <source>Прекратить Экстренный Вызов при нажатии кнопки Дополнительные Функции</source>
        <translation>End the emergency call when the Additional Functions button is pressed</translation>
    </message>
    <message>
        <source> Сети, в которых услуга Экстренного Вызова не предоставляется</source>
        <translation> Networks where the emergency call service is not provided</translation>
    </message>
    <message>
        <source>Прекращать регистрацию в сети при отсутствии команды тестирования через</source>
        <translation>Deregister from the network if no test command arrives within</translation>
    </message>
    <message>
        <source>минут</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Проводить последующую регистрацию в сети не ранее чем через</source>
        <translation>Register in the network again no sooner than after</translation>
    </message>
    <message>
        <source>Выход из режима тестирования при отсутствии обмена данными через</source>
        <translation>Leave test mode if there is no data exchange for</translation>
    </message>
    <message>
        <source>Выход из режима тестирования при удалении на</source>
        <translation>Leave test mode when moved away by</translation>
    </message>
    <message>
        <source>метров</source>
        <translation>meters</translation>
    </message>
    <message>
        <source>Телефонный номер для тестовых звонков ЭРА</source>
        <translation>Phone number for ERA test calls</translation>
    </message>
    <message>
        <source>Интервал тревожного счетчика в режиме тестирования</source>
        <translation>Alarm counter interval in test mode</translation>
    </message>
    <message>
        <source> Автосервис </source>
        <translation> Workshop </translation>
    </message>
    <message>
        <source>Выход из режима &quot;автосервис&quot; при удалении на</source>
        <translation>Leave &quot;workshop&quot; mode when moved away by</translation>
    </message>
    <message>
        <source> Самотестирование </source>
        <translation> Self-test </translation>
    </message>
    <message>
        <source>Интервал проведения внутреннего тестирования</source>
        <translation>Internal self-test interval</translation>
    </message>
    <message>
        <source>часов</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>Прекратить регистрацию в сети после передачи результатов самотестирования через</source>
        <translation>Deregister from the network after sending the self-test results, with a delay of</translation>
    </message>
    <message>
        <source>секунд</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Периодическое включение GNSS</source>
        <translation>Periodic GNSS power-on</translation>
    </message>
    <message>
        <source>Периодическое включение GSM</source>
        <translation>Periodic GSM power-on</translation>
    </message>
    <message>
        <source>Отсутствие движения в течение</source>
        <translation>No movement for</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>км/ч в течение</source>
        <translation>km/h for</translation>
    </message>
    <message>
        <source>каждые</source>
        <translation>every</translation>
    </message>
    <message>
        <source>минут на</source>
        <translation>minutes for</translation>
    </message>
    <message>
        <source>при напряжении бортовой сети менее</source>
        <translation>when the on-board voltage is below</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Переход в режим через </source>
        <translation>Enter the mode after </translation>
    </message>
    <message>
        <source>при напряжение АКБ менее</source>
        <translation>when the battery voltage is below</translation>
    </message>
    <message>
        <source> Транспортный режим </source>
        <translation> Transport mode </translation>
    </message>
    <message>
        <source>Выключать GSM через </source>
        <translation>Switch GSM off after </translation>
    </message>
    <message>
        <source>минут после выкл. зажигания</source>
        <translation>minutes from ignition off</translation>
    </message>
    <message>
        <source>Параметры связи</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Параметры ТС</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source> Профиль ускор.</source>
        <translation> Accel. profile</translation>
    </message>
    <message>
        <source>Белый список</source>
        <translation>Whitelist</translation>
    </message>
    <message>
        <source>для определения события аварии использ. встроенный измеритель ускорения</source>
        <translation>use the built-in accelerometer to detect a crash</translation>
    </message>
    <message>
        <source>для определения события аварии использ. внешний датчик в автомобиле</source>
        <translation>use an external sensor in the vehicle to detect a crash</translation>
    </message>
    <message>
        <source>Для инициации Экстренного Вызова удерживать кнопку в течение</source>
        <translation>To start an emergency call, hold the button for</translation>
    </message>
    <message>
        <source>миллисекунд</source>
        <translation>milliseconds</translation>
    </message>
    <message>
        <source>Пороговое значение ускорения по оси Х</source>
        <translation>X-axis acceleration threshold</translation>
    </message>
    <message>
        <source>м/с²</source>
        <translation>m/s²</translation>
    </message>
    <message>
        <source>Пороговое значение ускорения по оси Y</source>
        <translation>Y-axis acceleration threshold</translation>
    </message>
    <message>
        <source>Пороговое значение ускорения по оси Z</source>
        <translation>Z-axis acceleration threshold</translation>
    </message>
    <message>
        <source>Время измерения ускорения</source>
        <translation>Acceleration measurement time</translation>
    </message>
    <message>
        <source>Длительность сигнала завершения звонка</source>
        <translation>Call end signal duration</translation>
    </message>
    <message>
        <source>Длительность сигнала INVITATION</source>
        <translation>INVITATION signal duration</translation>
    </message>
    <message>
        <source>Период сообщения SEND MSG</source>
        <translation>SEND MSG message period</translation>
    </message>
    <message>
        <source>Период AL-ACK</source>
        <translation>AL-ACK period</translation>
    </message>
    <message>
        <source>Максимальная длительность передачи MSD</source>
        <translation>Maximum MSD transmission time</translation>
    </message>
    <message>
        <source>Длительность регистрации в сети после завершения звонка со стороны PSAP</source>
        <translation>Network registration time after the PSAP ends the call</translation>
    </message>
    <message>
        <source>Автоматически отвечать на звонки после Экстренного Вызова в течение</source>
        <translation>Answer calls automatically after an emergency call for</translation>
    </message>
    <message>
        <source>Длительность регистрации в сети после завершения Экстренного Вызова</source>
        <translation>Network registration time after an emergency call ends</translation>
    </message>
    <message>
        <source>Время дозвона при Экстренном Вызове</source>
        <translation>Emergency call dialing time</translation>
    </message>
    <message>
        <source>- инициированном автоматически</source>
        <translation>- started automatically</translation>
    </message>
    <message>
        <source>- инициированном вручную</source>
        <translation>- started manually</translation>
    </message>
    <message>
        <source>- инициированный автоматически</source>
        <translation>- started automatically</translation>
    </message>
    <message>
        <source>- инициированный вручную</source>
        <translation>- started manually</translation>
    </message>
    <message>
        <source>Телефонный номер центра обслуживания звонков</source>
        <translation>Emergency call center phone number</translation>
    </message>
    <message>
        <source>Телефонный номер для отправки SMS с МНД</source>
        <translation>Phone number for sending the MSD by SMS</translation>
    </message>
    <message>
        <source>Сеть №1</source>
        <translation>Network 1</translation>
    </message>
    <message>
        <source>Сеть №2</source>
        <translation>Network 2</translation>
    </message>
    <message>
        <source>Сеть №3</source>
        <translation>Network 3</translation>
    </message>
    <message>
        <source>Сеть №4</source>
        <translation>Network 4</translation>
    </message>
    <message>
        <source>Сеть №5</source>
        <translation>Network 5</translation>
    </message>
    <message>
        <source>Сеть №6</source>
        <translation>Network 6</translation>
    </message>
    <message>
        <source>Сеть №7</source>
        <translation>Network 7</translation>
    </message>
    <message>
        <source>Сеть №8</source>
        <translation>Network 8</translation>
    </message>
    <message>
        <source>Сеть №9</source>
        <translation>Network 9</translation>
    </message>
    <message>
        <source>Сеть №10</source>
        <translation>Network 10</translation>
    </message>
    <message>
        <source>Сеть №11</source>
        <translation>Network 11</translation>
    </message>
    <message>
        <source>Сеть №12</source>
        <translation>Network 12</translation>
    </message>
    <message>
        <source>Сеть №13</source>
        <translation>Network 13</translation>
    </message>
    <message>
        <source>Сеть №14</source>
        <translation>Network 14</translation>
    </message>
    <message>
        <source>Сеть №15</source>
        <translation>Network 15</translation>
    </message>
    <message>
        <source>Сеть №16</source>
        <translation>Network 16</translation>
    </message>
    <message>
        <source>Сеть №17</source>
        <translation>Network 17</translation>
    </message>
    <message>
        <source>Сеть №18</source>
        <translation>Network 18</translation>
    </message>
    <message>
        <source>Сеть №19</source>
        <translation>Network 19</translation>
    </message>
    <message>
        <source>Сеть №20</source>
        <translation>Network 20</translation>
    </message>
    <message>
        <source>Разрешить услугу ЭРА</source>
        <translation>Enable ERA service</translation>
    </message>
    <message>
        <source>Запретить услугу ЭРА</source>
        <translation>Disable ERA service</translation>
    </message>
    <message>
        <source>Вводимое значение может иметь значение от 3 до 86000 секунд</source>
        <translation>The value can be from 3 to 86000 seconds</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Выдача данных</source>
        <translation>Data reporting</translation>
    </message>
    <message>
        <source> Профиль ускорения </source>
        <translation> Acceleration profile </translation>
    </message>
    <message>
        <source> Пороговые значения скоростей, км/ч </source>
        <translation> Speed thresholds, km/h </translation>
    </message>
    <message>
        <source> Акселерометр </source>
        <translation> Accelerometer </translation>
    </message>
    <message>
        <source> - не определен </source>
        <translation> - not specified </translation>
    </message>
    <message>
        <source> - пассажирский (Class M1) </source>
        <translation> - passenger car (Class M1) </translation>
    </message>
    <message>
        <source> - автобус (Class M2) </source>
        <translation> - bus (Class M2) </translation>
    </message>
    <message>
        <source> - автобус (Class M3) </source>
        <translation> - bus (Class M3) </translation>
    </message>
    <message>
        <source> - легк.груз. машина (Class N1) </source>
        <translation> - light truck (Class N1) </translation>
    </message>
    <message>
        <source> - тяж. груз. машина (Class N2) </source>
        <translation> - heavy truck (Class N2) </translation>
    </message>
    <message>
        <source> - тяж. груз. машина (Class N3) </source>
        <translation> - heavy truck (Class N3) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L1e) </source>
        <translation> - motorcycle (Class L1e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L2e) </source>
        <translation> - motorcycle (Class L2e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L3e) </source>
        <translation> - motorcycle (Class L3e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L4e) </source>
        <translation> - motorcycle (Class L4e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L5e) </source>
        <translation> - motorcycle (Class L5e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L6e) </source>
        <translation> - motorcycle (Class L6e) </translation>
    </message>
    <message>
        <source> - мотоцикл (Class L7e)</source>
        <translation> - motorcycle (Class L7e)</translation>
    </message>
    <message>
        <source>Тип энергоносителя</source>
        <translation>Fuel type</translation>
    </message>
    <message>
        <source>Разное</source>
        <translation>Miscellaneous</translation>
    </message>
    <message>
        <source> По времени </source>
        <translation> By time </translation>
    </message>
    <message>
        <source>Включено зажигание</source>
        <translation>Ignition on</translation>
    </message>
    <message>
        <source>Выключено зажигание</source>
        <translation>Ignition off</translation>
    </message>
    <message>
        <source> По расcтоянию </source>
        <translation> By distance </translation>
    </message>
    <message>
        <source>Пройдено</source>
        <translation>Distance traveled</translation>
    </message>
    <message>
        <source> По курсу </source>
        <translation> By heading </translation>
    </message>
    <message>
        <source>Изменение курса на </source>
        <translation>Heading change of </translation>
    </message>
    <message>
        <source> Отчетное сообщение </source>
        <translation> Report message </translation>
    </message>
    <message>
        <source>Период выдачи, часы</source>
        <translation>Reporting period, hours</translation>
    </message>
    <message>
        <source>Тип ТС </source>
        <translation>Vehicle type </translation>
    </message>
    <message>
        <source>Тип транспортного средства</source>
        <translation>Vehicle type</translation>
    </message>
    <message>
        <source>бензин</source>
        <translation>gasoline</translation>
    </message>
    <message>
        <source>дизель</source>
        <translation>diesel</translation>
    </message>
    <message>
        <source>природный газ</source>
        <translation>natural gas</translation>
    </message>
    <message>
        <source>жидкий пропан</source>
        <translation>liquid propane</translation>
    </message>
    <message>
        <source>электричество</source>
        <translation>electricity</translation>
    </message>
    <message>
        <source>водород</source>
        <translation>hydrogen</translation>
    </message>
    <message>
        <source> Одометр </source>
        <translation> Odometer </translation>
    </message>
    <message>
        <source>Сохранять данные каждые</source>
        <translation>Save data every</translation>
    </message>
    <message>
        <source> Радио mute </source>
        <translation> Radio mute </translation>
    </message>
    <message>
        <source>Задержка между установкой сигнала радио mute и началом проигрывания звука</source>
        <translation>Delay between setting the radio mute signal and the start of audio playback</translation>
    </message>
    <message>
        <source>Задержка между снятием сигнала радио mute и окончанием проигрывания звука</source>
        <translation>Delay between clearing the radio mute signal and the end of audio playback</translation>
    </message>
    <message>
        <source>Время записи информации о профиле ускорения при ДТП</source>
        <translation>Recording time of the crash acceleration profile</translation>
    </message>
    <message>
        <source>Продолжительность одного отсчета при записи профиля ускорения при ДТП</source>
        <translation>Sample duration of the crash acceleration profile</translation>
    </message>
    <message>
        <source>Время записи информации о профиле ускорения для предыстории ДТП</source>
        <translation>Recording time of the pre-crash acceleration history</translation>
    </message>
    <message>
        <source>Продолжительность одного отсчета при записи профиля ускорения для предыстории ДТП</source>
        <translation>Sample duration of the pre-crash acceleration history</translation>
    </message>
    <message>
        <source>Частота прерывания режима навигации, при которой формируется признак &quot;нестабильная навигация&quot;</source>
        <translation>Navigation dropouts that set the &quot;unstable navigation&quot; flag</translation>
    </message>
    <message>
        <source>за час</source>
        <translation>per hour</translation>
    </message>
    <message>
        <source>Частота прерывания/востановления IP соединения, при которой формируется признак &quot;нестабильная связь&quot;</source>
        <translation>IP connection drops/restores that set the &quot;unstable connection&quot; flag</translation>
    </message>
    <message>
        <source>Частота регистрации в сети, при которой формируется признак &quot;нестабильная регистрация в сети сотовой связи&quot;</source>
        <translation>Network registrations that set the &quot;unstable cellular network registration&quot; flag</translation>
    </message>
    <message>
        <source>верхние значения</source>
        <translation>upper values</translation>
    </message>
    <message>
        <source>нижние значения</source>
        <translation>lower values</translation>
    </message>
    <message>
        <source>резкий разгон</source>
        <translation>harsh acceleration</translation>
    </message>
    <message>
        <source>резкое торможение</source>
        <translation>harsh braking</translation>
    </message>
    <message>
        <source>Контроль данных акселерометра</source>
        <translation>Check accelerometer data</translation>
    </message>
    <message>
        <source>Время определения факта движения</source>
        <translation>Movement detection time</translation>
    </message>
    <message>
        <source>Время определения факта остановки</source>
        <translation>Stop detection time</translation>
    </message>
    <message>
        <source>Геозоны и КТ</source>
        <translation>Geozones and Checkpoints</translation>
    </message>
    <message>
        <source>Геозоны</source>
        <translation>Geozones</translation>
    </message>
    <message>
        <source>Контрольные точки</source>
        <translation>Checkpoints</translation>
    </message>
    <message>
        <source>Контрольная точка</source>
        <translation>Checkpoint</translation>
    </message>
    <message>
        <source>прямоугольник</source>
        <translation>rectangle</translation>
    </message>
    <message>
        <source>окружность</source>
        <translation>circle</translation>
    </message>
    <message>
        <source>широта 2т.</source>
        <translation>latitude pt. 2</translation>
    </message>
    <message>
        <source>радиус</source>
        <translation>radius</translation>
    </message>
    <message>
        <source>Название </source>
        <translation>Name </translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>широта 1т.</source>
        <translation>latitude pt. 1</translation>
    </message>
    <message>
        <source>долгота 1т.</source>
        <translation>longitude pt. 1</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>долгота 2т.</source>
        <translation>longitude pt. 2</translation>
    </message>
    <message>
        <source>допуск</source>
        <translation>tolerance</translation>
    </message>
    <message>
        <source>№1</source>
        <translation>No. 1</translation>
    </message>
    <message>
        <source>№2</source>
        <translation>No. 2</translation>
    </message>
    <message>
        <source>№3</source>
        <translation>No. 3</translation>
    </message>
    <message>
        <source>№4</source>
        <translation>No. 4</translation>
    </message>
    <message>
        <source>№5</source>
        <translation>No. 5</translation>
    </message>
    <message>
        <source>Список контрольных точек</source>
        <translation>Checkpoint list</translation>
    </message>
    <message>
        <source>Количество заданных контрольных точек</source>
        <translation>Number of checkpoints set</translation>
    </message>
    <message>
        <source>Контрольная точка №</source>
        <translation>Checkpoint No.</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Широта</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Долгота</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Допуск</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>метры</source>
        <translation>meters</translation>
    </message>
    <message>
        <source>IP адрес:порт кастера</source>
        <translation>Caster IP address:port</translation>
    </message>
    <message>
        <source> ГЛОНАСС</source>
        <translation> GLONASS</translation>
    </message>
    <message>
        <source> ГЛОНАСС + GPS</source>
        <translation> GLONASS + GPS</translation>
    </message>
    <message>
        <source>Отключать модуль GNSS после выключения зажигания через</source>
        <translation>Switch the GNSS module off after ignition off, with a delay of</translation>
    </message>
    <message>
        <source>Темп выдачи навигационных данных</source>
        <translation>Navigation data output rate</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Минимальный угол возвышения НКА</source>
        <translation>Minimum satellite elevation angle</translation>
    </message>
    <message>
        <source>град</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>Используемые СНС</source>
        <translation>Satellite systems used</translation>
    </message>
    <message>
        <source>использользовать спутники SBAS</source>
        <translation>use SBAS satellites</translation>
    </message>
    <message>
        <source>Логин</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Включить детектирование помех </source>
        <translation>Enable interference detection </translation>
    </message>
    <message>
        <source>Включить подавление помех </source>
        <translation>Enable interference suppression </translation>
    </message>
    <message>
        <source>Параметры GPRS</source>
        <translation>GPRS settings</translation>
    </message>
    <message>
        <source> Голосовая связь </source>
        <translation> Voice calls </translation>
    </message>
    <message>
        <source>- с подтверждением  </source>
        <translation>- with confirmation  </translation>
    </message>
    <message>
        <source>- простой метод</source>
        <translation>- simple method</translation>
    </message>
    <message>
        <source> - русский</source>
        <translation> - Russian</translation>
    </message>
    <message>
        <source>Отключена</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Точка доступа (APN)</source>
        <translation>Access point (APN)</translation>
    </message>
    <message>
        <source>Телематический сервер</source>
        <translation>Telematics server</translation>
    </message>
    <message>
        <source>порт</source>
        <translation>port</translation>
    </message>
    <message>
        <source>Поддерживать соединение с сервером</source>
        <translation>Keep the connection to the server alive</translation>
    </message>
    <message>
        <source>Интервал передачи пинга</source>
        <translation>Ping interval</translation>
    </message>
    <message>
        <source>Передавать вместо пинга, сообщение о текущем состоянии</source>
        <translation>Send a current status message instead of a ping</translation>
    </message>
    <message>
        <source>Запретить GPRS в роуминге</source>
        <translation>Disable GPRS when roaming</translation>
    </message>
    <message>
        <source>Протокол обмена с телематическим сервером</source>
        <translation>Telematics server protocol</translation>
    </message>
    <message>
        <source>Метод использования услуг</source>
        <translation>Service usage method</translation>
    </message>
    <message>
        <source>Минимальное количество записей в пакете данных</source>
        <translation>Minimum number of records per data packet</translation>
    </message>
    <message>
        <source>Время между попытками установить соединение с сервером</source>
        <translation>Time between server connection attempts</translation>
    </message>
    <message>
        <source>Количество попыток установления соединения с сервером</source>
        <translation>Number of server connection attempts</translation>
    </message>
    <message>
        <source>Время ожидания подтверждения на отправленный пакет</source>
        <translation>Packet acknowledgment timeout</translation>
    </message>
    <message>
        <source>Количество попыток повторной отправки неподтверждённого пакета</source>
        <translation>Number of resends of an unacknowledged packet</translation>
    </message>
    <message>
        <source>Функция использования &quot;белый список&quot; сетей GSM</source>
        <translation>GSM network &quot;whitelist&quot; function</translation>
    </message>
    <message>
        <source>Показывает, включён ли белый список в конфигурации; меняется при чтении конфигурации и при сбросе значений</source>
        <translation>Shows whether the whitelist is enabled in the configuration; changes when the configuration is read or reset</translation>
    </message>
    <message>
        <source>Список сетей GSM, в которых разрешена пакетная передача данных. Если этот список пуст, то пакетная передача данных запрещена</source>
        <translation>GSM networks in which packet data is allowed. If this list is empty, packet data is not allowed</translation>
    </message>
    <message>
        <source>Режим прослушивания</source>
        <translation>Listening mode</translation>
    </message>
    <message>
        <source>Чувствительн. микрофона</source>
        <translation>Microphone sensitivity</translation>
    </message>
    <message>
        <source>Громкость динамика</source>
        <translation>Speaker volume</translation>
    </message>
    <message>
        <source>Телефонные номера, с которых разрешен прием входящих вызовов и SMS</source>
        <translation>Phone numbers allowed to make incoming calls and send SMS</translation>
    </message>
    <message>
        <source>Количество гудков до автоответа (0 - автоответ отключен)</source>
        <translation>Rings before auto-answer (0 - auto-answer off)</translation>
    </message>
    <message>
        <source>Телефонный номер для совершения исходящего вызова</source>
        <translation>Phone number for outgoing calls</translation>
    </message>
    <message>
        <source>Номер сервера</source>
        <translation>Server number</translation>
    </message>
    <message>
        <source>Номер для отправки тревожных сообщений</source>
        <translation>Number for alarm messages</translation>
    </message>
    <message>
        <source>Время жизни SMS команд</source>
        <translation>SMS command lifetime</translation>
    </message>
    <message>
        <source>Язык для голосового общения</source>
        <translation>Voice language</translation>
    </message>
    <message>
        <source>Код для проверки баланса лицевого счета SIM-карты</source>
        <translation>SIM card balance check code</translation>
    </message>
    <message>
        <source>- не определено - </source>
        <translation>- not set - </translation>
    </message>
    <message>
        <source>постановка на охрану</source>
        <translation>arming</translation>
    </message>
    <message>
        <source>снятие с охраны</source>
        <translation>disarming</translation>
    </message>
    <message>
        <source>концевик (двери)</source>
        <translation>limit switch (doors)</translation>
    </message>
    <message>
        <source>концевик (капот)</source>
        <translation>limit switch (hood)</translation>
    </message>
    <message>
        <source>концевик (багажник)</source>
        <translation>limit switch (trunk)</translation>
    </message>
    <message>
        <source>кнопка  дозвона</source>
        <translation>call button</translation>
    </message>
    <message>
        <source>датчик направления движения</source>
        <translation>direction of travel sensor</translation>
    </message>
    <message>
        <source>кнопка паники</source>
        <translation>panic button</translation>
    </message>
    <message>
        <source>контроль груза</source>
        <translation>cargo monitoring</translation>
    </message>
    <message>
        <source>состояние видеорегистратора</source>
        <translation>video recorder status</translation>
    </message>
    <message>
        <source>счетный вход 1</source>
        <translation>counting input 1</translation>
    </message>
    <message>
        <source>счетный вход 2</source>
        <translation>counting input 2</translation>
    </message>
    <message>
        <source>кнопка дозвона</source>
        <translation>call button</translation>
    </message>
    <message>
        <source>вход счисления 1</source>
        <translation>dead reckoning input 1</translation>
    </message>
    <message>
        <source>вход счисления 2</source>
        <translation>dead reckoning input 2</translation>
    </message>
    <message>
        <source>Аналоговые входы</source>
        <translation>Analog inputs</translation>
    </message>
    <message>
        <source>Дискретные входы</source>
        <translation>Digital inputs</translation>
    </message>
    <message>
        <source>Дискретные выходы</source>
        <translation>Digital outputs</translation>
    </message>
    <message>
        <source>- не определено -</source>
        <translation>- not set -</translation>
    </message>
    <message>
        <source>датчик напряжения</source>
        <translation>voltage sensor</translation>
    </message>
    <message>
        <source>датчик уровня топлива</source>
        <translation>fuel level sensor</translation>
    </message>
    <message>
        <source>Экстренный вызов</source>
        <translation>Emergency call</translation>
    </message>
    <message>
        <source>Автосервис</source>
        <translation>Workshop</translation>
    </message>
    <message>
        <source>Блокировка</source>
        <translation>Immobilizer</translation>
    </message>
    <message>
        <source>Дополнительный канал</source>
        <translation>Auxiliary channel</translation>
    </message>
    <message>
        <source>Питание видеорегистратора</source>
        <translation>Video recorder power</translation>
    </message>
    <message>
        <source>Запись видеорегистратора</source>
        <translation>Video recorder recording</translation>
    </message>
    <message>
        <source>Индикатор &quot;Таможня&quot; (зеленый)</source>
        <translation>&quot;Customs&quot; indicator (green)</translation>
    </message>
    <message>
        <source>Индикатор &quot;Таможня&quot; (красный)</source>
        <translation>&quot;Customs&quot; indicator (red)</translation>
    </message>
    <message>
        <source>Время задержки срабатывания, с</source>
        <translation>Trigger delay, s</translation>
    </message>
    <message>
        <source>Нижняя граница, В</source>
        <translation>Lower limit, V</translation>
    </message>
    <message>
        <source>Верхняя граница, В</source>
        <translation>Upper limit, V</translation>
    </message>
    <message>
        <source>Шаг изменения, В</source>
        <translation>Change step, V</translation>
    </message>
    <message>
        <source>Интервал усреднения, с</source>
        <translation>Averaging interval, s</translation>
    </message>
    <message>
        <source>Назначение входа</source>
        <translation>Input function</translation>
    </message>
    <message>
        <source>Активный уровень</source>
        <translation>Active level</translation>
    </message>
    <message>
        <source>Контроль восстановления</source>
        <translation>Monitor restoration</translation>
    </message>
    <message>
        <source>Активное состояние</source>
        <translation>Active state</translation>
    </message>
    <message>
        <source>Активация на время, с</source>
        <translation>Activation time, s</translation>
    </message>
    <message>
        <source>Назначение</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Вход АIN1</source>
        <translation>Input AIN1</translation>
    </message>
    <message>
        <source>Вход АIN2</source>
        <translation>Input AIN2</translation>
    </message>
    <message>
        <source>Вход АIN3</source>
        <translation>Input AIN3</translation>
    </message>
    <message>
        <source>Вход АIN4</source>
        <translation>Input AIN4</translation>
    </message>
    <message>
        <source>Вход АIN5</source>
        <translation>Input AIN5</translation>
    </message>
    <message>
        <source>DIN_IGN (зажигание)</source>
        <translation>DIN_IGN (ignition)</translation>
    </message>
    <message>
        <source>Вход DIN_IGN</source>
        <translation>Input DIN_IGN</translation>
    </message>
    <message>
        <source>Вход  DIN1</source>
        <translation>Input DIN1</translation>
    </message>
    <message>
        <source>Вход  DIN2</source>
        <translation>Input DIN2</translation>
    </message>
    <message>
        <source>Вход  DIN3</source>
        <translation>Input DIN3</translation>
    </message>
    <message>
        <source>Вход  DIN4</source>
        <translation>Input DIN4</translation>
    </message>
    <message>
        <source>Вход  DIN5</source>
        <translation>Input DIN5</translation>
    </message>
    <message>
        <source>Вход  DIN6</source>
        <translation>Input DIN6</translation>
    </message>
    <message>
        <source>Вход  DIN7</source>
        <translation>Input DIN7</translation>
    </message>
    <message>
        <source>Выход 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Выход 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Выход 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <source>Выход 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <source>1-Wire|Датчики температуры</source>
        <translation>1-Wire|Temperature sensors</translation>
    </message>
    <message>
        <source> Настройки RS-232 </source>
        <translation> RS-232 settings </translation>
    </message>
    <message>
        <source> Передавать на сервер параметры CAN </source>
        <translation> Send CAN parameters to the server </translation>
    </message>
    <message>
        <source> Параметры видеосъемки </source>
        <translation> Video capture settings </translation>
    </message>
    <message>
        <source> Настройки RS-485 </source>
        <translation> RS-485 settings </translation>
    </message>
    <message>
        <source> ключи iButton </source>
        <translation> iButton keys </translation>
    </message>
    <message>
        <source>Датчики </source>
        <translation>Sensors </translation>
    </message>
    <message>
        <source> Режим охраны </source>
        <translation> Security mode </translation>
    </message>
    <message>
        <source>Отключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Датчик уровня топлива</source>
        <translation>Fuel level sensor</translation>
    </message>
    <message>
        <source>РЧИД-ПАВ</source>
        <translation>RFID-SAW</translation>
    </message>
    <message>
        <source>Спутниковый модем</source>
        <translation>Satellite modem</translation>
    </message>
    <message>
        <source>адаптер CAN </source>
        <translation>CAN adapter </translation>
    </message>
    <message>
        <source>Видеокамера</source>
        <translation>Video camera</translation>
    </message>
    <message>
        <source>Датчик PAYD</source>
        <translation>PAYD sensor</translation>
    </message>
    <message>
        <source>Датчик аварии</source>
        <translation>Crash sensor</translation>
    </message>
    <message>
        <source>УКВ радиостанция</source>
        <translation>VHF radio</translation>
    </message>
    <message>
        <source>Дисплей водителя</source>
        <translation>Driver display</translation>
    </message>
    <message>
        <source>4800 кбит/с</source>
        <translation>4800 kbit/s</translation>
    </message>
    <message>
        <source>9600 кбит/с</source>
        <translation>9600 kbit/s</translation>
    </message>
    <message>
        <source>14400 кбит/с</source>
        <translation>14400 kbit/s</translation>
    </message>
    <message>
        <source>19200 кбит/с</source>
        <translation>19200 kbit/s</translation>
    </message>
    <message>
        <source>28800 кбит/с</source>
        <translation>28800 kbit/s</translation>
    </message>
    <message>
        <source>38400 кбит/с</source>
        <translation>38400 kbit/s</translation>
    </message>
    <message>
        <source>57600 кбит/с</source>
        <translation>57600 kbit/s</translation>
    </message>
    <message>
        <source>115200 кбит/с</source>
        <translation>115200 kbit/s</translation>
    </message>
    <message>
        <source>230400 кбит/с</source>
        <translation>230400 kbit/s</translation>
    </message>
    <message>
        <source>откл.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>ID ключа</source>
        <translation>Key ID</translation>
    </message>
    <message>
        <source>Управление видеорегистратором</source>
        <translation>Video recorder control</translation>
    </message>
    <message>
        <source>Сетевой адрес устройства</source>
        <translation>Device network address</translation>
    </message>
    <message>
        <source>Запрос ID датчика</source>
        <translation>Request sensor ID</translation>
    </message>
    <message>
        <source>удалить ID</source>
        <translation>clear ID</translation>
    </message>
    <message>
        <source>Тип устройства</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Использовать в режиме Охрана</source>
        <translation>Use in Security mode</translation>
    </message>
    <message>
        <source>Управлять цифровым выходом</source>
        <translation>Control a digital output</translation>
    </message>
    <message>
        <source>Границы значений температуры, °С</source>
        <translation>Temperature limits, °C</translation>
    </message>
    <message>
        <source>нижняя</source>
        <translation>lower</translation>
    </message>
    <message>
        <source>верхняя</source>
        <translation>upper</translation>
    </message>
    <message>
        <source>Шаг изменения, °С</source>
        <translation>Change step, °C</translation>
    </message>
    <message>
        <source>Временная задержка, с</source>
        <translation>Delay, s</translation>
    </message>
    <message>
        <source>Выбор устройства</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Скорость передачи данных</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Тип данных</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>расход топлива</source>
        <translation>fuel consumption</translation>
    </message>
    <message>
        <source>пробег</source>
        <translation>mileage</translation>
    </message>
    <message>
        <source>моточасы</source>
        <translation>engine hours</translation>
    </message>
    <message>
        <source>уровень топлива в баке</source>
        <translation>fuel level in the tank</translation>
    </message>
    <message>
        <source>температуру двигателя</source>
        <translation>engine temperature</translation>
    </message>
    <message>
        <source>скорость ТС</source>
        <translation>vehicle speed</translation>
    </message>
    <message>
        <source>обороты двигателя</source>
        <translation>engine speed</translation>
    </message>
    <message>
        <source>пробег до ТО</source>
        <translation>distance to service</translation>
    </message>
    <message>
        <source>нагрузка на ось</source>
        <translation>axle load</translation>
    </message>
    <message>
        <source>Период сьемки </source>
        <translation>Capture period </translation>
    </message>
    <message>
        <source>Период отправки на сервер</source>
        <translation>Upload period</translation>
    </message>
    <message>
        <source>Датчик 1</source>
        <translation>Sensor 1</translation>
    </message>
    <message>
        <source>Датчик 2</source>
        <translation>Sensor 2</translation>
    </message>
    <message>
        <source>Датчик 3</source>
        <translation>Sensor 3</translation>
    </message>
    <message>
        <source>Датчик 4</source>
        <translation>Sensor 4</translation>
    </message>
    <message>
        <source>Цифровой выход для управления </source>
        <translation>Digital output to control </translation>
    </message>
    <message>
        <source>Передавать значение ключа на сервер</source>
        <translation>Send the key value to the server</translation>
    </message>
    <message>
        <source>Ключ 1</source>
        <translation>Key 1</translation>
    </message>
    <message>
        <source>Ключ 2</source>
        <translation>Key 2</translation>
    </message>
    <message>
        <source>Ключ 3</source>
        <translation>Key 3</translation>
    </message>
    <message>
        <source>Ключ 4</source>
        <translation>Key 4</translation>
    </message>
    <message>
        <source>Датчик №1 </source>
        <translation>Sensor No. 1 </translation>
    </message>
    <message>
        <source>Датчик №2 </source>
        <translation>Sensor No. 2 </translation>
    </message>
    <message>
        <source>Датчик №3 </source>
        <translation>Sensor No. 3 </translation>
    </message>
    <message>
        <source>Тревожные входы</source>
        <translation>Alarm inputs</translation>
    </message>
    <message>
        <source>Действия по срабатыванию</source>
        <translation>Actions on alarm</translation>
    </message>
    <message>
        <source>Отправить SMS сообщение</source>
        <translation>Send an SMS message</translation>
    </message>
    <message>
        <source>Активировать блокировку</source>
        <translation>Activate the immobilizer</translation>
    </message>
    <message>
        <source>Активировать дополнительный канал</source>
        <translation>Activate the auxiliary channel</translation>
    </message>
    <message>
        <source>КТ №</source>
        <translation>CP No. </translation>
    </message>
</context>
<context>
    <name>IoFields</name>
    <message>
        <source>Назначение входа DIN%1</source>
        <translation>DIN%1 input function</translation>
    </message>
    <message>
        <source>Тип устройства 4816: %1 — «%2» вместо «%3»</source>
        <translation>Device type 4816: %1 — &quot;%2&quot; instead of &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Тип устройства 4816: %1 — в конфигурации «%2» вместо «%3»</source>
        <translation>Device type 4816: %1 — the configuration holds &quot;%2&quot; instead of &quot;%3&quot;</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Конфигурация</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Загрузить в терминал</source>
        <translation>Write to Terminal</translation>
    </message>
    <message>
        <source>Считать из терминала</source>
        <translation>Read from Terminal</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Значения по умолчанию</source>
        <translation>Default Values</translation>
    </message>
    <message>
        <source>Массовая настройка</source>
        <translation>Bulk Configuration</translation>
    </message>
    <message>
        <source>История настройки</source>
        <translation>Configuration History</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Журнал ошибок</source>
        <translation>Error Log</translation>
    </message>
    <message>
        <source>Файл черного ящика</source>
        <translation>Black Box File</translation>
    </message>
    <message>
        <source>Профиль ускорения</source>
        <translation>Acceleration Profile</translation>
    </message>
    <message>
        <source>Профиль траектории</source>
        <translation>Trajectory Profile</translation>
    </message>
    <message>
        <source>Файл raw measurements</source>
        <translation>Raw Measurements File</translation>
    </message>
    <message>
        <source>Изображения</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Файлы черного ящика</source>
        <translation>Black Box Files</translation>
    </message>
    <message>
        <source>Функции</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>Телеметрия</source>
        <translation>Telemetry</translation>
    </message>
    <message>
        <source>обновление ПО</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>обновление ПО терминала</source>
        <translation>Terminal Firmware Update</translation>
    </message>
    <message>
        <source>обновление ПО модуля GNSS</source>
        <translation>GNSS Module Firmware Update</translation>
    </message>
    <message>
        <source>Запрос счета</source>
        <translation>Request Balance</translation>
    </message>
    <message>
        <source>Формат системы</source>
        <translation>System Format</translation>
    </message>
    <message>
        <source>veiw LOG</source>
        <translation>View Log</translation>
    </message>
    <message>
        <source>Сервисный пакет</source>
        <translation>Service Bundle</translation>
    </message>
    <message>
        <source>CSD</source>
        <translation>CSD</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Обновления</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Прокси-сервер</source>
        <translation>Proxy Server</translation>
    </message>
    <message>
        <source>Диагностика порта</source>
        <translation>Port Diagnostics</translation>
    </message>
    <message>
        <source>Реестр настройки</source>
        <translation>Configuration Registry</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>PortDoctor</name>
    <message>
        <source> Посмотрите сообщения ядра (или journalctl -k -n 30).</source>
        <translation> Check the kernel messages (or journalctl -k -n 30).</translation>
    </message>
    <message>
        <source>Проблема: %1</source>
        <translation>Problem: %1</translation>
    </message>
    <message>
        <source>Проверить: %1</source>
        <translation>Check: %1</translation>
    </message>
    <message>
        <source>Исправить: %1</source>
        <translation>Fix: %1</translation>
    </message>
    <message>
        <source>Порта %1 нет: ни файла устройства, ни порта с таким именем в /sys/class/tty.</source>
        <translation>There is no port %1: neither a device file nor a port of that name in /sys/class/tty.</translation>
    </message>
    <message>
        <source>Ядро создало порт %1, но файла устройства %2 нет.</source>
        <translation>The kernel created port %1, but there is no device file %2.</translation>
    </message>
    <message>
        <source>Нет доступа к %1: его группа %2 — системная, в неё пользователей не добавляют. Порт можно передать пользователю %3 до следующего подключения.</source>
        <translation>No access to %1: its group %2 is a system group, and users are not added to it. The port can be given to user %3 until it is next plugged in.</translation>
    </message>
    <message>
        <source> После добавления в группу нужно выйти из системы и войти снова.</source>
        <translation> After being added to the group, log out and log back in.</translation>
    </message>
    <message>
        <source>Нет доступа к %1: читать и писать его может группа %2, а пользователь %3 в ней не состоит.</source>
        <translation>No access to %1: group %2 may read and write it, but user %3 is not a member.</translation>
    </message>
    <message>
        <source>Нет доступа к %1: права %2 (группа %3) не дают пользователю %4 читать и писать. Права вернутся к прежним при следующем подключении.</source>
        <translation>No access to %1: permissions %2 (group %3) do not let user %4 read and write it. The permissions revert when the port is next plugged in.</translation>
    </message>
    <message>
        <source>Порт %1 занят: его держит процесс %2 (%3). Закройте эту программу или завершите процесс.</source>
        <translation>Port %1 is busy: process %2 (%3) holds it. Close that program or end the process.</translation>
    </message>
    <message>
        <source>ModemManager опрашивает порт %1 (драйвер cdc_acm, udev не велит ему оставить этот порт): его AT-команды доходят до терминала и мешают связи. Поставьте правило udev для USB %2.</source>
        <translation>ModemManager probes port %1 (driver cdc_acm, and udev does not tell it to leave this port alone): its AT commands reach the terminal and disturb the link. Install the udev rule for USB %2.</translation>
    </message>
    <message>
        <source>USB-интерфейс %1 (USB %2) взят драйвером cdc_acm, но порт tty не появился.</source>
        <translation>USB interface %1 (USB %2) was taken by the cdc_acm driver, but no tty port appeared.</translation>
    </message>
    <message>
        <source>Подключено USB-устройство с интерфейсом CDC ACM %1 (USB %2), но драйвер cdc_acm его не взял, и порта нет.</source>
        <translation>A USB device with CDC ACM interface %1 (USB %2) is connected, but the cdc_acm driver did not take it, and there is no port.</translation>
    </message>
    <message>
        <source>Проблем: %1</source>
        <translation>Problems: %1</translation>
    </message>
    <message>
        <source>Порт исправен, если его не держит программа другого пользователя: их открытые файлы видны только с sudo (sudo tk4816-cli doctor -p %1).</source>
        <translation>The port is fine unless a program of another user holds it: their open files are visible only with sudo (sudo tk4816-cli doctor -p %1).</translation>
    </message>
    <message>
        <source>Порт исправен.</source>
        <translation>The port is fine.</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Проблем не найдено.</source>
        <translation>No problems found.</translation>
    </message>
    <message>
        <source>Найдено проблем: %1.</source>
        <translation>Problems found: %1.</translation>
    </message>
    <message>
        <source>Последовательных портов USB нет: терминал не подключен, или система его не видит.</source>
        <translation>There are no USB serial ports: the terminal is not connected, or the system does not see it.</translation>
    </message>
    <message>
        <source>Диагностика порта читает /sys и /proc системы Linux; в этой системе она недоступна.</source>
        <translation>Port diagnostics reads the /sys and /proc of a Linux system; it is not available on this system.</translation>
    </message>
</context>
<context>
    <name>ProgramVersion</name>
    <message>
        <source>Программа конфигуратора %1</source>
        <translation>Configurator %1</translation>
    </message>
</context>
<context>
    <name>SerialFields</name>
    <message>
        <source>Датчик %1 имеет такой же адрес!</source>
        <translation>Sensor %1 has the same address!</translation>
    </message>
</context>
<context>
    <name>THistoryForm</name>
    <message>
        <source>проверено</source>
        <translation>checked</translation>
    </message>
    <message>
        <source>записано без проверки</source>
        <translation>written, not checked</translation>
    </message>
    <message>
        <source>записано, не подтверждено</source>
        <translation>written, not confirmed</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>cancelled</translation>
    </message>
</context>
<context>
    <name>TLoadFileForm</name>
    <message>
        <source>Загрузка файлов черного ящика</source>
        <translation>Black Box Files Download</translation>
    </message>
    <message>
        <source> Запрос файлов черного ящика </source>
        <translation> Black Box Files Request </translation>
    </message>
    <message>
        <source> Прием файлов черного ящика </source>
        <translation> Black Box Files Reception </translation>
    </message>
    <message>
        <source>Загрузка изображений</source>
        <translation>Image Download</translation>
    </message>
    <message>
        <source> Запрос изображений </source>
        <translation> Image Request </translation>
    </message>
    <message>
        <source> Прием изображений </source>
        <translation> Image Reception </translation>
    </message>
    <message>
        <source>Загрузка профиля ускорения</source>
        <translation>Acceleration Profile Download</translation>
    </message>
    <message>
        <source> Запрос профиля ускорения </source>
        <translation> Acceleration Profile Request </translation>
    </message>
    <message>
        <source> Прием профиля ускорения </source>
        <translation> Acceleration Profile Reception </translation>
    </message>
    <message>
        <source>Загрузка профиля траектории</source>
        <translation>Trajectory Profile Download</translation>
    </message>
    <message>
        <source> Запрос профиля траектории </source>
        <translation> Trajectory Profile Request </translation>
    </message>
    <message>
        <source> Прием профиля траектории </source>
        <translation> Trajectory Profile Reception </translation>
    </message>
    <message>
        <source>Загрузка сырых измерений</source>
        <translation>Raw Measurements Download</translation>
    </message>
    <message>
        <source> Запрос сырых измерений </source>
        <translation> Raw Measurements Request </translation>
    </message>
    <message>
        <source> Прием сырых измерений </source>
        <translation> Raw Measurements Reception </translation>
    </message>
    <message>
        <source>Запрос всех файлов</source>
        <translation>Request All Files</translation>
    </message>
    <message>
        <source>Запрос файлов</source>
        <translation>Request Files</translation>
    </message>
    <message>
        <source>Изображение</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Ожидание....</source>
        <translation>Waiting....</translation>
    </message>
    <message>
        <source>Прием данных...</source>
        <translation>Receiving data...</translation>
    </message>
    <message>
        <source>Данные успешно считаны</source>
        <translation>Data read successfully</translation>
    </message>
    <message>
        <source>Ошибка приема данных</source>
        <translation>Data reception error</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Тип устройства</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Идентификатор устройства</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>Версия аппаратной платформы</source>
        <translation>Hardware platform version</translation>
    </message>
    <message>
        <source>Версия ПО терминала</source>
        <translation>Terminal firmware version</translation>
    </message>
    <message>
        <source>Версия ПО модуля GNSS</source>
        <translation>GNSS module firmware version</translation>
    </message>
    <message>
        <source>Версия ПО модуля GSM</source>
        <translation>GSM module firmware version</translation>
    </message>
    <message>
        <source>Номер IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>Значение пробега ТС</source>
        <translation>Vehicle mileage</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Restrictions</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>GNSS</source>
        <translation>GNSS</translation>
    </message>
    <message>
        <source>Периферия</source>
        <translation>Peripherals</translation>
    </message>
    <message>
        <source>Геозоны и КТ</source>
        <translation>Geofences and Checkpoints</translation>
    </message>
    <message>
        <source>ЭРА ГЛОНАСС</source>
        <translation>ERA-GLONASS</translation>
    </message>
</context>
<context>
    <name>TProvisionForm</name>
    <message>
        <source>в очереди</source>
        <translation>queued</translation>
    </message>
    <message>
        <source>подключение</source>
        <translation>connecting</translation>
    </message>
    <message>
        <source>считывание</source>
        <translation>reading</translation>
    </message>
    <message>
        <source>резервная копия</source>
        <translation>backing up</translation>
    </message>
    <message>
        <source>запись</source>
        <translation>writing</translation>
    </message>
    <message>
        <source>ожидание терминала</source>
        <translation>waiting for terminal</translation>
    </message>
    <message>
        <source>проверка</source>
        <translation>checking</translation>
    </message>
    <message>
        <source>записано и проверено</source>
        <translation>written and checked</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>нет строки в таблице</source>
        <translation>no row in the table</translation>
    </message>
    <message>
        <source>уже записано</source>
        <translation>already written</translation>
    </message>
    <message>
        <source>пробный прогон</source>
        <translation>dry run</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>%1: изменено</source>
        <translation>%1: changed</translation>
    </message>
    <message>
        <source>Шаблон конфигурации</source>
        <translation>Configuration Template</translation>
    </message>
    <message>
        <source>файл конфигурации (*.cfg)</source>
        <translation>configuration file (*.cfg)</translation>
    </message>
    <message>
        <source>Таблица значений</source>
        <translation>Value Table</translation>
    </message>
    <message>
        <source>таблица CSV (*.csv);;все файлы (*)</source>
        <translation>CSV table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>таблица CSV (*.csv);;JSON (*.json)</source>
        <translation>CSV table (*.csv);;JSON (*.json)</translation>
    </message>
</context>
<context>
    <name>TTelemetriaForm</name>
    <message>
        <source>Использование АКБ</source>
        <translation>Use the battery</translation>
    </message>
    <message>
        <source>Использовать диффпоправки</source>
        <translation>Use differential corrections</translation>
    </message>
    <message>
        <source>Использовать assisted</source>
        <translation>Use assisted</translation>
    </message>
    <message>
        <source>Чтение данных датчика 1 по RS485</source>
        <translation>Read sensor 1 over RS-485</translation>
    </message>
    <message>
        <source>Чтение данных датчика 2 по RS485</source>
        <translation>Read sensor 2 over RS-485</translation>
    </message>
    <message>
        <source>Чтение данных датчика 3 по RS485</source>
        <translation>Read sensor 3 over RS-485</translation>
    </message>
    <message>
        <source>Чтение данных датчика RS232</source>
        <translation>Read the RS232 sensor</translation>
    </message>
    <message>
        <source>Сформировать  МНД </source>
        <translation>Generate  MSD </translation>
    </message>
    <message>
        <source>Перезапустить приемник GNSS</source>
        <translation>Restart the GNSS receiver</translation>
    </message>
    <message>
        <source>Форматировать flash память</source>
        <translation>Format the flash memory</translation>
    </message>
    <message>
        <source>Выключить устройство</source>
        <translation>Switch the device off</translation>
    </message>
</context>
<context>
    <name>TelemetryHistory</name>
    <message>
        <source>Бортовое напряжение, В</source>
        <translation>Supply voltage, V</translation>
    </message>
    <message>
        <source>Напряжение АКБ, В</source>
        <translation>Battery voltage, V</translation>
    </message>
    <message>
        <source>Скорость, км/ч</source>
        <translation>Speed, km/h</translation>
    </message>
    <message>
        <source>Спутники GPS+ГЛОНАСС</source>
        <translation>GPS+GLONASS satellites</translation>
    </message>
    <message>
        <source>Уровень GSM</source>
        <translation>GSM level</translation>
    </message>
    <message>
        <source>Аналоговый вход 1</source>
        <translation>Analog input 1</translation>
    </message>
    <message>
        <source>Аналоговый вход 2</source>
        <translation>Analog input 2</translation>
    </message>
    <message>
        <source>Аналоговый вход 3</source>
        <translation>Analog input 3</translation>
    </message>
    <message>
        <source>Аналоговый вход 4</source>
        <translation>Analog input 4</translation>
    </message>
    <message>
        <source>Аналоговый вход 5</source>
        <translation>Analog input 5</translation>
    </message>
</context>
<context>
    <name>TelemetryLabels</name>
    <message>
        <source>Подкл. АКБ</source>
        <translation>Battery conn.</translation>
    </message>
    <message>
        <source>Заряд АКБ</source>
        <translation>Battery charging</translation>
    </message>
    <message>
        <source>Питание GNSS</source>
        <translation>GNSS power</translation>
    </message>
    <message>
        <source>Антенна</source>
        <translation>Antenna</translation>
    </message>
    <message>
        <source>Диф. поправки</source>
        <translation>Diff. corrections</translation>
    </message>
    <message>
        <source>ГЛОНАСС</source>
        <translation>GLONASS</translation>
    </message>
    <message>
        <source>Зажигание</source>
        <translation>Ignition</translation>
    </message>
    <message>
        <source>Вход 1</source>
        <translation>Input 1</translation>
    </message>
    <message>
        <source>Вход 2</source>
        <translation>Input 2</translation>
    </message>
    <message>
        <source>Вход 3</source>
        <translation>Input 3</translation>
    </message>
    <message>
        <source>Вход 4</source>
        <translation>Input 4</translation>
    </message>
    <message>
        <source>Вход 5</source>
        <translation>Input 5</translation>
    </message>
    <message>
        <source>Вход 6</source>
        <translation>Input 6</translation>
    </message>
    <message>
        <source>Вход 7</source>
        <translation>Input 7</translation>
    </message>
    <message>
        <source>Счетный вход 1</source>
        <translation>Counter input 1</translation>
    </message>
    <message>
        <source>Счетный вход 2</source>
        <translation>Counter input 2</translation>
    </message>
    <message>
        <source>датчик 1</source>
        <translation>sensor 1</translation>
    </message>
    <message>
        <source>датчик 2</source>
        <translation>sensor 2</translation>
    </message>
    <message>
        <source>датчик 3</source>
        <translation>sensor 3</translation>
    </message>
    <message>
        <source>Датчик 1</source>
        <translation>Sensor 1</translation>
    </message>
    <message>
        <source>Датчик 2</source>
        <translation>Sensor 2</translation>
    </message>
    <message>
        <source>Датчик 3</source>
        <translation>Sensor 3</translation>
    </message>
    <message>
        <source>Датчик 4</source>
        <translation>Sensor 4</translation>
    </message>
    <message>
        <source>Бортовое напряжение</source>
        <translation>Supply voltage</translation>
    </message>
    <message>
        <source>Напряжение АКБ</source>
        <translation>Battery voltage</translation>
    </message>
    <message>
        <source>Ток потребления</source>
        <translation>Current draw</translation>
    </message>
    <message>
        <source>Температура АКБ</source>
        <translation>Battery temperature</translation>
    </message>
    <message>
        <source>Широта</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Долгота</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Высота</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Курс</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ускорение X</source>
        <translation>Acceleration X</translation>
    </message>
    <message>
        <source>Ускорение Y</source>
        <translation>Acceleration Y</translation>
    </message>
    <message>
        <source>Ускорение Z</source>
        <translation>Acceleration Z</translation>
    </message>
    <message>
        <source>Тип модуля GNSS</source>
        <translation>GNSS module type</translation>
    </message>
    <message>
        <source>Версия ПО модуля GNSS</source>
        <translation>GNSS module firmware</translation>
    </message>
    <message>
        <source>Тип модема GSM</source>
        <translation>GSM modem type</translation>
    </message>
    <message>
        <source>Версия ПО модема GSM</source>
        <translation>GSM modem firmware</translation>
    </message>
    <message>
        <source>IMEI модема</source>
        <translation>Modem IMEI</translation>
    </message>
    <message>
        <source>номер SIM</source>
        <translation>SIM number</translation>
    </message>
    <message>
        <source>SIM-карта</source>
        <translation>SIM card</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Домашняя</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Роуминг</source>
        <translation>Roaming</translation>
    </message>
</context>
<context>
    <name>TelemetryRecord</name>
    <message>
        <source>ЭРА</source>
        <translation>ERA</translation>
    </message>
    <message>
        <source>Активный</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Транспортный</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>Пассивный</source>
        <translation>Passive</translation>
    </message>
    <message>
        <source>Слежение</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Охрана</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Автосервис</source>
        <translation>Car service</translation>
    </message>
    <message>
        <source>Экстренный вызов</source>
        <translation>Emergency call</translation>
    </message>
    <message>
        <source>Тестирование</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>Спящий</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Загрузка ПО</source>
        <translation>Firmware loading</translation>
    </message>
    <message>
        <source>Энергосберегающий №1</source>
        <translation>Power saving #1</translation>
    </message>
    <message>
        <source>Энергосберегающий №2</source>
        <translation>Power saving #2</translation>
    </message>
    <message>
        <source>стоп</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>движение</source>
        <translation>moving</translation>
    </message>
</context>
<context>
    <name>TelemetryView</name>
    <message>
        <source>%1 В</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>%1 А</source>
        <translation>%1 A</translation>
    </message>
    <message>
        <source>Телеметрия  %1  %2</source>
        <translation>Telemetry  %1  %2</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 км/ч</source>
        <translation>%1 km/h</translation>
    </message>
    <message>
        <source>%1 м/с</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>Телеметрия</source>
        <translation>Telemetry</translation>
    </message>
    <message>
        <source>Выход %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>вывод данных</source>
        <translation>data output</translation>
    </message>
    <message>
        <source>датчик</source>
        <translation>sensor</translation>
    </message>
    <message>
        <source>Режим работы:</source>
        <translation>Operating mode:</translation>
    </message>
    <message>
        <source>%1 от %2</source>
        <translation>%1 dated %2</translation>
    </message>
</context>
<context>
    <name>TimeRangeEdit</name>
    <message>
        <source>январь</source>
        <translation>January</translation>
    </message>
    <message>
        <source>февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <source>март</source>
        <translation>March</translation>
    </message>
    <message>
        <source>апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <source>май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <source>июль</source>
        <translation>July</translation>
    </message>
    <message>
        <source>август</source>
        <translation>August</translation>
    </message>
    <message>
        <source>сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <source>октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <source>ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <source>декабрь</source>
        <translation>December</translation>
    </message>
</context>
<context>
    <name>UpdateResult</name>
    <message>
        <source>Доступно обновление!</source>
        <translation>Update available!</translation>
    </message>
    <message>
        <source>Обновления отсутствуют!</source>
        <translation>No updates available!</translation>
    </message>
    <message>
        <source>Ошибка обновления!</source>
        <translation>Update error!</translation>
    </message>
</context>
<context>
    <name>tk::BlackBoxDownload</name>
    <message>
        <source>Ожидание....</source>
        <translation>Waiting....</translation>
    </message>
    <message>
        <source>Прием данных...</source>
        <translation>Receiving data...</translation>
    </message>
    <message>
        <source>Данные успешно считаны</source>
        <translation>Data read successfully</translation>
    </message>
    <message>
        <source>Ошибка приема данных</source>
        <translation>Data reception error</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!</source>
        <translation>Cannot save the file!</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл! %1</source>
        <translation>Cannot save the file! %1</translation>
    </message>
    <message>
        <source>черный ящик: блок неверной длины пропущен</source>
        <translation>black box: a block of wrong length skipped</translation>
    </message>
    <message>
        <source>считан &quot;черный ящик&quot;</source>
        <translation>&quot;black box&quot; read</translation>
    </message>
</context>
<context>
    <name>tk::ConfigModel</name>
    <message>
        <source>Внимание!</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>tk::ConfigWriter</name>
    <message>
        <source>ошибка перед. файла конфиг.</source>
        <translation>configuration file transfer error</translation>
    </message>
</context>
<context>
    <name>tk::DeviceCommands</name>
    <message>
        <source>Идет форматирование flash...</source>
        <translation>Formatting flash...</translation>
    </message>
    <message>
        <source>Внимание!!!</source>
        <translation>Warning!!!</translation>
    </message>
    <message>
        <source>команда: %1</source>
        <translation>command: %1</translation>
    </message>
    <message>
        <source>Ошибка форматирования!</source>
        <translation>Formatting error!</translation>
    </message>
    <message>
        <source>%1: выполнено</source>
        <translation>%1: done</translation>
    </message>
    <message>
        <source>%1: отказ терминала (код %2)</source>
        <translation>%1: refused by the terminal (code %2)</translation>
    </message>
    <message>
        <source>форматирование flash: окно закрыто до ответа терминала</source>
        <translation>formatting flash: window closed before the terminal answered</translation>
    </message>
</context>
<context>
    <name>tk::ErrorJournal</name>
    <message>
        <source>не удалось открыть %1: %2</source>
        <translation>could not open %1: %2</translation>
    </message>
</context>
<context>
    <name>tk::FirmwareUpdate</name>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Обновление ПО через модем (CSD) невозможно: подключите терминал по USB.</source>
        <translation>Firmware cannot be updated over the modem (CSD): connect the terminal by USB.</translation>
    </message>
    <message>
        <source>Обновить ПО модуля GNSS?</source>
        <translation>Update the GNSS module firmware?</translation>
    </message>
    <message>
        <source>Внимание!!!</source>
        <translation>Warning!!!</translation>
    </message>
    <message>
        <source>обновление %1: %2 байт, %3 блоков</source>
        <translation>updating %1: %2 bytes, %3 blocks</translation>
    </message>
    <message>
        <source>обновление %1: файл передан, идет установка</source>
        <translation>updating %1: file sent, installing</translation>
    </message>
    <message>
        <source>обновление %1: блок %2 отклонен терминалом</source>
        <translation>updating %1: block %2 refused by the terminal</translation>
    </message>
    <message>
        <source>обновление %1: нет ответа терминала</source>
        <translation>updating %1: no answer from the terminal</translation>
    </message>
    <message>
        <source>%1 обновлено: версия %2 -&gt; %3</source>
        <translation>%1 updated: version %2 -&gt; %3</translation>
    </message>
    <message>
        <source>терминал снова найден на порту %1</source>
        <translation>terminal found again on port %1</translation>
    </message>
    <message>
        <source>Обновление ПО успешно завершено!</source>
        <translation>Firmware update completed successfully!</translation>
    </message>
    <message>
        <source>обновление %1: терминал не ответил после установки</source>
        <translation>updating %1: the terminal did not answer after installing</translation>
    </message>
    <message>
        <source>Ошибка обновления ПО!</source>
        <translation>Firmware update error!</translation>
    </message>
    <message>
        <source>Идет процес обновление ПО! Закрыть?</source>
        <translation>A firmware update is in progress! Close?</translation>
    </message>
    <message>
        <source>обновление %1 прервано</source>
        <translation>updating %1 cancelled</translation>
    </message>
</context>
<context>
    <name>tk::HistoryPlot</name>
    <message>
        <source>Левая ось:</source>
        <translation>Left axis:</translation>
    </message>
    <message>
        <source>Правая ось:</source>
        <translation>Right axis:</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>tk::ImageDownload</name>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>изображения: блок с неверными номерами пропущен</source>
        <translation>images: a block with wrong numbers skipped</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!</source>
        <translation>Cannot save the file!</translation>
    </message>
    <message>
        <source>изображения: блок сверх числа блоков изображения пропущен</source>
        <translation>images: a block beyond the image&apos;s block count skipped</translation>
    </message>
    <message>
        <source>считаны изображения: %1 в %2</source>
        <translation>images read: %1 into %2</translation>
    </message>
</context>
<context>
    <name>tk::LogStream</name>
    <message>
        <source>Остановить LOG</source>
        <translation>Stop LOG</translation>
    </message>
    <message>
        <source>Запустить LOG</source>
        <translation>Start LOG</translation>
    </message>
</context>
<context>
    <name>tk::ModemDialogue</name>
    <message>
        <source>Не открывется порт модема...</source>
        <translation>Cannot open the modem port...</translation>
    </message>
    <message>
        <source>Подключение...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>-&gt; Звонок...</source>
        <translation>-&gt; Calling...</translation>
    </message>
    <message>
        <source>Соединение установлено</source>
        <translation>Connection established</translation>
    </message>
    <message>
        <source>     Занято</source>
        <translation>     Busy</translation>
    </message>
    <message>
        <source>Нету ответа</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Модем не отвечает...</source>
        <translation>The modem does not respond...</translation>
    </message>
    <message>
        <source>Отключение...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message>
        <source>Соединение разорвано</source>
        <translation>Connection closed</translation>
    </message>
</context>
<context>
    <name>tk::RegistryWindows</name>
    <message>
        <source>реестр настройки недоступен: %1</source>
        <translation>configuration registry unavailable: %1</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Дождитесь окончания массовой настройки.</source>
        <translation>Wait until the bulk configuration has finished.</translation>
    </message>
</context>
<context>
    <name>tk::ServiceBundle</name>
    <message>
        <source>сервисный пакет: считывание конфигурации</source>
        <translation>service package: reading the configuration</translation>
    </message>
    <message>
        <source>Считывание конфигурации</source>
        <translation>Reading the configuration</translation>
    </message>
    <message>
        <source>Журнал ошибок</source>
        <translation>Error journal</translation>
    </message>
    <message>
        <source>Телеметрия</source>
        <translation>Telemetry</translation>
    </message>
    <message>
        <source>Журнал терминала (LOG)</source>
        <translation>Terminal log (LOG)</translation>
    </message>
</context>
<context>
    <name>tk::TBlackBoxForm</name>
    <message>
        <source>Черный ящик</source>
        <translation>Black Box</translation>
    </message>
    <message>
        <source> Запрос данных </source>
        <translation> Data Request </translation>
    </message>
    <message>
        <source>Запрос всех данных</source>
        <translation>Request All Data</translation>
    </message>
    <message>
        <source>Запрос данных</source>
        <translation>Request Data</translation>
    </message>
    <message>
        <source> Прием данных </source>
        <translation> Data Reception </translation>
    </message>
    <message>
        <source>Принято байт -</source>
        <translation>Bytes received -</translation>
    </message>
    <message>
        <source>файл &quot;черного ящика &quot; (*.bx)</source>
        <translation>&quot;black box&quot; file (*.bx)</translation>
    </message>
</context>
<context>
    <name>tk::TBundleForm</name>
    <message>
        <source>Сервисный пакет</source>
        <translation>Service Package</translation>
    </message>
    <message>
        <source>Сбор данных терминала для службы поддержки</source>
        <translation>Collecting the terminal&apos;s data for support</translation>
    </message>
    <message>
        <source>%v из %m</source>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Включить пароли и PIN-код</source>
        <translation>Include passwords and PIN</translation>
    </message>
    <message>
        <source>Без отметки PIN-код SIM-карты и пароли в пакет не попадают: в конфигурации они пустые, в текстах — %1.</source>
        <translation>Unchecked, the SIM card PIN and the passwords stay out of the package: they are empty in the configuration and shown as %1 in the texts.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Осталось: %1 с</source>
        <translation>Left: %1 s</translation>
    </message>
    <message>
        <source>сервисный пакет: отменен</source>
        <translation>service package: cancelled</translation>
    </message>
    <message>
        <source>сервисный пакет не сохранен: %1</source>
        <translation>service package not saved: %1</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Не удалось сохранить сервисный пакет %1: %2</source>
        <translation>Could not save the service package %1: %2</translation>
    </message>
    <message>
        <source>сервисный пакет сохранен: %1 (с паролями и PIN-кодом)</source>
        <translation>service package saved: %1 (with passwords and PIN)</translation>
    </message>
    <message>
        <source>сервисный пакет сохранен: %1 (без паролей и PIN-кода)</source>
        <translation>service package saved: %1 (without passwords and PIN)</translation>
    </message>
    <message>
        <source>Сервисный пакет сохранен:
%1</source>
        <translation>Service package saved:
%1</translation>
    </message>
    <message>
        <source>Сервисный пакет сохранен не полностью:
%1

Не получено: %2.
Причины указаны в manifest.txt внутри пакета.</source>
        <translation>The service package was saved incomplete:
%1

Not collected: %2.
The reasons are in manifest.txt inside the package.</translation>
    </message>
</context>
<context>
    <name>tk::TCSDForm</name>
    <message>
        <source>CSD Connect</source>
        <translation>CSD Connect</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Номер СОМ порта</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Скорость порта</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Количество попыток дозвона</source>
        <translation>Dial attempts</translation>
    </message>
    <message>
        <source>Телефоный номер</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Введите телефонный номер!</source>
        <translation>Enter a phone number!</translation>
    </message>
</context>
<context>
    <name>tk::TCheckUpdateForm</name>
    <message>
        <source>Натсройка прокси</source>
        <translation>Proxy Settings</translation>
    </message>
    <message>
        <source>Проверять обновления автоматически</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>При каждом запуске</source>
        <translation>At every start</translation>
    </message>
    <message>
        <source>Ежедневно</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Еженедельно</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Ежемесячно</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>Проверить обновление</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Использовать прокси-сервер</source>
        <translation>Use a proxy server</translation>
    </message>
    <message>
        <source>Прокси-сервер требует авторизации</source>
        <translation>The proxy server requires authentication</translation>
    </message>
    <message>
        <source>Адрес сервера</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>tk::TFirmwareForm</name>
    <message>
        <source>Обновление ПО</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Идет загрузка файла обновления ПО в устройство....</source>
        <translation>Loading the firmware update file into the device....</translation>
    </message>
    <message>
        <source>Возникла ошибка, при отправке файла обновления.. </source>
        <translation>An error occurred while sending the update file.. </translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Идет обновление ПО, пожалуйста ожидайте...</source>
        <translation>Updating the firmware, please wait...</translation>
    </message>
    <message>
        <source>Не отключайте устройство!</source>
        <translation>Do not disconnect the device!</translation>
    </message>
    <message>
        <source>Обновление ПО успешно завершено!</source>
        <translation>Firmware update completed successfully!</translation>
    </message>
    <message>
        <source> Обновление ПО терминала </source>
        <translation> Terminal Firmware Update </translation>
    </message>
    <message>
        <source> Обновление ПО приемника </source>
        <translation> Receiver Firmware Update </translation>
    </message>
</context>
<context>
    <name>tk::THistoryForm</name>
    <message>
        <source>История настройки</source>
        <translation>Configuration History</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Шаблон</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>Станция</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Изменено полей</source>
        <translation>Fields changed</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Стало</source>
        <translation>After</translation>
    </message>
    <message>
        <source>все терминалы</source>
        <translation>all terminals</translation>
    </message>
    <message>
        <source>начиная с</source>
        <translation>since</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Реестр недоступен.</source>
        <translation>The registry is not available.</translation>
    </message>
    <message>
        <source>Реестр: %1; записей: %2</source>
        <translation>Registry: %1; records: %2</translation>
    </message>
    <message>
        <source>Реестр не прочитан: %1</source>
        <translation>Registry not read: %1</translation>
    </message>
    <message>
        <source>Резервная копия: %1</source>
        <translation>Backup: %1</translation>
    </message>
    <message>
        <source>изменено</source>
        <translation>changed</translation>
    </message>
</context>
<context>
    <name>tk::TLogErrForm</name>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to File</translation>
    </message>
    <message>
        <source>Очистить окно</source>
        <translation>Clear Window</translation>
    </message>
    <message>
        <source>Текстовый файл (*.txt);;Все файлы (*)</source>
        <translation>Text file (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!
%1</source>
        <translation>Cannot save the file!
%1</translation>
    </message>
</context>
<context>
    <name>tk::TLogForm</name>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to File</translation>
    </message>
    <message>
        <source>Очистить LOG</source>
        <translation>Clear LOG</translation>
    </message>
    <message>
        <source>Выдаваемые параметры</source>
        <translation>Output Parameters</translation>
    </message>
    <message>
        <source>Параметр %1</source>
        <translation>Parameter %1</translation>
    </message>
    <message>
        <source>Строк: %1 (последние %2, более ранние удалены)</source>
        <translation>Lines: %1 (the last %2, earlier ones removed)</translation>
    </message>
    <message>
        <source>Строк: %1</source>
        <translation>Lines: %1</translation>
    </message>
    <message>
        <source>Текстовый файл (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!
%1</source>
        <translation>Cannot save the file!
%1</translation>
    </message>
</context>
<context>
    <name>tk::TMainForm</name>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Дождитесь окончания записи конфигурации.</source>
        <translation>Wait until the configuration write has finished.</translation>
    </message>
    <message>
        <source>архив zip (*.zip)</source>
        <translation>ZIP archive (*.zip)</translation>
    </message>
    <message>
        <source>Дождитесь окончания сбора сервисного пакета.</source>
        <translation>Wait until the service bundle has been collected.</translation>
    </message>
    <message>
        <source>Сбросить значение параметров во вкладках по умолчанию?</source>
        <translation>Reset the parameters on all tabs to their default values?</translation>
    </message>
    <message>
        <source>файл конфигурации (*.cfg)</source>
        <translation>configuration file (*.cfg)</translation>
    </message>
    <message>
        <source>%1 - Интерактивный режим работы</source>
        <translation>%1 - Interactive Mode</translation>
    </message>
    <message>
        <source>%1 - Автономный режим работы</source>
        <translation>%1 - Offline Mode</translation>
    </message>
    <message>
        <source>Отключить устройство</source>
        <translation>Disconnect Device</translation>
    </message>
    <message>
        <source>Подключить устройство</source>
        <translation>Connect Device</translation>
    </message>
    <message>
        <source>Идёт массовая настройка. Остановите её в окне «Массовая настройка» и дождитесь окончания.</source>
        <translation>A bulk configuration is running. Stop it in the &quot;Bulk Configuration&quot; window and wait until it has finished.</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>The interface language will change the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>tk::TPortDoctorForm</name>
    <message>
        <source>Диагностика порта</source>
        <translation>Port Diagnostics</translation>
    </message>
    <message>
        <source>Проверить снова</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Весь отчет в буфер обмена</source>
        <translation>Copy the whole report to the clipboard</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Проблем не найдено.</source>
        <translation>No problems found.</translation>
    </message>
    <message>
        <source>Найдено проблем: %1.</source>
        <translation>Problems found: %1.</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Копировать команду</source>
        <translation>Copy Command</translation>
    </message>
</context>
<context>
    <name>tk::TProvisionForm</name>
    <message>
        <source>Массовая настройка</source>
        <translation>Fleet Configuration</translation>
    </message>
    <message>
        <source>Что записать</source>
        <translation>What to Write</translation>
    </message>
    <message>
        <source>Шаблон:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Текущая конфигурация каждого терминала</source>
        <translation>Each terminal&apos;s current configuration</translation>
    </message>
    <message>
        <source>Таблица значений:</source>
        <translation>Value table:</translation>
    </message>
    <message>
        <source>нет: всем терминалам один шаблон</source>
        <translation>none: one template for all terminals</translation>
    </message>
    <message>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Порты</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation>Refresh List</translation>
    </message>
    <message>
        <source>Одновременно:</source>
        <translation>At once:</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Пропускать уже записанные</source>
        <translation>Skip terminals already written</translation>
    </message>
    <message>
        <source>Терминал, последняя запись которого в реестре — та же конфигурация, проверенная, не записывается снова</source>
        <translation>A terminal whose last registry entry is the same configuration, checked, is not written again</translation>
    </message>
    <message>
        <source>Терминалы</source>
        <translation>Terminals</translation>
    </message>
    <message>
        <source>Изменено полей</source>
        <translation>Fields changed</translation>
    </message>
    <message>
        <source>Время, с</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Пробный прогон</source>
        <translation>Dry Run</translation>
    </message>
    <message>
        <source>Считать терминалы и показать, что изменится; ничего не записывать</source>
        <translation>Read the terminals and show what would change; write nothing</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save Report…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Строк: %1; кодировка %2, разделитель «%3»</source>
        <translation>Rows: %1; encoding %2, separator “%3”</translation>
    </message>
    <message>
        <source>Таблица не принята: %1 (и ещё %2)</source>
        <translation>Table refused: %1 (and %2 more)</translation>
    </message>
    <message>
        <source>Таблица не принята: %1</source>
        <translation>Table refused: %1</translation>
    </message>
    <message>
        <source>Таблица значений не принята, ни один терминал не тронут:
%1</source>
        <translation>The value table was refused; no terminal was touched:
%1</translation>
    </message>
    <message>
        <source>Выберите шаблон конфигурации.</source>
        <translation>Choose a configuration template.</translation>
    </message>
    <message>
        <source>Отметьте порты терминалов.</source>
        <translation>Select the terminals&apos; ports.</translation>
    </message>
    <message>
        <source>Пробный прогон: терминалы считываются…</source>
        <translation>Dry run: reading the terminals…</translation>
    </message>
    <message>
        <source>Запись…</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>массовая настройка: пробный прогон, портов %1</source>
        <translation>fleet configuration: dry run, %1 ports</translation>
    </message>
    <message>
        <source>массовая настройка: запись, портов %1</source>
        <translation>fleet configuration: writing, %1 ports</translation>
    </message>
    <message>
        <source>Готово: успешно %1 из %2 (остановлено)</source>
        <translation>Done: %1 of %2 succeeded (stopped)</translation>
    </message>
    <message>
        <source>Готово: успешно %1 из %2</source>
        <translation>Done: %1 of %2 succeeded</translation>
    </message>
    <message>
        <source>Остановка: начатые записи завершаются и проверяются…</source>
        <translation>Stopping: writes already started are finished and checked…</translation>
    </message>
    <message>
        <source>Не удалось сохранить отчёт %1: %2</source>
        <translation>Could not save the report %1: %2</translation>
    </message>
    <message>
        <source>отчёт массовой настройки сохранен: %1</source>
        <translation>fleet configuration report saved: %1</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
</context>
<context>
    <name>tk::TRegistrySettingsForm</name>
    <message>
        <source>Реестр настройки</source>
        <translation>Configuration Registry</translation>
    </message>
    <message>
        <source>Каждая проверенная запись конфигурации в терминал заносится в реестр. По умолчанию это файл на этом компьютере; мастерская может вести общий реестр на сервере PostgreSQL: postgresql://пользователь@сервер:порт/база.</source>
        <translation>Every checked configuration write to a terminal is entered in the registry. By default it is a file on this computer; a workshop can keep a shared registry on a PostgreSQL server: postgresql://user@server:port/database.</translation>
    </message>
    <message>
        <source>Хранится зашифрованным; только для сервера</source>
        <translation>Stored encrypted; for a server only</translation>
    </message>
    <message>
        <source>Расположение:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Пароль сервера:</source>
        <translation>Server password:</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки реестра.</source>
        <translation>Could not save the registry settings.</translation>
    </message>
</context>
<context>
    <name>tk::TShowLinkForm</name>
    <message>
        <source>Доступно обновление!</source>
        <translation>Update available!</translation>
    </message>
    <message>
        <source>Программа конфигуратора версия</source>
        <translation>Configurator version</translation>
    </message>
    <message>
        <source>Обновление ПО терминала версия</source>
        <translation>Terminal firmware update, version</translation>
    </message>
    <message>
        <source>Обновление ПО приемника версия</source>
        <translation>Receiver firmware update, version</translation>
    </message>
    <message>
        <source>отсутствует</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>tk::TStartForm</name>
    <message>
        <source>Найденные устройства</source>
        <translation>Devices Found</translation>
    </message>
    <message>
        <source>IMEI устройства</source>
        <translation>Device IMEI</translation>
    </message>
    <message>
        <source>Поиск устройств</source>
        <translation>Searching for devices</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tk::TTelemetriaForm</name>
    <message>
        <source>Телеметрия</source>
        <translation>Telemetry</translation>
    </message>
    <message>
        <source>Текущие данные</source>
        <translation>Current Data</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Питание</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Акселерометр</source>
        <translation>Accelerometer</translation>
    </message>
    <message>
        <source>Состояние ТС</source>
        <translation>Vehicle state</translation>
    </message>
    <message>
        <source>Дискретные входы и выходы</source>
        <translation>Digital Inputs and Outputs</translation>
    </message>
    <message>
        <source>Аналоговые входы</source>
        <translation>Analog Inputs</translation>
    </message>
    <message>
        <source>Изменить параметры</source>
        <translation>Change Parameters</translation>
    </message>
    <message>
        <source>Сохранить в CSV...</source>
        <translation>Save as CSV...</translation>
    </message>
    <message>
        <source>Сохранить трек GPX...</source>
        <translation>Save GPX Track...</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!
%1</source>
        <translation>Cannot save the file!
%1</translation>
    </message>
    <message>
        <source>история телеметрии сохранена: %1</source>
        <translation>telemetry history saved: %1</translation>
    </message>
    <message>
        <source>трасса сохранена: %1</source>
        <translation>track saved: %1</translation>
    </message>
</context>
<context>
    <name>tk::TelemetryMonitor</name>
    <message>
        <source>телеметрия: ответ %1 короче записи (%2 байт), не показан</source>
        <translation>telemetry: response %1 shorter than its record (%2 bytes), not shown</translation>
    </message>
</context>
<context>
    <name>tk::Terminal</name>
    <message>
        <source>Flash отформатирована успешно</source>
        <translation>Flash formatted successfully</translation>
    </message>
    <message>
        <source>Ошибка форматирования</source>
        <translation>Formatting error</translation>
    </message>
    <message>
        <source>некорректные входящие данные</source>
        <translation>invalid incoming data</translation>
    </message>
    <message>
        <source>недостаточно места для записи файла</source>
        <translation>not enough space to write the file</translation>
    </message>
    <message>
        <source>Соостояние счета!</source>
        <translation>Account Balance</translation>
    </message>
    <message>
        <source>Баланс счета: %1  %2</source>
        <translation>Account balance: %1  %2</translation>
    </message>
    <message>
        <source>устройство отключено</source>
        <translation>device disconnected</translation>
    </message>
    <message>
        <source>файл конфигурации записан</source>
        <translation>configuration file written</translation>
    </message>
    <message>
        <source>устройство подключено</source>
        <translation>device connected</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Не удается подключиться к устройству!</source>
        <translation>Cannot connect to the device!</translation>
    </message>
    <message>
        <source>запрос лицевого счета</source>
        <translation>account balance requested</translation>
    </message>
</context>
<context>
    <name>tk::TimeRangeEdit</name>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>month</translation>
    </message>
    <message>
        <source>год</source>
        <translation>year</translation>
    </message>
    <message>
        <source>часы</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>минуты</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>секунды</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>(время вводится в UTC стандарте)</source>
        <translation>(times are entered in UTC)</translation>
    </message>
</context>
<context>
    <name>tk::TransferEngine</name>
    <message>
        <source>Неправильная версия файла конфигурации!</source>
        <translation>Wrong configuration file version!</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>неправильный файл конфигурации!</source>
        <translation>invalid configuration file!</translation>
    </message>
    <message>
        <source>ошибка размера файла</source>
        <translation>file size error</translation>
    </message>
    <message>
        <source>ошибка CRC</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>файл конфигурации считан</source>
        <translation>configuration file read</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл!</source>
        <translation>Cannot save the file!</translation>
    </message>
    <message>
        <source>считан &quot;лог ошибок&quot;</source>
        <translation>error log read</translation>
    </message>
    <message>
        <source>Ошибка при получении файла &quot;журнал ошибок&quot;!</source>
        <translation>Error receiving the error log file!</translation>
    </message>
    <message>
        <source>Ошибка при записи файла конфигурации!</source>
        <translation>Error writing the configuration file!</translation>
    </message>
    <message>
        <source>Ошибка при получении файла конфигурации!</source>
        <translation>Error receiving the configuration file!</translation>
    </message>
    <message>
        <source>считан профиль траектории №%1</source>
        <translation>trajectory profile no. %1 read</translation>
    </message>
    <message>
        <source>считан проф.ускор. №%1</source>
        <translation>acceleration profile no. %1 read</translation>
    </message>
    <message>
        <source>Ошибка при получении файла данных!</source>
        <translation>Error receiving the data file!</translation>
    </message>
</context>
<context>
    <name>tk::UpdateService</name>
    <message>
        <source>Сервер обновлений не задан: впишите его адрес в ключ UpdateServer раздела [Update] файла %1.</source>
        <translation>No update server is set: enter its address in the UpdateServer key of the [Update] section of the file %1.</translation>
    </message>
</context>
<context>
    <name>tk::UpdateVer</name>
    <message>
        <source>Сервер обновлений %1 не ответил: %2</source>
        <translation>The update server %1 did not respond: %2</translation>
    </message>
    <message>
        <source>нет ответа за %1 с</source>
        <translation>no answer within %1 s</translation>
    </message>
</context>
<context>
    <name>tk::VerifiedWrite</name>
    <message>
        <source>резервная копия: считывание конфигурации терминала</source>
        <translation>backup: reading the terminal configuration</translation>
    </message>
    <message>
        <source>проверка записи прервана</source>
        <translation>write check interrupted</translation>
    </message>
    <message>
        <source>повторное считывание конфигурации (%1 из %2)</source>
        <translation>reading the configuration again (%1 of %2)</translation>
    </message>
    <message>
        <source>Не удалось считать конфигурацию терминала для резервной копии. Конфигурация не записана.</source>
        <translation>Could not read the terminal configuration for the backup. The configuration was not written.</translation>
    </message>
    <message>
        <source>Не удалось сохранить резервную копию конфигурации: %1. Конфигурация не записана.</source>
        <translation>Could not save the configuration backup: %1. The configuration was not written.</translation>
    </message>
    <message>
        <source>резервная копия сохранена: %1</source>
        <translation>backup saved: %1</translation>
    </message>
    <message>
        <source>Конфигурация записана с повторами и не проверена.</source>
        <translation>The configuration was written with retries and not verified.</translation>
    </message>
    <message>
        <source>Запись прошла не гладко и не проверена: конфигурация терминала не подтверждена.</source>
        <translation>The write did not go cleanly and was not verified: the terminal configuration is not confirmed.</translation>
    </message>
    <message>
        <source>ожидание терминала для проверки записи</source>
        <translation>waiting for the terminal to verify the write</translation>
    </message>
    <message>
        <source>Терминал не ответил после записи за %1 с: конфигурация не проверена.</source>
        <translation>The terminal did not answer within %1 s after the write: the configuration was not verified.</translation>
    </message>
    <message>
        <source>Конфигурация записана, но не считана для проверки.</source>
        <translation>The configuration was written but not read back for verification.</translation>
    </message>
    <message>
        <source>Запись не подтверждена, и конфигурация не считана для проверки: что хранит терминал, неизвестно.</source>
        <translation>The write was not confirmed, and the configuration was not read back for verification: what the terminal holds is unknown.</translation>
    </message>
    <message>
        <source>подтверждения терминала терялись, но конфигурация записана</source>
        <translation>terminal acknowledgements were lost, but the configuration was written</translation>
    </message>
    <message>
        <source>конфигурация проверена</source>
        <translation>configuration verified</translation>
    </message>
    <message>
        <source>терминал не принял конфигурацию: повторная запись (%1 из %2)</source>
        <translation>the terminal did not accept the configuration: writing again (%1 of %2)</translation>
    </message>
    <message>
        <source>Терминал хранит не ту конфигурацию, что записана. Отличаются: %1</source>
        <translation>The terminal holds a different configuration from the one written. Differences: %1</translation>
    </message>
    <message>
        <source>Конфигурация не записана: терминал хранит прежнюю или другую.</source>
        <translation>The configuration was not written: the terminal holds the previous one or another.</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
</context>
</TS>
