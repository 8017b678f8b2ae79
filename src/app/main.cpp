#include "app/ProgramRun.h"

#include <QApplication>
#include <QCoreApplication>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

int main(int argc, char *argv[])
{
    // No core file: the process holds the register's password and the
    // passengers' documents, and a core file would keep them on disk.
#ifndef Q_OS_WIN // Windows writes no core file of its own accord
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#endif
    // "--export-register FILE.csv" writes the register and ends, without a
    // window (nor a display to show one on).
    if (argc > 1 && qstrcmp(argv[1], "--export-register") == 0) {
        QCoreApplication app(argc, argv);
        return runRegisterExport(QCoreApplication::arguments(),
                                 QCoreApplication::applicationDirPath());
    }
    // "--init-register URI": the administrator's set-up of the shared
    // register, likewise without a window.
    if (argc > 1 && qstrcmp(argv[1], "--init-register") == 0) {
        QCoreApplication app(argc, argv);
        return runRegisterInit(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    return runProgram(app, QApplication::applicationDirPath());
}
