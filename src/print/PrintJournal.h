#pragma once

#include "print/ReceiptRecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The record of every receipt sent to a printer: an SQLite database beside
// the settings file, one row per print, never a row deleted. Written in WAL
// mode with full sync, so that a completed row survives a crash or a power
// cut. A row is written before its job is handed over ("printing") and
// completed when the job has ended; a row left "printing" by a program that
// did not live to see the end is completed at the next start.
class PrintJournal
{
public:
    // Unconfirmed: the print system could not tell how the job ended; the
    // agent looks at the stock and settles the row.
    enum class Outcome { Printing, Printed, Failed, Cancelled, Voided, Unconfirmed };

    struct Row
    {
        qint64 id = 0;
        QDateTime time;
        QString printer;
        int jobId = 0;
        Outcome outcome = Outcome::Printing;
        QString reason;
        QString voidReason;
        QString documentName;
        ReceiptRecord record;
    };

    // A row as the shared register is sent it.
    struct UnsentRow
    {
        qint64 id = 0;
        qint64 change = 0;
        QString documentName;
        std::optional<qint64> serial;
        QString serialNumber;
        QString time;
        QString desk;
        QString passenger;
        QString ticketNumber;
        QString total;
        QString outcome;
        QString voidReason;
    };

    // The layout this program writes; a file of a later one is refused.
    static constexpr int journalVersion = 3;

    static QString fileName() { return QStringLiteral("vantrel_print.db"); }
    // The journal's path beside the settings file in settingsFolder. The
    // file is never a link, and its user's alone (JournalFiles).
    static QString pathFor(const QString &settingsFolder);

    // Opens the journal, creating it when there is none; raises KestranoError
    // when it cannot be opened or written.
    explicit PrintJournal(const QString &settingsFolder);
    ~PrintJournal();

    PrintJournal(const PrintJournal &) = delete;
    PrintJournal &operator=(const PrintJournal &) = delete;

    const QString &path() const { return m_path; }
    // The desk that rows begun from now on name: user@host unless set.
    const QString &desk() const { return m_desk; }
    void setDesk(const QString &desk) { m_desk = desk; }
    // The connection's tables are the journal's alone: read them through
    // the methods below, or through the view "register_receipts" and the
    // table "stock_ranges" that RegisterStore reads.
    QSqlDatabase database() const;
    // This desk to the shared register: made when the journal was, kept.
    const QString &deskIdentity() const { return m_identity; }

    static QString outcomeKey(Outcome outcome);
    // "已打印", "已作废"...: the outcome as people read it.
    static QString outcomeCaption(Outcome outcome);
    // A text as the search column holds it, and as it is looked for there.
    static QString searchText(const QString &text);
    static Outcome outcomeOf(const QString &key);

    // A name for the document of a job that no other job has. The row keeps
    // it, so that a job handed over by a program that did not live to
    // record the job's id is still found in the print system by this name.
    static QString newDocumentName(const QString &title);

    // Each write is one transaction and raises KestranoError when the
    // database refuses it. All but setJobId and markSent are synced before
    // they return.
    qint64 begin(const ReceiptRecord &record, const QString &printer,
                 const QString &documentName = QString());
    // Not synced on its own: it reaches the disk with the row's end, the
    // next synced write. A crash of the program loses nothing (the write is
    // the system's once it returns); after a power cut the row is still
    // found by its document name.
    void setJobId(qint64 rowId, int jobId);
    void finish(qint64 rowId, Outcome outcome, const QString &reason = QString());
    // Only a printed row becomes void (a spoiled sheet); false otherwise.
    bool voidRow(qint64 rowId, const QString &reason);
    // Only an unconfirmed row is settled, as printed or failed, with the
    // agent's word as its reason; false otherwise.
    bool settle(qint64 rowId, Outcome outcome, const QString &reason);

    // The shared register the rows go to now, "user@host:port/dbname": when
    // it is another than the last, every row is to be sent again. True then.
    bool joinRegister(const QString &registerName);
    // Rows (or changes of rows) the shared register does not have.
    qint64 unsentCount() const;
    // The first of them, ended rows only, oldest first; none when busy.
    std::vector<UnsentRow> unsentRows(int limit) const;
    // The server has each row (id) at that change. Not synced on its own,
    // as setJobId.
    void markSent(const std::vector<std::pair<qint64, qint64>> &sent);
    // Whether a row of the document was begun; nothing when unreadable.
    std::optional<bool> knowsDocument(const QString &documentName) const;
    // The rows' columns named by their keys (receiptColumnKeys), then id and
    // outcome, newest first; the rows whose search text holds search (all
    // when it is empty).
    QSqlQuery listing(const QStringList &columns, const QString &search) const;

    Row row(qint64 rowId) const;
    // Rows still "printing", oldest first.
    std::vector<Row> unfinished() const;
    qint64 rowCount() const;

private:
    int schemaVersion() const;
    void migrate();
    QString readIdentity() const;
    void execute(const QString &statement);
    // True when the column was added.
    bool addColumnIfMissing(const QString &table, const QString &column, const QString &type);
    // Moves the row from one outcome to another, writing reasonColumn; false
    // when the row was not in the outcome from.
    bool moveRow(qint64 rowId, Outcome from, Outcome to, const char *reasonColumn,
                 const QString &reason);

    QString m_path;
    QString m_connection;
    QString m_desk;
    QString m_identity;
};
