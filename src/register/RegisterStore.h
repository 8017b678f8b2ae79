#pragma once

#include "print/NumberRegister.h"
#include "print/PrintJournal.h"
#include "register/Reconciliation.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A range of numbered forms received from the issuer ("领用"), with the
// state of its numbers when read.
struct StockRange
{
    qint64 first = 0;
    qint64 last = 0;
    QString receivedOn; // yyyy-MM-dd
    QString receivedBy;
    qint64 printed = 0;
    qint64 voided = 0;
    qint64 missing = 0;
    qint64 unused = 0;

    qint64 size() const { return last - first + 1; }
};

// Statements prepared once on a connection and run again and again: a
// desk's claims and the rows it sends. Qt's driver prepares a statement on the
// server for every query it is given and lets it go after it has run, three
// round trips where a statement kept takes one. Belongs to one open
// connection: cleared before that connection closes.
class KeptStatements
{
public:
    // The statement, prepared on db the first time it is asked for; nothing
    // when the server refused to prepare it.
    QSqlQuery *statement(const QSqlDatabase &db, const QString &text);
    void clear() { m_statements.clear(); }

private:
    std::map<QString, QSqlQuery> m_statements;
};

// The register's tables on one connection: the desk's own journal (SQLite,
// where "register_receipts" is a view over the journal's rows) or the
// agency's PostgreSQL database (where it is a table that every desk fills).
// The same statements serve both. Every failure raises KestranoError naming
// the journal file or the server and the reason.
class RegisterStore
{
public:
    enum class Kind { Local, Shared };

    // name: the journal's path, or the server as RegisterAddress::shown.
    // kept: where the statements of the desk's prints are kept, for a store
    // that runs them often; without it each is prepared for its one run.
    RegisterStore(QSqlDatabase db, Kind kind, QString name, KeptStatements *kept = nullptr);

    // Creates the tables the register needs where they are missing; on the
    // server, under a lock, so that two desks joining at once do not clash,
    // and to the schema version this program writes (a newer one is refused).
    // A desk whose role may not make them is told to ask the administrator.
    void prepare();
    static constexpr int schemaVersion = 2;
    // The administrator's set-up of the server, run with the tables' owner:
    // the tables, and the role "kestrano_desk" whose members (one role per
    // desk) read every row and add and change only rows of their own.
    void initialise();
    static QString deskRole() { return QStringLiteral("kestrano_desk"); }

    QSqlDatabase database() const { return m_db; }
    // The journal's path, or the server as RegisterAddress::shown.
    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // The latest print or void of the number, from any desk.
    std::optional<NumberUse> lastUse(qint64 number) const;

    // Every received range's first and last number, in number order: what a
    // print looks a number up in.
    using Bounds = std::vector<std::pair<qint64, qint64>>;
    Bounds rangeBounds() const;
    // Every received range in number order, each with its counts.
    std::vector<StockRange> ranges() const;
    // Only where the range overlaps none received before.
    void addRange(const StockRange &range, const QString &desk);

    Reconciliation reconcileRange(qint64 first, qint64 last) const;
    // The numbers printed and voided from the first day to the last; the
    // missing ones below the highest of them, in the ranges they lie in.
    Reconciliation reconcilePeriod(const QDate &from, const QDate &to) const;

    // What each use of the numbers in first..last was, one per number (its
    // latest print, else its latest void), in number order.
    std::vector<UsedNumber> usesBetween(qint64 first, qint64 last) const;
    // The same for the printed and voided numbers of an account.
    std::vector<UsedNumber> usesOf(const Reconciliation &account) const;

    // The shared register's side of a desk's prints. identity: the desk's
    // own (PrintJournal::deskIdentity), which keys its rows there.
    //
    // Sends a row of the journal, as the server's row of its document (or,
    // without one, of the journal row): added, or changed when the server
    // has it from this desk. A row the server holds for another desk is
    // never changed: this one is kept beside it. A number another print
    // holds is kept as this print's second use.
    void send(const PrintJournal::UnsentRow &row, const QString &desk, const QString &identity);
    // Holds the number for the document's print; false when another print
    // holds it.
    bool claim(qint64 number, const QString &serialNumber, const QString &documentName,
               const QString &desk, const QString &identity);
    // The desk's claims whose print has not ended, made before the time.
    QStringList openClaims(const QString &identity, const QDateTime &madeBefore) const;
    // Lets the number of a claim go: its print never began.
    void releaseClaim(const QString &documentName, const QString &identity);

    // Every row: serial number, time, desk, passenger, ticket, total,
    // outcome and void reason, as ReceiptColumns reads them; oldest first.
    std::vector<QStringList> exportRows() const;
    // Their captions.
    static QStringList exportHeader();

    // The message for a failed statement.
    QString failure(const QSqlError &error) const;

private:
    // The server's schema version; 0 before the register was made.
    int serverVersion() const;
    void withServerLock(const std::function<void()> &work);
    void createTables();
    // The numbers used in first..last, one per number; with the time of the
    // use that counts when times is given.
    std::vector<Reconciliation::Use> numbersUsed(qint64 first, qint64 last,
                                                 std::vector<QString> *times = nullptr) const;
    void execute(const QString &statement) const;
    // The statement prepared: the one kept, where the store keeps them, else
    // a new one in own.
    QSqlQuery &prepared(std::optional<QSqlQuery> &own, const QString &text) const;

    QSqlDatabase m_db;
    Kind m_kind;
    QString m_name;
    KeptStatements *m_kept = nullptr;
    // The last statement failed for want of a privilege.
    mutable bool m_refusedForPrivilege = false;
};
