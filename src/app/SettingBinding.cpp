#include "app/SettingBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

SettingBinding SettingBinding::checkBox(const SwitchSetting &setting, QCheckBox *box,
                                        Restore restore)
{
    return SettingBinding(
        setting, [box](bool on) { box->setChecked(on); }, [box] { return box->isChecked(); },
        restore);
}

SettingBinding SettingBinding::numberBox(const NumberSetting &setting, QComboBox *box,
                                         Restore restore)
{
    return SettingBinding(
        setting, [box](int number) { box->setEditText(QString::number(number)); },
        [box, declared = &setting] { return numberIn(box->currentText(), *declared); }, restore);
}

SettingBinding SettingBinding::choiceBox(const TextSetting &setting, QComboBox *box,
                                         Restore restore)
{
    return SettingBinding(
        setting,
        [box](const QString &text) {
            box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
        },
        [box] { return box->currentIndex() >= 0 ? box->currentText() : QString(); }, restore);
}

SettingBinding SettingBinding::listBox(const ListSetting &setting, QListWidget *list,
                                       Restore restore)
{
    return SettingBinding(
        setting,
        [list](const QStringList &entries) {
            list->clear();
            list->addItems(entries);
        },
        [list] {
            QStringList entries;
            for (int row = 0; row < list->count(); ++row)
                entries.append(list->item(row)->text());
            return entries;
        },
        restore);
}

int numberIn(const QString &text, const NumberSetting &setting)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : setting.defaultValue;
}
