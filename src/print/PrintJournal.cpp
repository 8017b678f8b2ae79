#include "print/PrintJournal.h"

#include "common/KestranoError.h"
#include "common/Messages.h"
#include "itinerary/SerialNumber.h"
#include "print/JournalFiles.h"
#include "settings/Settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <iterator>
#include <utility>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// SQLite's own description is English: the reason comes from its code.
QString databaseReason(const QSqlError &error)
{
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    return known ? Messages::databaseReason(code) : Messages::readOrWriteFailed();
}

QString newConnectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("journal-%1").arg(count.fetchAndAddRelaxed(1));
}

// The outcomes as the journal's rows and the shared register write them,
// and as the windows, exports and sheets show them.
struct OutcomeNames
{
    PrintJournal::Outcome outcome;
    const char *key;
    const char *caption;
};
constexpr OutcomeNames outcomeNames[] = {
    {PrintJournal::Outcome::Printing, "printing", "打印中"},
    {PrintJournal::Outcome::Printed, "printed", "已打印"},
    {PrintJournal::Outcome::Failed, "failed", "失败"},
    {PrintJournal::Outcome::Cancelled, "cancelled", "已取消"},
    {PrintJournal::Outcome::Voided, "voided", "已作废"},
    {PrintJournal::Outcome::Unconfirmed, "unconfirmed", "未确认"},
};

const char *const columns =
    "journal.id, printed_at, printer, job_id, outcome, reason, void_reason, serial_number,"
    " check_code, passenger, id_number, ticket_number, pnr, flights, dates, fare, airport_tax,"
    " fuel_surcharge, other_taxes, total, receipt_fields.fields, document_name";
const char *const tables = "journal LEFT JOIN receipt_fields ON receipt_fields.id = journal.id";

PrintJournal::Row rowOf(const QSqlQuery &query)
{
    PrintJournal::Row row;
    const auto text = [&](int column) { return query.value(column).toString(); };
    row.id = query.value(0).toLongLong();
    row.time = QDateTime::fromString(text(1), timeFormat);
    row.printer = text(2);
    row.jobId = query.value(3).toInt();
    row.outcome = PrintJournal::outcomeOf(text(4));
    row.reason = text(5);
    row.voidReason = text(6);
    row.record = ReceiptRecord::fromFieldsJson(text(20));
    row.documentName = text(21);
    ReceiptRecord &r = row.record;
    r.serialNumber = text(7);
    r.checkCode = text(8);
    r.passenger = text(9);
    r.idNumber = text(10);
    r.ticketNumber = text(11);
    r.pnr = text(12);
    r.flights = text(13);
    r.dates = text(14);
    r.fare = text(15);
    r.airportTax = text(16);
    r.fuelSurcharge = text(17);
    r.otherTaxes = text(18);
    r.total = text(19);
    return row;
}

} // namespace

QString PrintJournal::pathFor(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(fileName());
}

PrintJournal::PrintJournal(const QString &settingsFolder)
    : m_path(pathFor(settingsFolder)), m_connection(newConnectionName()),
      m_desk(Settings::defaultDesk())
{
    JournalFiles::makePrivate(m_path);
    {
        // SQLite refuses a link anywhere in the path it is given: the
        // folder's own path, links resolved, leaves only the file to refuse.
        const QString folder = QFileInfo(settingsFolder).canonicalFilePath();
        if (folder.isEmpty())
            throw KestranoError(Messages::journalUnopenable(m_path, Messages::fileNotFound()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        const auto dropConnection = [&] {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
        };
        try {
            db.setDatabaseName(JournalFiles::noFollowName(QDir(folder).filePath(fileName())));
        } catch (const KestranoError &) {
            dropConnection();
            throw;
        }
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            const QString reason = databaseReason(db.lastError());
            dropConnection();
            throw KestranoError(Messages::journalUnopenable(m_path, reason));
        }
    }
    try {
        // Another copy of the program may be writing: wait for it a while.
        execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        QSqlQuery mode(database());
        if (!mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !mode.next() ||
            mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw KestranoError(
                Messages::journalUnopenable(m_path, databaseReason(mode.lastError())));
        mode.finish();
        execute(QStringLiteral("PRAGMA synchronous = FULL"));
        migrate();
        m_identity = readIdentity();
    } catch (...) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

PrintJournal::~PrintJournal()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase PrintJournal::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

QString PrintJournal::outcomeKey(Outcome outcome)
{
    for (const OutcomeNames &names : outcomeNames) {
        if (names.outcome == outcome)
            return QLatin1String(names.key);
    }
    return QString();
}

QString PrintJournal::outcomeCaption(Outcome outcome)
{
    for (const OutcomeNames &names : outcomeNames) {
        if (names.outcome == outcome)
            return QString::fromUtf8(names.caption);
    }
    return QString();
}

PrintJournal::Outcome PrintJournal::outcomeOf(const QString &key)
{
    for (const OutcomeNames &names : outcomeNames) {
        if (key == QLatin1String(names.key))
            return names.outcome;
    }
    return Outcome::Printing;
}

void PrintJournal::execute(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement))
        throw KestranoError(Messages::journalUnwritable(m_path, databaseReason(query.lastError())));
}

bool PrintJournal::addColumnIfMissing(const QString &table, const QString &column,
                                      const QString &type)
{
    // Journals written before the column was known get it, empty.
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?"));
    query.addBindValue(table);
    query.addBindValue(column);
    if (!query.exec() || !query.next() || query.value(0).toInt() != 0)
        return false;
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
    return true;
}

int PrintJournal::schemaVersion() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throw KestranoError(Messages::journalUnopenable(m_path, databaseReason(query.lastError())));
    return query.value(0).toInt();
}

void PrintJournal::migrate()
{
    // Each step brings the file from the version before it to its own, in
    // one transaction with the version it writes. Journals written before
    // versions were kept hold any part of the first two steps: those steps
    // add only what is missing.
    const std::function<void()> steps[] = {
        [this] {
            execute(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS journal ("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " printed_at TEXT NOT NULL, printer TEXT NOT NULL, job_id INTEGER,"
                " outcome TEXT NOT NULL, reason TEXT DEFAULT '', void_reason TEXT DEFAULT '',"
                " serial_number TEXT DEFAULT '', check_code TEXT DEFAULT '',"
                " passenger TEXT DEFAULT '', id_number TEXT DEFAULT '',"
                " ticket_number TEXT DEFAULT '', pnr TEXT DEFAULT '',"
                " flights TEXT DEFAULT '', dates TEXT DEFAULT '',"
                " fare TEXT DEFAULT '', airport_tax TEXT DEFAULT '',"
                " fuel_surcharge TEXT DEFAULT '', other_taxes TEXT DEFAULT '',"
                " total TEXT DEFAULT '', document_name TEXT DEFAULT '')"));
            addColumnIfMissing(QStringLiteral("journal"), QStringLiteral("document_name"),
                               QStringLiteral("TEXT DEFAULT ''"));
            // What a search looks through, one short text per row in a table
            // of its own: a search reads little more than these texts.
            execute(QStringLiteral("CREATE TABLE IF NOT EXISTS journal_search ("
                                   " id INTEGER PRIMARY KEY REFERENCES journal (id),"
                                   " search TEXT NOT NULL)"));
            // Every field's text sits apart, so that listing and searching
            // the rows never reads it.
            execute(QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_fields ("
                                   " id INTEGER PRIMARY KEY REFERENCES journal (id),"
                                   " fields TEXT NOT NULL)"));
            execute(QStringLiteral("CREATE INDEX IF NOT EXISTS journal_unfinished ON journal"
                                   " (outcome) WHERE outcome = 'printing'"));
        },
        [this] {
            // The register's part of a row: the desk that printed it, the
            // number it used as a number, and which of its changes the
            // shared register has (a row changes on its end, a void and a
            // settlement).
            addColumnIfMissing(QStringLiteral("journal"), QStringLiteral("desk"),
                               QStringLiteral("TEXT DEFAULT ''"));
            if (addColumnIfMissing(QStringLiteral("journal"), QStringLiteral("serial_value"),
                                   QStringLiteral("INTEGER")))
                execute(QStringLiteral(
                    "UPDATE journal SET serial_value = CAST(substr(trim(serial_number), 1, 10) AS "
                    "INTEGER) WHERE trim(serial_number) GLOB "
                    "'[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9] [0-9]'"));
            addColumnIfMissing(QStringLiteral("journal"), QStringLiteral("change_no"),
                               QStringLiteral("INTEGER NOT NULL DEFAULT 1"));
            addColumnIfMissing(QStringLiteral("journal"), QStringLiteral("sent_change"),
                               QStringLiteral("INTEGER NOT NULL DEFAULT 0"));
            execute(QStringLiteral(
                "CREATE INDEX IF NOT EXISTS journal_serial_value ON journal (serial_value)"));
            execute(QStringLiteral("CREATE INDEX IF NOT EXISTS journal_unsent ON journal (id) "
                                   "WHERE sent_change < change_no"));
            // The received ranges, and the rows as the shared register lays
            // them out, so that one set of statements reads either.
            execute(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS stock_ranges ("
                " id INTEGER PRIMARY KEY AUTOINCREMENT, first_number INTEGER NOT NULL,"
                " last_number INTEGER NOT NULL, received_on TEXT NOT NULL,"
                " received_by TEXT NOT NULL DEFAULT '', entered_at TEXT NOT NULL,"
                " desk TEXT NOT NULL DEFAULT '', CHECK (first_number <= last_number))"));
            execute(QStringLiteral(
                "CREATE VIEW IF NOT EXISTS register_receipts AS SELECT"
                " COALESCE(NULLIF(document_name, ''), 'row-' || id) AS entry_key, id AS row_id,"
                " serial_value AS serial, serial_number, printed_at, desk, passenger,"
                " ticket_number, total, outcome, void_reason, 0 AS second_use FROM journal"));
            // The shared register the rows were last sent to.
            execute(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS register_joined (register TEXT NOT NULL)"));
        },
        [this] {
            // Who this desk is to the shared register, whatever its name:
            // two machines cloned from one keep apart.
            execute(QStringLiteral("CREATE TABLE desk_identity (identity TEXT NOT NULL)"));
            QSqlQuery insert(database());
            insert.prepare(QStringLiteral("INSERT INTO desk_identity (identity) VALUES (?)"));
            insert.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
            if (!insert.exec())
                throw KestranoError(
                    Messages::journalUnwritable(m_path, databaseReason(insert.lastError())));
            // A claim on the server is looked up by its document's name.
            execute(QStringLiteral("CREATE INDEX journal_document ON journal (document_name)"));
        },
    };
    constexpr int latest = int(std::size(steps));
    static_assert(latest == journalVersion);
    const int found = schemaVersion();
    if (found > latest)
        throw KestranoError(Messages::journalUnopenable(m_path, Messages::journalTooNew(found)));
    QSqlDatabase db = database();
    for (int version = found + 1; version <= latest; ++version) {
        if (!db.transaction())
            throw KestranoError(
                Messages::journalUnwritable(m_path, databaseReason(db.lastError())));
        try {
            steps[version - 1]();
            execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
            if (!db.commit())
                throw KestranoError(
                    Messages::journalUnwritable(m_path, databaseReason(db.lastError())));
        } catch (...) {
            db.rollback();
            throw;
        }
    }
}

QString PrintJournal::readIdentity() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT identity FROM desk_identity")) || !query.next())
        throw KestranoError(Messages::journalUnopenable(m_path, databaseReason(query.lastError())));
    return query.value(0).toString();
}

bool PrintJournal::joinRegister(const QString &registerName)
{
    QSqlDatabase db = database();
    QSqlQuery joined(db);
    if (!joined.exec(QStringLiteral("SELECT register FROM register_joined")))
        throw KestranoError(
            Messages::journalUnwritable(m_path, databaseReason(joined.lastError())));
    if (joined.next() && joined.value(0).toString() == registerName)
        return false;
    joined.finish();
    db.transaction();
    QSqlQuery reset(db);
    const bool done =
        reset.exec(QStringLiteral("UPDATE journal SET sent_change = 0")) &&
        reset.exec(QStringLiteral("DELETE FROM register_joined")) &&
        reset.prepare(QStringLiteral("INSERT INTO register_joined (register) VALUES (?)"));
    reset.addBindValue(registerName);
    if (!done || !reset.exec() || !db.commit()) {
        const QString reason = databaseReason(reset.lastError());
        db.rollback();
        throw KestranoError(Messages::journalUnwritable(m_path, reason));
    }
    return true;
}

qint64 PrintJournal::unsentCount() const
{
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM journal WHERE sent_change < change_no")) &&
        query.next())
        return query.value(0).toLongLong();
    return 0;
}

std::vector<PrintJournal::UnsentRow> PrintJournal::unsentRows(int limit) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT id, change_no, document_name, serial_value, serial_number, printed_at, desk,"
        " passenger, ticket_number, total, outcome, void_reason FROM journal"
        " WHERE sent_change < change_no AND outcome <> 'printing' ORDER BY id LIMIT ?"));
    query.addBindValue(limit);
    std::vector<UnsentRow> rows;
    if (!query.exec())
        return rows; // busy: asked again at the next round
    while (query.next()) {
        UnsentRow row;
        const auto text = [&](int column) {
            // Never a null text: the server's columns refuse NULL.
            const QString value = query.value(column).toString();
            return value.isNull() ? QStringLiteral("") : value;
        };
        row.id = query.value(0).toLongLong();
        row.change = query.value(1).toLongLong();
        row.documentName = text(2);
        if (!query.value(3).isNull())
            row.serial = query.value(3).toLongLong();
        row.serialNumber = text(4);
        row.time = text(5);
        row.desk = text(6);
        row.passenger = text(7);
        row.ticketNumber = text(8);
        row.total = text(9);
        row.outcome = text(10);
        row.voidReason = text(11);
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintJournal::markSent(const std::vector<std::pair<qint64, qint64>> &sent)
{
    // A mark lost to a power cut only sends its row again, which the server
    // takes twice: the commit need not wait for the disk, and reaches it with
    // the next synced write. Meanwhile a print waits for no sync of it.
    execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    QSqlDatabase db = database();
    QString failure;
    db.transaction();
    {
        QSqlQuery mark(db);
        mark.prepare(QStringLiteral("UPDATE journal SET sent_change = ? WHERE id = ?"));
        for (const auto &[id, change] : sent) {
            mark.addBindValue(change);
            mark.addBindValue(id);
            if (!mark.exec()) {
                failure = databaseReason(mark.lastError());
                break;
            }
        }
    }
    if (failure.isEmpty() && !db.commit())
        failure = databaseReason(db.lastError());
    if (!failure.isEmpty())
        db.rollback();
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
    if (!failure.isEmpty())
        throw KestranoError(Messages::journalUnwritable(m_path, failure));
}

std::optional<bool> PrintJournal::knowsDocument(const QString &documentName) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM journal WHERE document_name = ? LIMIT 1"));
    query.addBindValue(documentName);
    if (!query.exec())
        return std::nullopt;
    return query.next();
}

QSqlQuery PrintJournal::listing(const QStringList &columns, const QString &search) const
{
    QSqlQuery query(database());
    const QString shown = QStringLiteral("SELECT %1, journal.id, outcome FROM journal")
                              .arg(columns.join(QStringLiteral(", ")));
    if (search.isEmpty()) {
        query.prepare(shown + QStringLiteral(" ORDER BY journal.id DESC"));
    } else {
        // instr() on the short search texts, newest first: a plain scan that
        // stops once a screenful has matched, quick enough for as-you-type
        // on years of prints.
        query.prepare(shown +
                      QStringLiteral(" JOIN journal_search ON journal_search.id = journal.id"
                                     " WHERE instr(journal_search.search, ?) > 0"
                                     " ORDER BY journal_search.id DESC"));
        query.addBindValue(searchText(search));
    }
    query.exec();
    return query;
}

QString PrintJournal::newDocumentName(const QString &title)
{
    return title + u' ' + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString PrintJournal::searchText(const QString &text)
{
    return text.toUpper();
}

qint64 PrintJournal::begin(const ReceiptRecord &record, const QString &printer,
                           const QString &documentName)
{
    QSqlDatabase db = database();
    const auto failed = [&](const QSqlQuery &query) {
        const QString reason = databaseReason(query.lastError());
        db.rollback();
        return KestranoError(Messages::journalUnwritable(m_path, reason));
    };
    db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO journal (printed_at, printer, outcome, serial_number, check_code, passenger,"
        " id_number, ticket_number, pnr, flights, dates, fare, airport_tax, fuel_surcharge,"
        " other_taxes, total, document_name, desk, serial_value)"
        " VALUES (?, ?, 'printing', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // One text per row that a search looks through, in the case it is looked
    // for in: serial number, ticket number, passenger.
    const QString search =
        searchText(record.serialNumber + u'\t' + record.ticketNumber + u'\t' + record.passenger);
    for (const QString &value :
         {QDateTime::currentDateTime().toString(timeFormat), printer, record.serialNumber,
          record.checkCode, record.passenger, record.idNumber, record.ticketNumber, record.pnr,
          record.flights, record.dates, record.fare, record.airportTax, record.fuelSurcharge,
          record.otherTaxes, record.total, documentName, m_desk})
        query.addBindValue(value);
    const std::optional<qint64> serialValue = serialNumberValue(record.serialNumber);
    query.addBindValue(serialValue ? QVariant(*serialValue)
                                   : QVariant(QMetaType::fromType<qint64>()));
    if (!query.exec())
        throw failed(query);
    const qint64 rowId = query.lastInsertId().toLongLong();
    QSqlQuery fields(db);
    fields.prepare(QStringLiteral("INSERT INTO receipt_fields (id, fields) VALUES (?, ?)"));
    fields.addBindValue(rowId);
    fields.addBindValue(record.fieldsJson());
    if (!fields.exec())
        throw failed(fields);
    QSqlQuery searched(db);
    searched.prepare(QStringLiteral("INSERT INTO journal_search (id, search) VALUES (?, ?)"));
    searched.addBindValue(rowId);
    searched.addBindValue(search);
    if (!searched.exec())
        throw failed(searched);
    if (!db.commit())
        throw KestranoError(Messages::journalUnwritable(m_path, databaseReason(db.lastError())));
    return rowId;
}

void PrintJournal::setJobId(qint64 rowId, int jobId)
{
    // In WAL mode a commit without a sync is written to the log all the
    // same; the sync of the next commit makes it durable along with that
    // commit. The job is in the print system already: waiting for the disk
    // here would only hold the window up.
    execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE journal SET job_id = ? WHERE id = ?"));
    query.addBindValue(jobId);
    query.addBindValue(rowId);
    const bool written = query.exec();
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
    if (!written)
        throw KestranoError(Messages::journalUnwritable(m_path, databaseReason(query.lastError())));
}

bool PrintJournal::moveRow(qint64 rowId, Outcome from, Outcome to, const char *reasonColumn,
                           const QString &reason)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE journal SET outcome = ?, %1 = ?, change_no = change_no + 1"
                                 " WHERE id = ? AND outcome = ?")
                      .arg(QLatin1String(reasonColumn)));
    query.addBindValue(outcomeKey(to));
    query.addBindValue(reason);
    query.addBindValue(rowId);
    query.addBindValue(outcomeKey(from));
    if (!query.exec())
        throw KestranoError(Messages::journalUnwritable(m_path, databaseReason(query.lastError())));
    return query.numRowsAffected() == 1;
}

void PrintJournal::finish(qint64 rowId, Outcome outcome, const QString &reason)
{
    moveRow(rowId, Outcome::Printing, outcome, "reason", reason);
}

bool PrintJournal::voidRow(qint64 rowId, const QString &reason)
{
    return moveRow(rowId, Outcome::Printed, Outcome::Voided, "void_reason", reason);
}

bool PrintJournal::settle(qint64 rowId, Outcome outcome, const QString &reason)
{
    return moveRow(rowId, Outcome::Unconfirmed, outcome, "reason", reason);
}

PrintJournal::Row PrintJournal::row(qint64 rowId) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE journal.id = ?")
                      .arg(QLatin1String(columns), QLatin1String(tables)));
    query.addBindValue(rowId);
    if (!query.exec() || !query.next())
        return Row();
    return rowOf(query);
}

std::vector<PrintJournal::Row> PrintJournal::unfinished() const
{
    QSqlQuery query(database());
    std::vector<Row> rows;
    if (!query.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE outcome = 'printing' ORDER BY journal.id")
                .arg(QLatin1String(columns), QLatin1String(tables))))
        return rows;
    while (query.next())
        rows.push_back(rowOf(query));
    return rows;
}

qint64 PrintJournal::rowCount() const
{
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM journal")) && query.next())
        return query.value(0).toLongLong();
    return 0;
}
