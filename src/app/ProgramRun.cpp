#include "app/ProgramRun.h"

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "app/WindowFont.h"
#include "common/KestranoError.h"
#include "common/Messages.h"
#include "desk/DeskServices.h"
#include "register/RegisterExport.h"
#include "register/RegisterThread.h"
#include "settings/Settings.h"
#include "settings/SettingsLocation.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int runProgram(QApplication &app, const QString &programFolder)
{
    setUpApplication(app);
    // Menus, pop-ups and message boxes in the main window's face too, as on
    // the Chinese Windows desktop; no second face is loaded for them.
    QApplication::setFont(windowFont());

    const TerminationSignals orderlyQuit;
    int status = 0;
    {
        // The desk's services first, the window on them: the window goes
        // first (saving the receipt), the desk's register and journal after.
        DeskServices desk(programFolder, SettingsLocation::forProgram(programFolder));
        MainWindow mainWindow(desk);
        if (!TerminationSignals::requested()) {
            mainWindow.show();
            status = app.exec();
        }
    }
    // Everything of the program's own went with the main window: the
    // receipt and the settings saved, the journal closed. A thread of the
    // register's that a server holds up may still be using its database
    // connections, which the static objects' destructors would close under
    // it: the program ends here instead, as if the system had ended it. What
    // it had not sent is still unsent in the journal, and goes at the next
    // start.
    if (RegisterThread::anyLeft()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

namespace {

void say(FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stream);
}

} // namespace

int runRegisterExport(const QStringList &arguments, const QString &programFolder)
{
    if (arguments.size() != 3 || arguments.at(2).isEmpty()) {
        say(stderr, QStringLiteral("用法：kestrano --export-register 文件.csv"));
        return 1;
    }
    const QString path = arguments.at(2);
    try {
        const SettingsLocation location = SettingsLocation::forProgram(programFolder);
        const QString notice = location.prepare();
        if (!notice.isEmpty())
            say(stderr, notice);
        const qint64 rows = exportRegister(Settings::read(location), location.folder, path);
        say(stdout, QStringLiteral("已导出 %1 条记录到 %2").arg(rows).arg(path));
    } catch (const KestranoError &error) {
        say(stderr, error.message());
        return 1;
    }
    return 0;
}

int runRegisterInit(const QStringList &arguments)
{
    if (arguments.size() != 3 || arguments.at(2).isEmpty()) {
        say(stderr, Messages::registerInitUsage());
        return 1;
    }
    try {
        say(stdout, initialiseRegister(arguments.at(2)));
    } catch (const KestranoError &error) {
        say(stderr, error.message());
        return 1;
    }
    return 0;
}
