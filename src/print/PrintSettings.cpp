#include "print/PrintSettings.h"

#include "settings/SettingDeclarations.h"
#include "settings/Settings.h"

PrintSettings PrintSettings::from(const Settings &stored)
{
    PrintSettings settings;
    settings.fontFamily = stored.value(Setting::fontFamily);
    settings.chineseFontSize = stored.value(Setting::chineseFontSize);
    settings.latinFontSize = stored.value(Setting::latinFontSize);
    settings.colour = colourOf(stored.value(Setting::fontColor));
    settings.verticalOffset = stored.value(Setting::verticalOffset);
    settings.horizontalOffset = stored.value(Setting::horizontalOffset);
    return settings;
}

PrintSettings PrintSettings::read(const QString &settingsFolder)
{
    return from(Settings::read(settingsFolder));
}

PrintSettings PrintSettings::defaults()
{
    return from(Settings());
}

QColor PrintSettings::colourOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
