#pragma once

#include "print/NumberRegister.h"
#include "register/RegisterAddress.h"
#include "register/RegisterStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class PrintJournal;
class RegisterRequests;
class RegisterSync;
class RegisterThread;
struct RegisterRequest;

// The register of receipt numbers as the desk's windows and its prints see
// it. Without the setting "register" it is the desk's own journal; with it,
// the agency's PostgreSQL database, which every desk fills from its journal
// through a RegisterSync on a thread of its own. Asking about a number never
// waits for the server: this desk's own uses and the received ranges are
// known here, and a claim on the server is answered within claimTimeLimit.
// The windows' questions to the register are asked, and answered later.
class Register : public QObject, public NumberRegister
{
    Q_OBJECT

public:
    // The journal of the print service, opened when first needed.
    using JournalAccess = std::function<PrintJournal &()>;
    static constexpr std::chrono::milliseconds defaultClaimTimeLimit{3000};
    // Connecting from the windows (the stock window, the reconciliation).
    static constexpr int windowConnectSeconds = 3;
    // A window's request that the server has not answered in this time
    // fails: a statement ends within the server's statement_timeout
    // (15 s), a request takes a few.
    static constexpr std::chrono::milliseconds defaultAnswerTimeLimit{20000};
    // The end of the program waits this long at most for the register's
    // threads; one that a server holds up is left (RegisterThread).
    static constexpr std::chrono::milliseconds endWaitLimit{2000};

    // registerUri: the setting "register"; empty for the desk's own journal.
    Register(JournalAccess journal, const QString &settingsFolder, const QString &desk,
             const QString &registerUri, QObject *parent = nullptr);
    ~Register() override;

    // The questions asked before a receipt takes such a number.
    static QString usedNumberQuestion(const NumberUse &use);
    static QString outsideStockQuestion(const QString &serialNumber, const StockGap &gap);
    static QString withoutNumberQuestion();

    bool shared() const { return !m_uri.isEmpty(); }
    const QString &desk() const { return m_desk; }
    // "host:port/dbname", or the journal's file.
    QString name() const;

    // Asks the register's tables (the stock window's ranges, numbers and
    // reconciliations): work runs on them, and done gets what it returns,
    // or failed why not (in Chinese), from the event loop, and only while
    // context lives. The server's tables are worked on by a thread of the
    // register's with a connection of its own (RegisterRequests); a request
    // the server does not answer within the answer time limit fails, and
    // the next one goes on a new connection. The journal's are worked on
    // here at once, and answered from the event loop all the same.
    template <typename T>
    void ask(QObject *context, std::function<T(RegisterStore &)> work, std::function<void(T)> done,
             std::function<void(const QString &)> failed);
    void setAnswerTimeLimit(std::chrono::milliseconds limit) { m_answerTimeLimit = limit; }
    // The received ranges have changed at this desk.
    void rangesChanged();

    // "登记服务器不可用，N 条待上传" while the server is away; empty otherwise.
    QString statusText() const;
    // The server took the last request.
    bool serverAvailable() const { return m_available; }
    // Why the server is away, for the status line's tip.
    const QString &unavailableReason() const { return m_reason; }
    void setClaimTimeLimit(std::chrono::milliseconds limit) { m_claimTimeLimit = limit; }

    std::optional<NumberUse> knownUse(qint64 number) override;
    std::optional<StockGap> outsideStock(qint64 number) override;
    bool stockRecorded() override;
    void claim(qint64 number, const QString &serialNumber, const QString &documentName,
               ClaimAnswer answer) override;
    void journalChanged() override;

Q_SIGNALS:
    void statusChanged(const QString &text);
    // The server has taken every row the journal had for it.
    void allSent();

private:
    struct Waiting
    {
        QPointer<QObject> context;
        std::shared_ptr<RegisterRequest> request;
        std::function<void()> done;
        std::function<void(const QString &)> failed;
    };

    void request(QObject *context, std::function<void(RegisterStore &)> work,
                 std::function<void()> done, std::function<void(const QString &)> failed);
    void answer(quint64 ticket);
    void giveUp(quint64 ticket);
    RegisterStore localStore();
    // The received ranges as the print check knows them.
    const RegisterStore::Bounds &rangeBounds();
    void answerClaim(quint64 ticket, Claim claim, const std::optional<NumberUse> &use);

    JournalAccess m_journal;
    QString m_desk;
    QString m_uri;
    std::optional<RegisterAddress> m_address;

    RegisterSync *m_sync = nullptr; // on m_syncThread
    std::unique_ptr<RegisterThread> m_syncThread;
    RegisterRequests *m_requests = nullptr; // on m_requestThread
    std::unique_ptr<RegisterThread> m_requestThread;
    std::map<quint64, Waiting> m_waiting;
    quint64 m_nextRequest = 1;
    std::chrono::milliseconds m_answerTimeLimit = defaultAnswerTimeLimit;
    bool m_reported = false; // the thread has told how the server is
    bool m_available = false;
    qint64 m_pending = 0;
    QString m_reason;

    std::map<quint64, ClaimAnswer> m_claims;
    quint64 m_nextTicket = 1;
    std::chrono::milliseconds m_claimTimeLimit = defaultClaimTimeLimit;

    // Received ranges, first and last, in number order; known once read.
    RegisterStore::Bounds m_ranges;
    bool m_rangesKnown = false;
};

template <typename T>
void Register::ask(QObject *context, std::function<T(RegisterStore &)> work,
                   std::function<void(T)> done, std::function<void(const QString &)> failed)
{
    // Written on the thread that works, read here once it has answered.
    auto result = std::make_shared<std::optional<T>>();
    request(
        context,
        [work = std::move(work), result](RegisterStore &store) { result->emplace(work(store)); },
        [done = std::move(done), result] {
            if (done)
                done(std::move(**result));
        },
        std::move(failed));
}
