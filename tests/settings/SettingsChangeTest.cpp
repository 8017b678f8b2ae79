#include "settings/SettingsChange.h"
#include "Strings.h"
#include "TempFolder.h"
#include "common/FileEncoding.h"
#include "common/KestranoError.h"
#include "settings/PrivateConfig.h"
#include "settings/Settings.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString ini = QStringLiteral("vantrel_cof.ini");

// The message of the KestranoError that set raises; empty when none.
QString refusalOf(const std::function<void()> &set)
{
    try {
        set();
    } catch (const KestranoError &error) {
        return error.message();
    }
    return QString();
}

QString stored(const TempFolder &folder, const QString &key)
{
    return PrivateConfig(false, folder.path()).text(key);
}

// A refused number is named in the refusal and never reaches the file; the
// settings set before it still do.
TEST(SettingsChange, ANumberOutsideItsDeclaredRangeIsRefused)
{
    const NumberSetting percent{QStringLiteral("percent"), 50, 0, 100};
    const NumberSetting atMostNine{QStringLiteral("nine"), 0, std::numeric_limits<int>::min(), 9};
    const struct
    {
        const NumberSetting &setting;
        int value;
        const char *refusal; // empty: allowed
    } cases[] = {{Setting::chineseFontSize, 0, "设置 fontcnsize 不能是 0：最小是 1"},
                 {Setting::latinFontSize, -16, "设置 fontensize 不能是 -16：最小是 1"},
                 {percent, 101, "设置 percent 不能是 101：允许的值是 0 到 100"},
                 {percent, -1, "设置 percent 不能是 -1：允许的值是 0 到 100"},
                 {atMostNine, 10, "设置 nine 不能是 10：最大是 9"},
                 {Setting::chineseFontSize, 1, ""},
                 {percent, 0, ""},
                 {percent, 100, ""},
                 {Setting::verticalOffset, std::numeric_limits<int>::min(), ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.key.toStdString() + " " + std::to_string(c.value));
        TempFolder folder;
        SettingsChange change(folder.path());
        change.set(Setting::desk, QStringLiteral("front"));
        EXPECT_EQ(refusalOf([&] { change.set(c.setting, c.value); }), u8s(c.refusal));
        change.commit();
        EXPECT_EQ(stored(folder, Setting::desk.key), QStringLiteral("front"));
        EXPECT_EQ(stored(folder, c.setting.key), *c.refusal ? QString() : QString::number(c.value));
    }
}

// A text the file would give back cut is refused, a pick-list too.
TEST(SettingsChange, ATextTheFileWouldCutIsRefused)
{
    TempFolder folder;
    SettingsChange change(folder.path());
    const QString longest(PrivateConfig::maxValueLength, u'字');
    EXPECT_EQ(refusalOf([&] { change.set(Setting::fontFamily, longest); }), QString());
    EXPECT_EQ(refusalOf([&] { change.set(Setting::server, longest + u'x'); }),
              u8s("设置 server 太长：最多 2047 个字符"));
    // Two entries of 1023 and the comma between them: 2047. One more: 2048.
    const QString half(1023, u'A');
    EXPECT_EQ(refusalOf([&] { change.set(Setting::issuers, {half, half}); }), QString());
    const QStringList tooLong = {half, half + u'A'};
    EXPECT_EQ(refusalOf([&] { change.set(Setting::endorsements, tooLong); }),
              u8s("设置 MakeText 太长：最多 2047 个字符"));
    change.commit();
    EXPECT_EQ(Settings::read(folder.path()).value(Setting::fontFamily), longest);
    EXPECT_EQ(Settings::read(folder.path()).value(Setting::issuers), QStringList({half, half}));
    EXPECT_EQ(stored(folder, Setting::server.key), QString());
    EXPECT_EQ(stored(folder, Setting::endorsements.key), QString());
}

// One replacement of the file for every setting set, in the form the dialog
// has always written; a refused write leaves the file as it was and the
// change pending.
TEST(SettingsChange, CommitWritesEverySettingInOneReplacementOrNone)
{
    TempFolder folder;
    folder.write(ini, "[COF]\nMakeText=KEPT\nvpos=1\n");
    SettingsChange change(folder.path());
    change.set(Setting::horizontalOffset, -3);
    change.set(Setting::fontFamily, u8s("宋体"));
    change.set(Setting::rememberEntries, true);
    change.set(Setting::issuers, u8list({"北京某航空服务公司", "A B"}));
    change.set(Setting::verticalOffset, 2);
    change.set(Setting::horizontalOffset, 4); // the last value, in the first one's place

    const QString path = folder.file(ini);
    const QByteArray before = folder.read(ini);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    EXPECT_TRUE(refusalOf([&] { change.commit(); }).startsWith(u8s("无法写入设置文件 ")));
    EXPECT_EQ(folder.read(ini), before);

    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    change.commit();
    EXPECT_EQ(decodeFileText(folder.read(ini)),
              u8s("[COF]\nMakeText=KEPT\nvpos=2\nhpos=4\nfontname=宋体\nStorage=1\n"
                  "company=北京某航空服务公司,\"A B\"\n"));

    // Committed: a second commit has nothing left to write.
    folder.write(ini, "[COF]\nvpos=7\n");
    change.commit();
    EXPECT_EQ(folder.read(ini), QByteArray("[COF]\nvpos=7\n"));
}

TEST(SettingsChange, PickListsComeBackEntryForEntry)
{
    const std::vector<QStringList> lists = {
        {},
        {QString()},
        {QString(), QStringLiteral("x"), QString()},
        u8list({"不得签转/改期退票收费", "NON END", "a,b", "say \"no\"", " lead", "Q/NON-END"}),
    };
    for (const QStringList &entries : lists) {
        TempFolder folder;
        SettingsChange change(folder.path());
        change.set(Setting::informationTexts, entries);
        change.commit();
        EXPECT_EQ(Settings::read(folder.path()).value(Setting::informationTexts), entries)
            << entries.join(u'|').toStdString();
    }
}

// Reset writes what the setting stands for when it is absent.
TEST(SettingsChange, ResetWritesTheDeclaredDefault)
{
    TempFolder folder;
    SettingsChange change(folder.path());
    change.set(Setting::verticalOffset, 9);
    change.set(Setting::chineseFontSize, 12);
    change.set(Setting::fontFamily, u8s("宋体"));
    change.set(Setting::rememberEntries, true);
    change.set(Setting::agentCodes, {QStringLiteral("08312345")});
    change.commit();

    change.reset(Setting::verticalOffset);
    change.reset(Setting::chineseFontSize);
    change.reset(Setting::fontFamily);
    change.reset(Setting::rememberEntries);
    change.reset(Setting::agentCodes);
    change.commit();

    const struct
    {
        const char *key, *text;
    } written[] = {{"vpos", "0"},
                   {"fontcnsize", "18"},
                   {"fontname", "TEC"},
                   {"Storage", "0"},
                   {"CompanyCode", ""}};
    for (const auto &w : written)
        EXPECT_EQ(stored(folder, u8s(w.key)), u8s(w.text)) << w.key;
    const Settings settings = Settings::read(folder.path());
    EXPECT_EQ(settings.value(Setting::chineseFontSize), 18);
    EXPECT_FALSE(settings.value(Setting::rememberEntries));
    EXPECT_TRUE(settings.value(Setting::agentCodes).isEmpty());
}

} // namespace
