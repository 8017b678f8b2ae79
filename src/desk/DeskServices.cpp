#include "desk/DeskServices.h"

#include "common/Messages.h"
#include "desk/EntriesAutoSave.h"
#include "desk/RememberedEntries.h"
#include "settings/PrivateConfig.h"
#include "settings/Settings.h"

#include <QDir>

DeskServices::DeskServices(const QString &programFolder)
    : DeskServices(programFolder, SettingsLocation(programFolder))
{}

DeskServices::DeskServices(const QString &programFolder, const SettingsLocation &settings)
    : m_programFolder(programFolder), m_settings(settings)
{
    start();
    m_autoSave = std::make_unique<EntriesAutoSave>(
        m_fields, m_settings.folder,
        [this](const QString &reason) { Q_EMIT entriesNotSaved(reason); }, this);
}

DeskServices::~DeskServices() = default;

void DeskServices::start()
{
    try {
        const QString settingsNotice = m_settings.prepare();
        const QDir folder(m_programFolder);
        m_cityNames.loadCityFile(folder.filePath(QStringLiteral("city.txt")));
        m_airNames.loadAirFile(folder.filePath(QStringLiteral("air.txt")));

        // One reading of the settings file for the whole start.
        const SettingsSnapshot config = PrivateConfig(false, m_settings.folder).snapshot();
        const Settings settings = Settings::read(m_settings, config);
        setUpRegister(settings.registerUri(), settings.desk());
        for (const ListSetting *list : Setting::pickLists)
            m_fields.setPickList(fieldName(list->field), settings.value(*list));
        if (settings.value(Setting::rememberEntries))
            restoreEntries(m_fields, config);

        m_issueDate.setToday();
        if (!settingsNotice.isEmpty())
            m_startNotices.append(settingsNotice);
    } catch (const std::exception &error) {
        // An error leaves the rest of the start undone.
        m_startNotices.append(Messages::actionUnfinished(error));
    }
    // Settings that could not be read: the journal is the register.
    if (!m_register)
        setUpRegister(QString(), Settings::defaultDesk());
}

void DeskServices::setUpRegister(const QString &uri, const QString &desk)
{
    m_register = std::make_unique<Register>(
        [this]() -> PrintJournal & { return m_printService.journal(); }, m_settings.folder, desk,
        uri);
    m_printService.setDesk(desk);
    m_printService.setRegister(m_register.get());
}

void DeskServices::saveEntries()
{
    // The exit save writes what a pending save would.
    m_autoSave.reset();
    ::saveEntries(m_fields, m_settings.folder);
}
