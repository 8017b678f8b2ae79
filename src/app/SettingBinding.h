#pragma once

#include "settings/SettingDeclarations.h"
#include "settings/Settings.h"
#include "settings/SettingsChange.h"

#include <QString>
#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QListWidget;

// One control of a settings window bound to the declared setting it shows:
// how the control shows the setting's value, and how the value it holds now
// is read back. A window keeps its bindings in one list and walks it to show
// every setting, to write them all and to restore the defaults, so that a new
// setting needs its declaration and one binding, no code of its own.
class SettingBinding
{
public:
    // Whether restoring the defaults ("恢复") writes the setting's default,
    // or leaves it as stored.
    enum class Restore { Kept, ToDefault };

    // The type in which Settings gives a declared setting's value: int,
    // QString, bool or QStringList.
    template <typename Declaration>
    using Value =
        decltype(std::declval<const Settings &>().value(std::declval<const Declaration &>()));

    // show is handed the setting's value as Settings reads it; read gives the
    // value the control holds now. The declaration must outlive the binding
    // (those of namespace Setting do).
    template <typename Declaration>
    SettingBinding(const Declaration &setting, std::function<void(const Value<Declaration> &)> show,
                   std::function<Value<Declaration>()> read, Restore restore = Restore::Kept)
        : m_show([declared = &setting, show = std::move(show)](const Settings &settings) {
              show(settings.value(*declared));
          }),
          m_write([declared = &setting, read = std::move(read)](SettingsChange &change) {
              change.set(*declared, read());
          }),
          m_reset([declared = &setting](SettingsChange &change) { change.reset(*declared); }),
          m_restore(restore)
    {}

    // The common controls.
    // Ticked when the switch is on.
    static SettingBinding checkBox(const SwitchSetting &setting, QCheckBox *box,
                                   Restore restore = Restore::Kept);
    // An editable combo box whose text is the number (see numberIn).
    static SettingBinding numberBox(const NumberSetting &setting, QComboBox *box,
                                    Restore restore = Restore::Kept);
    // A combo box whose chosen item is the text, its case as offered. A text
    // not on offer shows as no item chosen, and no item chosen is written as
    // an empty text, which reads as the default.
    static SettingBinding choiceBox(const TextSetting &setting, QComboBox *box,
                                    Restore restore = Restore::Kept);
    // One row for each entry of the pick-list, in its order.
    static SettingBinding listBox(const ListSetting &setting, QListWidget *list,
                                  Restore restore = Restore::Kept);

    void show(const Settings &settings) const { m_show(settings); }
    // Raises KestranoError when the declaration refuses the control's value.
    void write(SettingsChange &change) const { m_write(change); }
    // The setting's default when the binding restores it, else nothing.
    void restoreDefault(SettingsChange &change) const
    {
        if (m_restore == Restore::ToDefault)
            m_reset(change);
    }

private:
    std::function<void(const Settings &)> m_show;
    std::function<void(SettingsChange &)> m_write;
    std::function<void(SettingsChange &)> m_reset;
    Restore m_restore;
};

// The number a control's text stands for: a whole decimal number as it is,
// blanks around it ignored; any other text (empty, "-", "big") the setting's
// default, which is what the settings file makes of such a text as well.
int numberIn(const QString &text, const NumberSetting &setting);
