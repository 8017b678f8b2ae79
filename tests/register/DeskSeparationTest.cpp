#include "PrivatePostgres.h"
#include "TempFolder.h"
#include "common/KestranoError.h"
#include "print/PrintJournal.h"
#include "register/Register.h"
#include "register/RegisterExport.h"
#include "register/RegisterStore.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Each desk's rows on the shared register are its own: keyed by the desk's
// identity whatever its name, and, where the administrator gives every desk
// a role, changed by that role alone.

namespace {

// A login role of the private server in the desks' group; its URI for db.
QString deskRole(const QString &adminUri, const QString &name)
{
    RegisterDatabase(adminUri).column(
        QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE kestrano_desk").arg(name));
    QString uri = adminUri;
    const qsizetype scheme = uri.indexOf(QLatin1String("://")) + 3;
    return uri.replace(scheme, uri.indexOf(u'@') - scheme, name);
}

QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

PrintJournal::UnsentRow journalRow(qint64 id, const QString &documentName, qint64 serial,
                                   const QString &outcome)
{
    PrintJournal::UnsentRow row;
    row.id = id;
    row.change = 1;
    row.documentName = documentName;
    row.serial = serial;
    row.serialNumber = QString::number(serial) + QStringLiteral(" 5");
    row.time = QStringLiteral("2026-12-12 09:00:00");
    row.outcome = outcome;
    return row;
}

// A desk of the test: its connection, under its role, to the register.
struct Desk
{
    Desk(const QString &uri, const QString &name)
        : server(uri), store(server.db(), RegisterStore::Kind::Shared, name),
          identity(QUuid::createUuid().toString(QUuid::WithoutBraces)), name(name)
    {}

    RegisterDatabase server;
    RegisterStore store;
    QString identity;
    QString name;
};

} // namespace

// The administrator's set-up makes the register; a desk's role may read and
// add, and change only what it wrote; what another desk wrote stays as it is
// however the statement is put.
TEST(DeskSeparation, ADeskRoleChangesOnlyItsOwnRows)
{
    REQUIRE_PRIVATE_POSTGRES();
    const QString admin = newRegisterDatabase();
    const QString done = initialiseRegister(admin);
    EXPECT_TRUE(done.contains(QStringLiteral("已开启行级安全"))) << done.toStdString();
    EXPECT_TRUE(done.contains(RegisterStore::deskRole()));
    EXPECT_EQ(initialiseRegister(admin), done); // run again, nothing lost

    Desk a(deskRole(admin, uniqueName("desk_a_")), QStringLiteral("柜台A"));
    Desk b(deskRole(admin, uniqueName("desk_b_")), QStringLiteral("柜台B"));
    a.store.prepare();
    b.store.prepare();
    a.store.send(journalRow(1, QStringLiteral("行程单 a-1"), 1234500001, QStringLiteral("printed")),
                 a.name, a.identity);
    b.store.send(journalRow(1, QStringLiteral("行程单 b-1"), 1234500002, QStringLiteral("printed")),
                 b.name, b.identity);
    // Every desk reads all.
    EXPECT_EQ(b.server.column(QStringLiteral("SELECT entry_key FROM register_receipts"
                                             " ORDER BY entry_key")),
              (QStringList{QStringLiteral("行程单 a-1"), QStringLiteral("行程单 b-1")}));

    // Plain SQL from desk B at desk A's row: nothing changes, or it is refused.
    struct Attempt
    {
        const char *statement;
        bool refused;
    };
    const Attempt attempts[] = {
        {"UPDATE register_receipts SET outcome = 'voided' WHERE entry_key = '行程单 a-1'", false},
        {"DELETE FROM register_receipts WHERE entry_key = '行程单 a-1'", true},
        {"INSERT INTO register_receipts (entry_key, serial, printed_at, desk, outcome)"
         " VALUES ('行程单 a-1', 1, '', '', 'voided') ON CONFLICT (entry_key) DO UPDATE"
         " SET outcome = 'voided'",
         true},
        {"INSERT INTO register_receipts (entry_key, serial, printed_at, desk, outcome, owner_role)"
         " SELECT 'x', 1, '', '', 'printed', owner_role FROM register_receipts"
         " WHERE entry_key = '行程单 a-1'",
         true},
        {"UPDATE register_receipts SET owner_role = 'postgres' WHERE entry_key = '行程单 b-1'",
         true},
        {"DROP TABLE register_receipts", true},
        {"UPDATE register_version SET version = 1", true},
    };
    for (const Attempt &attempt : attempts) {
        QSqlQuery query(b.server.db());
        EXPECT_EQ(!query.exec(QString::fromUtf8(attempt.statement)), attempt.refused)
            << attempt.statement;
        if (!attempt.refused) {
            EXPECT_EQ(query.numRowsAffected(), 0) << attempt.statement;
        }
    }
    EXPECT_EQ(a.server.column(QStringLiteral("SELECT outcome || ' ' || desk || ' ' ||"
                                             " (owner_role = current_user) FROM register_receipts"
                                             " WHERE entry_key = '行程单 a-1'")),
              QStringList{QStringLiteral("printed 柜台A true")});

    // The upload of a row under a key another desk's role holds keeps the
    // other's row and puts this one beside it.
    b.store.send(journalRow(2, QStringLiteral("行程单 a-1"), 1234500003, QStringLiteral("printed")),
                 b.name, b.identity);
    EXPECT_EQ(a.server.column(QStringLiteral("SELECT entry_key || ' ' || serial || ' ' || desk"
                                             " FROM register_receipts ORDER BY serial")),
              (QStringList{QStringLiteral("行程单 a-1 1234500001 柜台A"),
                           QStringLiteral("行程单 b-1 1234500002 柜台B"),
                           b.identity + QStringLiteral("/行程单 a-1 1234500003 柜台B")}));

    // A desk's own row changes; ranges are added by any desk.
    b.store.send(journalRow(1, QStringLiteral("行程单 b-1"), 1234500002, QStringLiteral("voided")),
                 b.name, b.identity);
    StockRange range;
    range.first = 1234500001;
    range.last = 1234500100;
    range.receivedOn = QStringLiteral("2026-12-12");
    b.store.addRange(range, b.name);
    EXPECT_EQ(a.store.rangeBounds().size(), 1u);
    EXPECT_EQ(a.server.column(QStringLiteral(
                  "SELECT outcome FROM register_receipts WHERE entry_key = '行程单 b-1'")),
              QStringList{QStringLiteral("voided")});
}

// A desk's role cannot make the register: it is told to ask for the set-up.
TEST(DeskSeparation, ADeskRoleIsToldWhenTheRegisterIsNotMade)
{
    REQUIRE_PRIVATE_POSTGRES();
    const QString admin = newRegisterDatabase();
    RegisterDatabase(admin).column(QStringLiteral(
        "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kestrano_desk')"
        " THEN CREATE ROLE kestrano_desk NOLOGIN; END IF; END $$"));
    Desk desk(deskRole(admin, uniqueName("desk_c_")), QStringLiteral("登记服务器"));
    try {
        desk.store.prepare();
        ADD_FAILURE() << "a desk's role made the register";
    } catch (const KestranoError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("kestrano --init-register")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("登记服务器")));
    }
}

// Two desks of one name on one account (two machines cloned from one) each
// keep their rows: rows without a document name are keyed by the desk's
// identity, not its name, and a row under another desk's key is put beside.
TEST(DeskSeparation, DesksOfOneNameKeepApart)
{
    REQUIRE_PRIVATE_POSTGRES();
    const QString uri = newRegisterDatabase();
    Desk first(uri, QStringLiteral("user@host"));
    Desk clone(uri, QStringLiteral("user@host"));
    first.store.prepare();
    for (Desk *desk : {&first, &clone}) {
        desk->store.send(journalRow(1, QString(), desk == &first ? 1234500001 : 1234500002,
                                    QStringLiteral("printed")),
                         desk->name, desk->identity);
        desk->store.send(journalRow(2, QStringLiteral("行程单 same"),
                                    desk == &first ? 1234500003 : 1234500004,
                                    QStringLiteral("printed")),
                         desk->name, desk->identity);
    }
    EXPECT_EQ(first.server.column(QStringLiteral("SELECT serial FROM register_receipts"
                                                 " ORDER BY serial")),
              (QStringList{QStringLiteral("1234500001"), QStringLiteral("1234500002"),
                           QStringLiteral("1234500003"), QStringLiteral("1234500004")}));
    EXPECT_EQ(first.server.column(QStringLiteral(
                  "SELECT desk_id FROM register_receipts WHERE entry_key = '行程单 same'")),
              QStringList{first.identity});
}

// A claim granted to a print that never reached the journal (the program
// ended between the two) is let go at the next sync once it is a minute
// old; a claim whose print the journal knows keeps its number.
TEST(DeskSeparation, AClaimTheJournalDoesNotKnowIsReleased)
{
    REQUIRE_PRIVATE_POSTGRES();
    const QString uri = newRegisterDatabase();
    const TempFolder folder;
    QString identity;
    const QString known = PrintJournal::newDocumentName(QStringLiteral("行程单"));
    {
        PrintJournal journal(folder.path());
        identity = journal.deskIdentity();
        ReceiptRecord record;
        record.serialNumber = QStringLiteral("1234500002 6");
        journal.begin(record, QStringLiteral("PDF"), known);
    }
    {
        Desk desk(uri, QStringLiteral("柜台A"));
        desk.store.prepare();
        EXPECT_TRUE(desk.store.claim(1234500001, QStringLiteral("1234500001 5"),
                                     QStringLiteral("行程单 lost"), desk.name, identity));
        EXPECT_TRUE(desk.store.claim(1234500002, QStringLiteral("1234500002 6"), known, desk.name,
                                     identity));
        EXPECT_TRUE(desk.store.claim(1234500003, QStringLiteral("1234500003 0"),
                                     QStringLiteral("行程单 just now"), desk.name, identity));
        // The other desk's claim on a number held.
        EXPECT_FALSE(desk.store.claim(1234500001, QStringLiteral("1234500001 5"),
                                      QStringLiteral("行程单 other"), desk.name,
                                      QStringLiteral("x")));
        desk.server.column(
            QStringLiteral("UPDATE register_receipts SET printed_at = '2026-12-12 08:00:00'"
                           " WHERE entry_key <> '行程单 just now' RETURNING 1"));
    }
    RegisterDatabase server(uri);
    const auto outcomes = [&] {
        return server.column(QStringLiteral(
            "SELECT entry_key || ' ' || outcome FROM register_receipts ORDER BY serial"));
    };
    Register numbers([&]() -> PrintJournal & { throw KestranoError(QStringLiteral("unused")); },
                     folder.path(), QStringLiteral("柜台A"), uri);
    const QStringList released{QStringLiteral("行程单 lost failed"),
                               known + QStringLiteral(" printing"),
                               QStringLiteral("行程单 just now printing")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == released; }, 20000))
        << outcomes().join(u'|').toStdString();
    // The number let go can be claimed again.
    RegisterStore again(server.db(), RegisterStore::Kind::Shared, QStringLiteral("server"));
    EXPECT_TRUE(again.claim(1234500001, QStringLiteral("1234500001 5"),
                            QStringLiteral("行程单 again"), QStringLiteral("柜台B"),
                            QStringLiteral("y")));
}
