#pragma once

#include "TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The program's commands ("--export-register FILE.csv", "--init-register
// URI"), run as the program itself from a program folder of the test's (its
// settings file beside it), without a display.

struct CommandRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class ProgramFolder
{
public:
    ProgramFolder()
    {
        m_program = m_folder.file(QStringLiteral("kestrano"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KESTRANO_PROGRAM), m_program));
    }

    void setRegister(const QString &uri)
    {
        m_folder.write(QStringLiteral("vantrel_cof.ini"),
                       "[COF]\r\nregister=" + uri.toUtf8() + "\r\ndesk=desk-1\r\n");
    }

    // environment: the test's own, with these set (an empty value: removed).
    CommandRun exportTo(const QStringList &arguments,
                        const QList<std::pair<QString, QString>> &environment = {})
    {
        return run(QStringList{QStringLiteral("--export-register")} + arguments, environment);
    }

    CommandRun run(const QStringList &arguments,
                   const QList<std::pair<QString, QString>> &environment = {})
    {
        QProcess process;
        QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
        processEnvironment.remove(QStringLiteral("DISPLAY"));
        processEnvironment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const auto &[name, value] : environment) {
            if (value.isEmpty())
                processEnvironment.remove(name);
            else
                processEnvironment.insert(name, value);
        }
        process.setProcessEnvironment(processEnvironment);
        process.start(m_program, arguments);
        CommandRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    TempFolder m_folder;
    QString m_program;
};
