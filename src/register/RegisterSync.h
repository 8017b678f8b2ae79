#pragma once

#include "register/RegisterAddress.h"
#include "register/RegisterStore.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

class PrintJournal;
class QTimer;

// The desk's side of the shared register, on a thread of its own: sends the
// journal's rows to the server as they are written and change, answers the
// claims on numbers, and reads the received ranges. A server that is slow or
// away holds up only this thread: the rows wait in the journal (which marks
// each change sent or not) and go as soon as the server answers again. A
// claim, which a print waits for, goes before everything else the thread has
// to do: a round under way answers it between one row or step and the next.
class RegisterSync : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds pollInterval{5};
    static constexpr std::chrono::seconds retryInterval{10};
    static constexpr int connectSeconds = 5;
    // A claim this old whose print the journal does not know is let go.
    static constexpr int claimGraceSeconds = 60;

    // A claim on a number for the print of a document. identity: the
    // desk's (PrintJournal::deskIdentity).
    struct ClaimRequest
    {
        quint64 ticket = 0;
        qint64 number = 0;
        QString serialNumber;
        QString documentName;
        QString identity;
    };

    RegisterSync(RegisterAddress address, QString settingsFolder, QString desk);
    ~RegisterSync() override;

    // From any thread, as the program ends: nothing new is sent from now on.
    // What waits stays marked unsent in the journal and goes at the next
    // start, so that the end waits for no upload to a slow server.
    void stopSending() { m_stopping = true; }

    // From any thread. Answered with claimAnswered on the thread, before
    // whatever else waits there; at once when the server is away.
    void claim(ClaimRequest request);

public Q_SLOTS:
    // On the thread: connects, sends what waits, and keeps at it.
    void start();
    // A whole round now, connecting first when the server was away: sends
    // what waits, lets lost claims go and reads the received ranges. The
    // timer runs one every pollInterval (retryInterval while the server is
    // away).
    void sendNow();
    // The journal has new or changed rows: sends what waits, connecting
    // first when the server was away.
    void sendRows();
    // Closes the connections, on the thread, before it ends.
    void stop();

Q_SIGNALS:
    // available: the server took the last request. pending: rows of the
    // journal the server does not have as they are.
    void stateChanged(bool available, qint64 pending, const QString &reason);
    // claim: a NumberRegister::Claim; the use when Taken.
    void claimAnswered(quint64 ticket, int claim, const QString &serialNumber,
                       const QString &time, const QString &desk, bool voided);
    void rangesRead(const RegisterStore::Bounds &bounds);

private:
    bool connected();
    void dropServer(const QString &reason);
    RegisterStore store();
    bool openJournal();
    // False when the server failed on the way.
    bool upload();
    void releaseLostClaims();
    void readRanges();
    qint64 pendingRows() const;
    void report();
    // Answers every claim waiting; false when the server failed on the way.
    bool answerClaims();
    void answerClaim(const ClaimRequest &request);

    RegisterAddress m_address;
    QString m_settingsFolder;
    QString m_desk;
    QString m_connection;
    // The statements of every print, kept while the connection is open.
    KeptStatements m_kept;
    std::unique_ptr<PrintJournal> m_journal;
    QTimer *m_timer = nullptr;
    bool m_available = false;
    QString m_reason;
    RegisterStore::Bounds m_ranges;
    bool m_rangesKnown = false;
    std::atomic<bool> m_stopping = false;


    QMutex m_claimsLock;
    std::vector<ClaimRequest> m_claims; // waiting, oldest first
};
