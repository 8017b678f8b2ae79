#pragma once

#include "app/SettingBinding.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QSlider;
class ReportPage;

// The settings dialog: print offsets, print font, sizes and colour, the five
// pick-lists of the receipt and the switch that remembers the receipt. It
// holds nothing but its controls, each bound to the setting it shows
// (SettingBinding): it shows them all as read from the settings file when it
// opens and writes them all back, in one change, on "确定".
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // settingsFolder holds the settings file (the program's folder).
    explicit SettingsDialog(const QString &settingsFolder, QWidget *parent = nullptr);

    // Asks for a colour, starting from the given one; an invalid colour means
    // the user cancelled. The system colour dialog unless replaced (tests).
    using ColorPicker = std::function<QColor(const QColor &initial, QWidget *parent)>;
    void setColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }

    // Prints a page without a dialog; false when nothing was sent. The main
    // window hands in the program's one way to paper.
    using PagePrint = std::function<bool(const ReportPage &page)>;
    void setPagePrint(PagePrint print) { m_printPage = std::move(print); }

    // Shows every setting as the settings file has it now.
    void loadSettings();

    // "确定": writes every control in one change of the settings file, then
    // closes with OK. A value its setting refuses, or a file that cannot be
    // written, is shown as an error; the dialog stays open as it was.
    void saveAndClose();
    // "恢复": after a confirming question, writes the print defaults and reloads.
    void restoreDefaults();
    // "选择": the font colour.
    void pickFontColor();
    // "打印校准页": the calibration page on plain A4, at the offsets the
    // dialog shows and the stored print font and sizes. Advances nothing.
    void printCalibrationPage();

private:
    void buildPrintGroup();
    void buildListGroup();
    void buildOtherGroup();
    QSlider *addOffset(const QString &caption, const char *barName, const char *boxName, int top,
                       QLineEdit *&box);
    void bindOffset(const NumberSetting &setting, QSlider *bar, QLineEdit *box);
    void addListEditor(QWidget *group, int column, const QString &caption,
                       const ListSetting &setting, const char *stem, const char *addName,
                       const char *deleteName);
    void bind(SettingBinding binding) { m_bindings.append(std::move(binding)); }
    void showFontColor(int color);

    QString m_settingsFolder;
    ColorPicker m_pickColor;
    PagePrint m_printPage;
    // Every control that shows a setting, in the order its keys are written.
    QList<SettingBinding> m_bindings;
    // The calibration page prints at the offsets these show.
    QLineEdit *m_horizontalBox = nullptr;
    QLineEdit *m_verticalBox = nullptr;
    QLabel *m_fontColorSwatch = nullptr;
    int m_fontColor = 0; // 0x00BBGGRR
};
