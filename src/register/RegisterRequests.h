#pragma once

#include "register/RegisterAddress.h"
#include "register/RegisterStore.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// A request of the windows to the register: work done on its tables, where
// they are, and how it went.
struct RegisterRequest
{
    std::function<void(RegisterStore &)> work;
    // Set when the work, or reaching the tables, failed.
    std::exception_ptr failure;
    // The window stopped waiting: the request is not run any more.
    std::atomic<bool> givenUp = false;

    // Runs the work on the tables that store gives.
    void run(const std::function<RegisterStore()> &store);
};

// The windows' requests to the shared register (the stock window's ranges,
// numbers and reconciliations), on a thread of their own with a connection
// of their own: the windows never wait for the server, and a long
// reconciliation does not hold up the claims of the prints, which the
// RegisterSync answers on its thread within the claim's time limit.
class RegisterRequests : public QObject
{
    Q_OBJECT

public:
    RegisterRequests(RegisterAddress address, int connectSeconds);
    ~RegisterRequests() override;

    // On the thread: runs the request, then says so (also when it failed).
    void run(quint64 ticket, const std::shared_ptr<RegisterRequest> &request);
    // Closes the connection, on the thread, before it ends.
    void stop();

Q_SIGNALS:
    void answered(quint64 ticket);

private:
    // The server's tables on the connection, opened or made again first.
    RegisterStore store();

    RegisterAddress m_address;
    int m_connectSeconds;
    QString m_connection;
};
