#pragma once

#include "settings/SettingDeclarations.h"
#include "settings/SettingsLocation.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A change of several declared settings, written to the user's settings file
// in one replacement by commit(): all of them reach the file, or on a refused
// write none does. The typed counterpart of Settings, and the one way the
// settings dialog writes.
//
// Each value is checked against its declaration when it is set. A value the
// declaration does not allow raises KestranoError naming the setting and the
// value, and is not kept; nothing is written before commit(), so the file is
// as it was. It is refused rather than brought into range: a window that
// shows the refusal keeps what the agent typed, to be corrected, where a
// silently changed value would print unlike anything the agent saw.
//
// Values are stored as the dialog has always stored them: a number in
// decimal, a switch as 1 or 0, a pick-list as delimited text.
class SettingsChange
{
public:
    explicit SettingsChange(const SettingsLocation &location);

    // A number outside the declared minimum and maximum is refused.
    void set(const NumberSetting &setting, int value);
    // A text the file would give back cut (longer than
    // SettingsSnapshot::maxValueLength) is refused; so is a pick-list whose
    // delimited text would be.
    void set(const TextSetting &setting, const QString &value);
    void set(const SwitchSetting &setting, bool on);
    void set(const ListSetting &setting, const QStringList &entries);

    // The declared default: a number's or a text's default value, a switch
    // off, a pick-list empty.
    void reset(const NumberSetting &setting);
    void reset(const TextSetting &setting);
    void reset(const SwitchSetting &setting);
    void reset(const ListSetting &setting);

    // Writes every setting set since the last commit in one replacement of
    // the file, in the order first set; a setting set twice is written once,
    // with its last value. Raises KestranoError "无法写入设置文件 ..." when the
    // file cannot be replaced; the file then keeps its content and the change
    // stays pending. Nothing set: nothing written.
    void commit();

private:
    void put(const QString &key, const QString &text);

    QString m_folder;
    QList<QPair<QString, QString>> m_values;
};
