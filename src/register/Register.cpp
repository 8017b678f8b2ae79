#include "register/Register.h"

#include "common/KestranoError.h"
#include "common/Messages.h"
#include "common/TextRules.h"
#include "itinerary/SerialNumber.h"
#include "print/PrintJournal.h"
#include "register/RegisterRequests.h"
#include "register/RegisterSync.h"
#include "register/RegisterThread.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <new>

namespace {

// Why a request failed, as the window tells it.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KestranoError &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return Messages::registerRequestUnfinished(Messages::outOfMemory());
    } catch (const std::exception &error) {
        return Messages::registerRequestUnfinished(
            Messages::registerInternalError(foreignText(QString::fromLocal8Bit(error.what()), 80)));
    } catch (...) {
        return Messages::registerRequestUnfinished(Messages::registerInternalError(QString()));
    }
}

} // namespace

Register::Register(JournalAccess journal, const QString &settingsFolder, const QString &desk,
                   const QString &registerUri, QObject *parent)
    : QObject(parent), m_journal(std::move(journal)), m_desk(desk), m_uri(registerUri.trimmed())
{
    if (!shared())
        return;
    m_address = RegisterAddress::parse(m_uri);
    if (!m_address) {
        m_reason = Messages::registerAddressInvalid(RegisterAddress::withoutUserInfo(m_uri));
        return;
    }
    m_sync = new RegisterSync(*m_address, settingsFolder, m_desk);
    connect(m_sync, &RegisterSync::stateChanged, this,
            [this](bool available, qint64 pending, const QString &reason) {
                const QString before = statusText();
                m_reported = true;
                m_available = available;
                m_pending = pending;
                m_reason = reason;
                if (statusText() != before)
                    Q_EMIT statusChanged(statusText());
                if (available && pending == 0)
                    Q_EMIT allSent();
            });
    connect(m_sync, &RegisterSync::claimAnswered, this,
            [this](quint64 ticket, int claim, const QString &serialNumber, const QString &time,
                   const QString &desk, bool voided) {
                std::optional<NumberUse> use;
                if (Claim(claim) == Claim::Taken)
                    use = NumberUse{serialNumber, time, desk, voided};
                answerClaim(ticket, Claim(claim), use);
            });
    connect(m_sync, &RegisterSync::rangesRead, this, [this](const RegisterStore::Bounds &bounds) {
        m_ranges = bounds;
        m_rangesKnown = true;
    });
    m_syncThread = std::make_unique<RegisterThread>(QStringLiteral("register"), m_sync,
                                                    [sync = m_sync] { sync->stop(); });
    QMetaObject::invokeMethod(m_sync, &RegisterSync::start, Qt::QueuedConnection);
}

Register::~Register()
{
    // Nothing more is asked of the server: what the journal holds unsent
    // goes at the next start. The connections are the threads' own, closed
    // there; a thread that a server holds up is left to end on its own.
    for (auto &[ticket, waiting] : m_waiting)
        waiting.request->givenUp = true;
    if (m_sync)
        m_sync->stopSending();
    for (RegisterThread *thread : {m_syncThread.get(), m_requestThread.get()}) {
        if (thread)
            thread->requestEnd();
    }
    const QDeadlineTimer deadline(endWaitLimit);
    for (RegisterThread *thread : {m_syncThread.get(), m_requestThread.get()}) {
        if (thread)
            thread->wait(deadline);
    }
}

QString Register::usedNumberQuestion(const NumberUse &use)
{
    // The time and the desk come from another desk, through the server.
    return QStringLiteral("印刷序列 %1 已于 %2 在 %3 %4。仍要打印吗？")
        .arg(foreignText(use.serialNumber, 16), foreignText(use.time, 32),
             foreignText(use.desk, 64),
             use.voided ? QStringLiteral("作废") : QStringLiteral("打印"));
}

QString Register::outsideStockQuestion(const QString &serialNumber, const StockGap &gap)
{
    QString where;
    if (gap.after >= 0 && gap.before >= 0)
        where = QStringLiteral("（它在号段 …%1 之后、%2… 之前）")
                    .arg(serialDigits(gap.after), serialDigits(gap.before));
    else if (gap.after >= 0)
        where = QStringLiteral("（它在最后一个号段 …%1 之后）").arg(serialDigits(gap.after));
    else
        where = QStringLiteral("（它在第一个号段 %1… 之前）").arg(serialDigits(gap.before));
    return QStringLiteral("印刷序列 %1 不在任何已领用的号段内%2。仍要打印吗？"
                          "（本次运行中，这一段号码不再提醒）")
        .arg(serialNumber, where);
}

QString Register::withoutNumberQuestion()
{
    return QStringLiteral("印刷序列为空，仍要打印吗？");
}

QString Register::name() const
{
    if (!shared())
        return m_journal().path();
    return m_address ? m_address->shown() : RegisterAddress::withoutUserInfo(m_uri);
}

RegisterStore Register::localStore()
{
    // The journal lays out its own file.
    PrintJournal &journal = m_journal();
    return RegisterStore(journal.database(), RegisterStore::Kind::Local, journal.path());
}

void Register::request(QObject *context, std::function<void(RegisterStore &)> work,
                       std::function<void()> done, std::function<void(const QString &)> failed)
{
    const quint64 ticket = m_nextRequest++;
    auto request = std::make_shared<RegisterRequest>();
    request->work = std::move(work);
    m_waiting.emplace(ticket, Waiting{context, request, std::move(done), std::move(failed)});
    // Answered from the event loop in every case, as the server's answer
    // is: the window's code runs one way whatever the register.
    const auto answerLater = [this, ticket] {
        QMetaObject::invokeMethod(
            this, [this, ticket] { answer(ticket); }, Qt::QueuedConnection);
    };
    if (!shared()) {
        request->run([this] { return localStore(); });
        answerLater();
        return;
    }
    if (!m_address) {
        request->failure = std::make_exception_ptr(KestranoError(m_reason));
        answerLater();
        return;
    }
    if (!m_requests) {
        m_requests = new RegisterRequests(*m_address, windowConnectSeconds);
        connect(m_requests, &RegisterRequests::answered, this, &Register::answer);
        m_requestThread =
            std::make_unique<RegisterThread>(QStringLiteral("register-window"), m_requests,
                                             [requests = m_requests] { requests->stop(); });
    }
    QMetaObject::invokeMethod(
        m_requests, [requests = m_requests, ticket, request] { requests->run(ticket, request); },
        Qt::QueuedConnection);
    QTimer::singleShot(m_answerTimeLimit, this, [this, ticket] { giveUp(ticket); });
}

void Register::answer(quint64 ticket)
{
    const auto found = m_waiting.find(ticket);
    if (found == m_waiting.end())
        return; // given up on
    const Waiting waiting = std::move(found->second);
    m_waiting.erase(found);
    // The window that asked may have closed meanwhile.
    if (!waiting.context)
        return;
    if (waiting.request->failure) {
        if (waiting.failed)
            waiting.failed(failureText(waiting.request->failure));
    } else if (waiting.done) {
        waiting.done();
    }
}

void Register::giveUp(quint64 ticket)
{
    const auto found = m_waiting.find(ticket);
    if (found == m_waiting.end())
        return; // answered
    const Waiting waiting = std::move(found->second);
    m_waiting.erase(found);
    waiting.request->givenUp = true;
    // The connection hangs, or the requests before this one take too long:
    // the next request gets a thread and a connection of its own, and this
    // thread is left to end once the server answers it.
    if (m_requestThread) {
        m_requestThread.reset();
        m_requests = nullptr;
    }
    if (waiting.context && waiting.failed) {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(m_answerTimeLimit);
        waiting.failed(Messages::registerNoAnswer(name(), int(seconds.count())));
    }
}

void Register::rangesChanged()
{
    if (shared()) {
        if (m_sync)
            QMetaObject::invokeMethod(m_sync, &RegisterSync::sendNow, Qt::QueuedConnection);
        // Read here too, so that the next print knows them as soon as they
        // come; a server away leaves it to the thread, once it answers.
        ask<RegisterStore::Bounds>(
            this, [](RegisterStore &store) { return store.rangeBounds(); },
            [this](RegisterStore::Bounds bounds) {
                m_ranges = std::move(bounds);
                m_rangesKnown = true;
            },
            {});
        return;
    }
    m_rangesKnown = false;
}

QString Register::statusText() const
{
    if (!shared() || (m_address && (!m_reported || m_available)))
        return QString();
    return QStringLiteral("登记服务器不可用，%1 条待上传").arg(m_pending);
}

std::optional<NumberUse> Register::knownUse(qint64 number)
{
    return localStore().lastUse(number);
}

const RegisterStore::Bounds &Register::rangeBounds()
{
    if (!shared() && !m_rangesKnown) {
        m_ranges = localStore().rangeBounds();
        m_rangesKnown = true;
    }
    return m_ranges;
}

bool Register::stockRecorded()
{
    return !rangeBounds().empty();
}

std::optional<StockGap> Register::outsideStock(qint64 number)
{
    // No range received at all: the agency does not keep its stock here.
    if (rangeBounds().empty())
        return std::nullopt;
    const auto above = std::upper_bound(
        m_ranges.begin(), m_ranges.end(), number,
        [](qint64 value, const std::pair<qint64, qint64> &range) { return value < range.first; });
    if (above != m_ranges.begin() && std::prev(above)->second >= number)
        return std::nullopt;
    StockGap gap;
    gap.after = above == m_ranges.begin() ? -1 : std::prev(above)->second;
    gap.before = above == m_ranges.end() ? -1 : above->first;
    return gap;
}

void Register::claim(qint64 number, const QString &serialNumber, const QString &documentName,
                     ClaimAnswer answer)
{
    if (!shared()) {
        answer(Claim::Granted, std::nullopt);
        return;
    }
    if (!m_sync) {
        answer(Claim::Unavailable, std::nullopt);
        return;
    }
    QString identity;
    try {
        identity = m_journal().deskIdentity();
    } catch (const KestranoError &) {
        // No journal, no print: the print service tells why.
        answer(Claim::Unavailable, std::nullopt);
        return;
    }
    const quint64 ticket = m_nextTicket++;
    m_claims.emplace(ticket, std::move(answer));
    m_sync->claim({ticket, number, serialNumber, documentName, identity});
    // A server that does not answer in time is away for this print.
    QTimer::singleShot(m_claimTimeLimit, this,
                       [this, ticket] { answerClaim(ticket, Claim::Unavailable, std::nullopt); });
}

void Register::answerClaim(quint64 ticket, Claim claim, const std::optional<NumberUse> &use)
{
    const auto waiting = m_claims.find(ticket);
    if (waiting == m_claims.end())
        return; // answered already, or given up on
    ClaimAnswer answer = std::move(waiting->second);
    m_claims.erase(waiting);
    answer(claim, use);
}

void Register::journalChanged()
{
    if (m_sync)
        QMetaObject::invokeMethod(m_sync, &RegisterSync::sendRows, Qt::QueuedConnection);
}
