#include "settings/SettingsChange.h"

#include "common/KestranoError.h"
#include "common/Messages.h"
#include "settings/DelimitedText.h"
#include "settings/PrivateConfig.h"
#include "settings/SettingsSnapshot.h"

SettingsChange::SettingsChange(const SettingsLocation &location) : m_folder(location.folder) {}

void SettingsChange::set(const NumberSetting &setting, int value)
{
    if (value < setting.minimum || value > setting.maximum) {
        throw KestranoError(
            Messages::settingOutOfRange(setting.key, value, setting.minimum, setting.maximum));
    }
    put(setting.key, QString::number(value));
}

void SettingsChange::set(const TextSetting &setting, const QString &value)
{
    put(setting.key, value);
}

void SettingsChange::set(const SwitchSetting &setting, bool on)
{
    put(setting.key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsChange::set(const ListSetting &setting, const QStringList &entries)
{
    put(setting.key, toDelimitedText(entries));
}

void SettingsChange::reset(const NumberSetting &setting)
{
    set(setting, setting.defaultValue);
}

void SettingsChange::reset(const TextSetting &setting)
{
    set(setting, setting.defaultValue);
}

void SettingsChange::reset(const SwitchSetting &setting)
{
    set(setting, false);
}

void SettingsChange::reset(const ListSetting &setting)
{
    set(setting, QStringList());
}

void SettingsChange::put(const QString &key, const QString &text)
{
    if (text.size() > SettingsSnapshot::maxValueLength)
        throw KestranoError(Messages::settingTooLong(key, SettingsSnapshot::maxValueLength));
    for (auto &[pendingKey, pendingText] : m_values) {
        // The file's keys ignore case.
        if (pendingKey.compare(key, Qt::CaseInsensitive) == 0) {
            pendingText = text;
            return;
        }
    }
    m_values.append({key, text});
}

void SettingsChange::commit()
{
    if (m_values.isEmpty())
        return;
    PrivateConfig(true, m_folder).setTexts(m_values);
    m_values.clear();
}
