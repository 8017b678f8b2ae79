#include "PrivatePostgres.h"
#include "TempFolder.h"
#include "common/Messages.h"
#include "print/PrintJournal.h"
#include "register/Register.h"
#include "register/RegisterThread.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A server that stops answering without closing the connection (paused:
// the kernel still acknowledges what is sent, nothing answers): the desk
// neither waits on it to end nor loses what it did not send.

namespace {

using namespace std::chrono_literals;
using Claim = NumberRegister::Claim;

// The register of a desk on its journal in a folder of its own.
struct Desk
{
    explicit Desk(const QString &uri) : uri(uri) { start(); }

    void start()
    {
        numbers = std::make_unique<Register>([this]() -> PrintJournal & { return journal; },
                                             folder.path(), QStringLiteral("柜台A"), uri);
    }
    bool connected()
    {
        return QTest::qWaitFor([this] { return numbers->serverAvailable(); }, 20000);
    }
    // Whether the row's last change has yet to reach the server.
    bool unsent(qint64 row)
    {
        QSqlQuery query(journal.database());
        query.prepare(QStringLiteral("SELECT sent_change < change_no FROM journal WHERE id = ?"));
        query.addBindValue(row);
        return query.exec() && query.next() && query.value(0).toBool();
    }

    QString uri;
    TempFolder folder;
    PrintJournal journal{folder.path()};
    std::unique_ptr<Register> numbers;
};

bool threadsEnded()
{
    return QTest::qWaitFor([] { return RegisterThread::running() == 0; }, 20000);
}

} // namespace

// The end (of the program, of the register) waits two seconds at most; the
// row printed while the server hung goes at the next start, not before.
TEST(HangingServer, TheRegisterEndsInTimeAndWhatWaitsGoesAtTheNextStart)
{
    REQUIRE_PRIVATE_POSTGRES();
    const QString uri = newRegisterDatabase();
    Desk desk(uri);
    ASSERT_TRUE(desk.connected());

    PausedRegisterServer paused;
    ASSERT_TRUE(paused.paused());
    // A print as the print service makes it: the claim, which the server
    // holds up until it gives up on it, then the row in the journal.
    const QString serial = QStringLiteral("1234500070 1");
    const QString document = PrintJournal::newDocumentName(QStringLiteral("行程单"));
    std::optional<Claim> claimed;
    desk.numbers->claim(1234500070, serial, document,
                        [&](Claim claim, const std::optional<NumberUse> &) { claimed = claim; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return claimed.has_value(); }, 10000));
    EXPECT_EQ(*claimed, Claim::Unavailable);
    ReceiptRecord record;
    record.serialNumber = serial;
    record.passenger = QStringLiteral("张三");
    const qint64 row = desk.journal.begin(record, QStringLiteral("PDF"), document);
    desk.journal.finish(row, PrintJournal::Outcome::Printed);
    desk.numbers->journalChanged();

    QElapsedTimer took;
    took.start();
    desk.numbers.reset();
    EXPECT_LT(took.elapsed(), 2500);
    // Its thread is left to end once the server answers.
    EXPECT_GT(RegisterThread::running(), 0);
    EXPECT_TRUE(desk.unsent(row));

    ASSERT_TRUE(paused.resume());
    ASSERT_TRUE(threadsEnded());
    EXPECT_TRUE(desk.unsent(row));

    desk.start();
    RegisterDatabase server(uri);
    const auto outcome = [&] {
        return server.column(
            QStringLiteral("SELECT outcome FROM register_receipts WHERE serial_number = '%1'")
                .arg(serial));
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return outcome() == QStringList{QStringLiteral("printed")}; }, 20000))
        << outcome().join(u',').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desk.unsent(row); }, 10000));
}

// A window's request the server does not answer ends in time with the
// reason; the next, once it answers again, is answered.
TEST(HangingServer, ARequestNotAnsweredInTimeFails)
{
    REQUIRE_PRIVATE_POSTGRES();
    Desk desk(newRegisterDatabase());
    ASSERT_TRUE(desk.connected());
    desk.numbers->setAnswerTimeLimit(2s);
    QObject window;
    std::optional<QString> failure;
    std::optional<RegisterStore::Bounds> bounds;
    const auto askRanges = [&] {
        failure.reset();
        bounds.reset();
        desk.numbers->ask<RegisterStore::Bounds>(
            &window, [](RegisterStore &store) { return store.rangeBounds(); },
            [&](RegisterStore::Bounds read) { bounds = read; },
            [&](const QString &reason) { failure = reason; });
    };
    // The windows' connection is open before the server hangs.
    askRanges();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bounds.has_value(); }, 20000))
        << failure.value_or(QString()).toStdString();

    {
        PausedRegisterServer paused;
        ASSERT_TRUE(paused.paused());
        askRanges();
        ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 10000));
        EXPECT_EQ(*failure, Messages::registerNoAnswer(desk.numbers->name(), 2));
        EXPECT_FALSE(bounds.has_value());
    }

    askRanges();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bounds.has_value() || failure.has_value(); }, 20000));
    EXPECT_EQ(bounds, RegisterStore::Bounds{}) << failure.value_or(QString()).toStdString();
    desk.numbers.reset();
    EXPECT_TRUE(threadsEnded());
}
