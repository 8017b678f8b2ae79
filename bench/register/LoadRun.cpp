#include "LoadRun.h"

#include "LoadDesk.h"
#include "common/KestranoError.h"
#include "itinerary/SerialNumber.h"
#include "print/PrintJournal.h"
#include "register/RegisterAddress.h"
#include "register/RegisterStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtCore/qtestsupport_core.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr int readyLimitMs = 180000;
constexpr int printLimitMs = 600000;
constexpr int onServerLimitMs = 60000;
constexpr int quitLimitMs = 30000;
const QString databaseName = QStringLiteral("kestrano_load");

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

struct ClaimLine
{
    qint64 nanoseconds = 0;
    QByteArray answer;
    qint64 number = 0;
    QString documentName;
};

// One desk's process, and what it has said on its standard output.
class DeskProcess
{
public:
    DeskProcess(int index, const QString &program, const QString &uri, const QString &folder)
        : m_index(index), m_folder(folder)
    {
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--desk"), QString::number(index), uri, folder});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                         [this] { read(); });
        m_process.start();
    }

    ~DeskProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void say(const QByteArray &line) { m_process.write(line + '\n'); }
    // Tells it to end; true once it has, with status 0.
    bool quit()
    {
        say("quit");
        m_process.closeWriteChannel();
        return m_process.waitForFinished(quitLimitMs) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool ready() const { return m_ready; }
    bool printed() const { return m_printed >= 0; }
    qint64 printedCount() const { return m_printed; }
    qint64 lastPrintMicroseconds() const { return m_lastPrint; }
    const std::vector<ClaimLine> &claims() const { return m_claims; }
    const QString &folder() const { return m_folder; }
    QString name() const { return LoadDesk::deskName(m_index); }

private:
    void read()
    {
        m_buffer += m_process.readAllStandardOutput();
        for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
            take(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    }

    void take(const QByteArray &line)
    {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "ready") {
            m_ready = true;
        } else if (words.value(0) == "claim" && words.size() >= 5) {
            // The document's name holds a space of its own.
            m_claims.push_back({words.at(1).toLongLong(), words.at(2), words.at(3).toLongLong(),
                                QString::fromUtf8(words.mid(4).join(' '))});
        } else if (words.value(0) == "printed" && words.size() == 3) {
            m_printed = words.at(1).toLongLong();
            m_lastPrint = words.at(2).toLongLong();
        }
    }

    int m_index;
    QString m_folder;
    QProcess m_process;
    QByteArray m_buffer;
    bool m_ready = false;
    qint64 m_printed = -1;
    qint64 m_lastPrint = 0;
    std::vector<ClaimLine> m_claims;
};

// A database of the run's own on the server, made anew with the register's
// tables, as the administrator would; dropped at the end.
class LoadDatabase
{
public:
    LoadDatabase(const QString &serverUri, const RegisterAddress &server)
        : m_server(server), m_address(server)
    {
        m_address.database = databaseName;
        QUrl uri(serverUri);
        uri.setPath(QLatin1Char('/') + databaseName);
        m_uri = uri.toString();
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName));
        onServer(QStringLiteral("CREATE DATABASE %1").arg(databaseName));
        QSqlDatabase db = m_address.addConnection(lookConnection, 10);
        try {
            m_address.open(db);
            RegisterStore(db, RegisterStore::Kind::Shared, m_address.shown()).prepare();
        } catch (const KestranoError &error) {
            fail(error.message());
        }
    }

    ~LoadDatabase()
    {
        QSqlDatabase::database(lookConnection, false).close();
        QSqlDatabase::removeDatabase(lookConnection);
        try {
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName));
        } catch (const std::runtime_error &) {
            // Dropped at the start of the next run.
        }
    }

    const QString &uri() const { return m_uri; }

    QSqlQuery query(const QString &statement) const
    {
        QSqlQuery query(QSqlDatabase::database(lookConnection, false));
        query.setForwardOnly(true);
        if (!query.exec(statement))
            fail(statement + QStringLiteral(": ") + query.lastError().text());
        return query;
    }

    qint64 count(const QString &statement) const
    {
        QSqlQuery counted = query(statement);
        return counted.next() ? counted.value(0).toLongLong() : 0;
    }

private:
    static inline const QString adminConnection = QStringLiteral("load-admin");
    static inline const QString lookConnection = QStringLiteral("load-look");

    void onServer(const QString &statement) const
    {
        {
            QSqlDatabase db = m_server.addConnection(adminConnection, 10);
            QString failure;
            if (!db.open())
                failure = db.lastError().text();
            else if (QSqlQuery query(db); !query.exec(statement))
                failure = query.lastError().text();
            db.close();
            if (!failure.isEmpty()) {
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(adminConnection);
                fail(statement + QStringLiteral(": ") + failure);
            }
        }
        QSqlDatabase::removeDatabase(adminConnection);
    }

    RegisterAddress m_server;
    RegisterAddress m_address;
    QString m_uri;
};

// What the server holds of a print.
struct ServerRow
{
    qint64 serial = 0;
    QString outcome;
    bool secondUse = false;
};

// What the desks left, against the server; every fault found named.
void check(const LoadDatabase &database, const std::vector<std::unique_ptr<DeskProcess>> &desks,
           LoadFigures &figures)
{
    // No number is held by two prints that both passed without the question.
    QSqlQuery doubled = database.query(
        QStringLiteral("SELECT serial, COUNT(*) FROM register_receipts WHERE NOT second_use"
                       " GROUP BY serial HAVING COUNT(*) > 1"));
    if (doubled.next())
        fail(QStringLiteral("number %1 is held by %2 rows that are no second use")
                 .arg(serialDigits(doubled.value(0).toLongLong()))
                 .arg(doubled.value(1).toLongLong()));

    QHash<QString, ServerRow> server;
    QSqlQuery rows = database.query(
        QStringLiteral("SELECT entry_key, serial, outcome, second_use FROM register_receipts"));
    while (rows.next())
        server.insert(rows.value(0).toString(), {rows.value(1).toLongLong(),
                                                 rows.value(2).toString(), rows.value(3).toBool()});

    QSet<QString> unavailable;
    QHash<qint64, QString> grantedTo;
    for (const auto &desk : desks) {
        for (const ClaimLine &claim : desk->claims()) {
            if (claim.answer == "unavailable")
                unavailable.insert(claim.documentName);
            if (claim.answer != "granted")
                continue;
            if (grantedTo.contains(claim.number))
                fail(QStringLiteral("number %1 was granted to %2 and to %3")
                         .arg(serialDigits(claim.number), grantedTo.value(claim.number),
                              desk->name()));
            grantedTo.insert(claim.number, desk->name());
        }
    }
    for (auto row = server.cbegin(); row != server.cend(); ++row) {
        if (!row->secondUse)
            continue;
        ++figures.secondUses;
        if (!unavailable.contains(row.key()))
            fail(QStringLiteral("the second use of %1 (%2) follows no claim answered"
                                " \"unavailable\"")
                     .arg(serialDigits(row->serial), row.key()));
    }

    // Every row of every journal is on the server as printed, and nothing
    // else is.
    qint64 journalRows = 0;
    for (const auto &desk : desks) {
        try {
            const PrintJournal journal(desk->folder());
            const qint64 count = journal.rowCount();
            if (count != LoadDesk::receipts)
                fail(QStringLiteral("%1's journal has %2 rows").arg(desk->name()).arg(count));
            for (qint64 id = 1; id <= count; ++id) {
                const PrintJournal::Row row = journal.row(id);
                const auto found = server.constFind(row.documentName);
                if (found == server.cend())
                    fail(QStringLiteral("%1's row %2 (%3) is not on the server")
                             .arg(desk->name())
                             .arg(id)
                             .arg(row.record.serialNumber));
                if (row.outcome != PrintJournal::Outcome::Printed ||
                    found->outcome != QLatin1String("printed") ||
                    found->serial != serialNumberValue(row.record.serialNumber))
                    fail(QStringLiteral("%1's row %2 (%3) is on the server as %4 of %5")
                             .arg(desk->name())
                             .arg(id)
                             .arg(row.record.serialNumber, found->outcome)
                             .arg(found->serial));
            }
            journalRows += count;
        } catch (const KestranoError &error) {
            fail(error.message());
        }
    }
    if (journalRows != server.size())
        fail(QStringLiteral("the server has %1 rows for the journals' %2")
                 .arg(server.size())
                 .arg(journalRows));
}

} // namespace

double LoadFigures::claimMs(double fraction) const
{
    if (claimNanoseconds.empty())
        return 0;
    // The nearest rank.
    const size_t rank = size_t(std::ceil(fraction * double(claimNanoseconds.size())));
    return double(claimNanoseconds[std::clamp<size_t>(rank, 1, claimNanoseconds.size()) - 1]) / 1e6;
}

LoadFigures runDesksAtOnce(const QString &program, const QString &serverUri, int desks)
{
    const std::optional<RegisterAddress> server = RegisterAddress::parse(serverUri);
    if (!server)
        fail(QStringLiteral("no register address: ") + RegisterAddress::withoutUserInfo(serverUri));
    LoadDatabase database(serverUri, *server);
    QTemporaryDir folders;
    if (!folders.isValid())
        fail(QStringLiteral("no temporary folder: ") + folders.errorString());

    std::vector<std::unique_ptr<DeskProcess>> processes;
    for (int index = 0; index < desks; ++index) {
        const QString folder = QDir(folders.path()).filePath(QStringLiteral("desk-%1").arg(index));
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot make ") + folder);
        processes.push_back(std::make_unique<DeskProcess>(index, program, database.uri(), folder));
    }
    const auto every = [&](bool (DeskProcess::*what)() const) {
        return std::all_of(processes.begin(), processes.end(),
                           [&](const auto &desk) { return (desk.get()->*what)(); });
    };
    const auto stopped = [&] {
        for (const auto &desk : processes) {
            if (!desk->running())
                fail(desk->name() + QStringLiteral(" ended before it was done"));
        }
        return false;
    };
    if (!QTest::qWaitFor([&] { return every(&DeskProcess::ready) || stopped(); }, readyLimitMs))
        fail(QStringLiteral("not every desk reached the server within %1 s")
                 .arg(readyLimitMs / 1000));

    LoadFigures figures;
    figures.desks = desks;
    const qint64 go = LoadDesk::steadyMicroseconds();
    for (const auto &desk : processes)
        desk->say("go");
    if (!QTest::qWaitFor([&] { return every(&DeskProcess::printed) || stopped(); }, printLimitMs))
        fail(QStringLiteral("the desks did not print within %1 s").arg(printLimitMs / 1000));
    qint64 lastPrint = go;
    for (const auto &desk : processes) {
        figures.printed += desk->printedCount();
        lastPrint = std::max(lastPrint, desk->lastPrintMicroseconds());
    }
    figures.printingMs = double(lastPrint - go) / 1000.0;

    // Every journal row is on the server once it has them all as printed.
    const QString printedRows =
        QStringLiteral("SELECT COUNT(*) FROM register_receipts WHERE outcome = 'printed'");
    qint64 onServer = 0;
    for (;;) {
        const qint64 now = LoadDesk::steadyMicroseconds();
        if (database.count(printedRows) >= figures.printed) {
            onServer = now;
            break;
        }
        if (now - lastPrint > qint64(onServerLimitMs) * 1000)
            fail(QStringLiteral("the server had %1 of %2 printed rows %3 s after the last print")
                     .arg(database.count(printedRows))
                     .arg(figures.printed)
                     .arg(onServerLimitMs / 1000));
        QThread::msleep(20);
    }
    figures.onServerMs = std::max(0.0, double(onServer - lastPrint) / 1000.0);
    figures.wholeMs = double(onServer - go) / 1000.0;

    for (const auto &desk : processes) {
        if (!desk->quit())
            fail(desk->name() + QStringLiteral(" did not end cleanly"));
    }
    for (const auto &desk : processes) {
        for (const ClaimLine &claim : desk->claims()) {
            figures.claimNanoseconds.push_back(claim.nanoseconds);
            if (claim.answer == "granted")
                ++figures.granted;
            else if (claim.answer == "taken")
                ++figures.taken;
            else
                ++figures.unavailable;
        }
    }
    std::sort(figures.claimNanoseconds.begin(), figures.claimNanoseconds.end());
    check(database, processes, figures);
    return figures;
}
