#include "register/RegisterSync.h"

#include "common/KestranoError.h"
#include "common/Messages.h"
#include "print/JournalFiles.h"
#include "print/NumberRegister.h"
#include "print/PrintJournal.h"
#include "register/RegisterStore.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QTimer>
#include <QVariant>

namespace {

constexpr int batchSize = 200;

QString newConnectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("register-sync-%1").arg(count.fetchAndAddRelaxed(1));
}

} // namespace

RegisterSync::RegisterSync(RegisterAddress address, QString settingsFolder, QString desk)
    : m_address(std::move(address)), m_settingsFolder(std::move(settingsFolder)),
      m_desk(std::move(desk)), m_connection(newConnectionName())
{}

RegisterSync::~RegisterSync()
{
    stop();
}

void RegisterSync::start()
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &RegisterSync::sendNow);
    sendNow();
}

void RegisterSync::stop()
{
    if (m_timer)
        m_timer->stop();
    m_journal.reset();
    m_kept.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool RegisterSync::connected()
{
    if (m_available && QSqlDatabase::database(m_connection, false).isOpen())
        return true;
    m_kept.clear();
    try {
        QSqlDatabase db = QSqlDatabase::contains(m_connection)
                              ? QSqlDatabase::database(m_connection, false)
                              : m_address.addConnection(m_connection, connectSeconds);
        m_address.open(db);
        store().prepare();
    } catch (const KestranoError &error) {
        dropServer(error.message());
        return false;
    }
    m_available = true;
    m_reason.clear();
    return true;
}

RegisterStore RegisterSync::store()
{
    return RegisterStore(QSqlDatabase::database(m_connection, false), RegisterStore::Kind::Shared,
                         m_address.shown(), &m_kept);
}

void RegisterSync::dropServer(const QString &reason)
{
    m_available = false;
    m_reason = reason;
    m_kept.clear();
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
}

bool RegisterSync::openJournal()
{
    if (m_journal)
        return true;
    // Nothing printed yet: nothing to send, and no journal made for it.
    if (!QFileInfo::exists(PrintJournal::pathFor(m_settingsFolder)))
        return false;
    try {
        m_journal = std::make_unique<PrintJournal>(m_settingsFolder);
        // A desk joining a register (the first time, or another one) sends
        // its whole journal there once.
        m_journal->joinRegister(m_address.user + u'@' + m_address.shown());
    } catch (const KestranoError &error) {
        m_journal.reset();
        m_reason = error.message();
        return false;
    }
    return true;
}

qint64 RegisterSync::pendingRows() const
{
    return m_journal ? m_journal->unsentCount() : 0;
}

void RegisterSync::sendNow()
{
    if (m_stopping)
        return;
    // Open also while the server is away: the status line counts its rows.
    const bool journal = openJournal();
    if (connected()) {
        if (journal && upload() && !m_stopping && answerClaims())
            releaseLostClaims();
        if (m_available && answerClaims())
            readRanges();
    }
    report();
    if (m_timer)
        m_timer->start(m_available ? pollInterval : retryInterval);
}

void RegisterSync::sendRows()
{
    if (m_stopping)
        return;
    // Lost claims and other desks' ranges wait for the timer's round: a
    // print asks only that its row goes.
    const bool journal = openJournal();
    if (journal && connected())
        upload();
    report();
}

bool RegisterSync::upload()
{
    RegisterStore server = store();
    for (;;) {
        const std::vector<PrintJournal::UnsentRow> rows = m_journal->unsentRows(batchSize);
        std::vector<std::pair<qint64, qint64>> sent; // row id, change
        for (const PrintJournal::UnsentRow &row : rows) {
            if (m_stopping)
                break; // the rest goes at the next start
            if (!answerClaims())
                break;
            try {
                server.send(row, row.desk.isEmpty() ? m_desk : row.desk, m_journal->deskIdentity());
            } catch (const KestranoError &error) {
                dropServer(error.message());
                break;
            }
            sent.push_back({row.id, row.change});
        }
        // What the server has is marked, also when it failed half-way.
        if (!sent.empty()) {
            try {
                m_journal->markSent(sent);
            } catch (const KestranoError &) {
                // Sent again at the next round: the server takes a row twice.
            }
        }
        if (!m_available)
            return false;
        if (rows.size() < size_t(batchSize) || m_stopping)
            return true;
    }
}

void RegisterSync::releaseLostClaims()
{
    // A claim granted to a print that never reached the journal (the
    // program ended between the two) would hold its number for ever. The
    // journal learns of a print at once after its claim: a claim made a
    // while ago and still unknown there is lost.
    try {
        RegisterStore server = store();
        const QDateTime before = QDateTime::currentDateTime().addSecs(-claimGraceSeconds);
        for (const QString &documentName : server.openClaims(m_journal->deskIdentity(), before)) {
            if (m_journal->knowsDocument(documentName) == false)
                server.releaseClaim(documentName, m_journal->deskIdentity());
        }
    } catch (const KestranoError &error) {
        dropServer(error.message());
    }
}

void RegisterSync::readRanges()
{
    try {
        const RegisterStore::Bounds bounds = store().rangeBounds();
        if (!m_rangesKnown || bounds != m_ranges) {
            m_rangesKnown = true;
            m_ranges = bounds;
            Q_EMIT rangesRead(bounds);
        }
    } catch (const KestranoError &error) {
        dropServer(error.message());
    }
}

void RegisterSync::report()
{
    Q_EMIT stateChanged(m_available, pendingRows(), m_reason);
}

void RegisterSync::claim(ClaimRequest request)
{
    bool first = false;
    {
        const QMutexLocker locked(&m_claimsLock);
        first = m_claims.empty();
        m_claims.push_back(std::move(request));
    }
    // Answered by this call, or on the way by a round already under way.
    if (first)
        QMetaObject::invokeMethod(this, &RegisterSync::answerClaims, Qt::QueuedConnection);
}

bool RegisterSync::answerClaims()
{
    for (;;) {
        std::vector<ClaimRequest> waiting;
        {
            const QMutexLocker locked(&m_claimsLock);
            waiting.swap(m_claims);
        }
        if (waiting.empty())
            return m_available;
        const bool wasAvailable = m_available;
        for (const ClaimRequest &request : waiting)
            answerClaim(request);
        if (wasAvailable && !m_available)
            report();
    }
}

void RegisterSync::answerClaim(const ClaimRequest &request)
{
    using Claim = NumberRegister::Claim;
    const auto answer = [&](Claim claim, const NumberUse &use = {}) {
        Q_EMIT claimAnswered(request.ticket, int(claim), use.serialNumber, use.time, use.desk,
                             use.voided);
    };
    // The server is not waited for here: the print goes, and is sent later.
    if (!m_available) {
        answer(Claim::Unavailable);
        return;
    }
    try {
        RegisterStore server = store();
        if (server.claim(request.number, request.serialNumber, request.documentName, m_desk,
                         request.identity)) {
            answer(Claim::Granted);
            return;
        }
        const std::optional<NumberUse> use = server.lastUse(request.number);
        answer(Claim::Taken,
               use.value_or(NumberUse{request.serialNumber, QString(), QString(), false}));
        return;
    } catch (const KestranoError &failure) {
        dropServer(failure.message());
    }
    answer(Claim::Unavailable);
}
