#include "PrivatePostgres.h"
#include "RunningProgram.h"
#include "Strings.h"
#include "TempFolder.h"
#include "register/RegisterSync.h"
#include "settings/PrivateConfig.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

// The desktop session ending, a shutdown: SIGTERM ends the program within a
// second whatever it shows, a message box before the main window or the
// settings dialog, and the receipt is remembered as at any close.

namespace {

using namespace std::chrono_literals;

bool isFifo(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST(Termination, EndsAtOnceWhileTheStartShowsAnError)
{
    TempFolder folder;
    folder.copyDeliveredLists();
    const QString settings = folder.file(QStringLiteral("vantrel_cof.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);

    RunningProgram program(folder.path());
    const QString box = program.waitForLine(QStringLiteral("box: "));
    EXPECT_TRUE(box.contains(settings)) << box.toStdString();
    EXPECT_TRUE(box.contains(u8s("无法读取设置文件"))) << box.toStdString();

    const qint64 took = program.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    // A file the program refused to read is never written over.
    EXPECT_TRUE(isFifo(settings));
}

TEST(Termination, EndsAtOnceWithTheSettingsDialogOpenAndRemembersTheReceipt)
{
    TempFolder folder;
    folder.copyDeliveredLists();

    RunningProgram program(folder.path(), {QStringLiteral("settings")});
    EXPECT_EQ(program.waitForLine(QStringLiteral("dialog: ")), QStringLiteral("frmOption"));

    const qint64 took = program.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(PrivateConfig(false, folder.path()).text(QStringLiteral("edtPassenger")),
              u8s("王五"));
}

// The program on a shared register, its server hanging once the program
// has reached it: the register's thread asks the server again within a
// poll, and waits for it from then on.
class TerminationOnServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_PRIVATE_POSTGRES();
        m_folder.copyDeliveredLists();
        m_folder.write(QStringLiteral("vantrel_cof.ini"),
                       "[COF]\r\nregister=" + newRegisterDatabase().toUtf8() + "\r\n");
        m_program = std::make_unique<RunningProgram>(m_folder.path());
        ASSERT_TRUE(m_program->waitForWindow());
        ASSERT_TRUE(m_program->waitForRegister());
        m_paused.emplace();
        ASSERT_TRUE(m_paused->paused());
        QTest::qWait(int(std::chrono::milliseconds(RegisterSync::pollInterval + 1s).count()));
    }

    TempFolder m_folder;
    // The program ends before the server goes on: declared after it.
    std::optional<PausedRegisterServer> m_paused;
    std::unique_ptr<RunningProgram> m_program;
};

TEST_F(TerminationOnServer, EndsWithinTwoSecondsWhileTheServerHangs)
{
    const qint64 took = m_program->terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 2500);
    // The quit did wait for the register's thread, two seconds at most.
    EXPECT_GE(took, 1500);
    EXPECT_EQ(m_program->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->process().exitCode(), 0);
}

// The quit under way waits for the server; a second signal ends it at once,
// with the status a shell gives a process the signal ended.
TEST_F(TerminationOnServer, ASecondSignalEndsTheProgramAtOnce)
{
    QProcess &process = m_program->process();
    ::kill(pid_t(process.processId()), SIGTERM);
    QTest::qWait(300);
    ASSERT_EQ(process.state(), QProcess::Running);
    QElapsedTimer took;
    took.start();
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
}

} // namespace
