#include "register/RegisterRequests.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

QString newConnectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("register-window-%1").arg(count.fetchAndAddRelaxed(1));
}

} // namespace

void RegisterRequest::run(const std::function<RegisterStore()> &store)
{
    // Whatever goes wrong is told to the window that asked: nothing thrown
    // may leave a thread's event loop.
    try {
        RegisterStore tables = store();
        work(tables);
    } catch (...) {
        failure = std::current_exception();
    }
}

RegisterRequests::RegisterRequests(RegisterAddress address, int connectSeconds)
    : m_address(std::move(address)), m_connectSeconds(connectSeconds),
      m_connection(newConnectionName())
{}

RegisterRequests::~RegisterRequests()
{
    stop();
}

void RegisterRequests::run(quint64 ticket, const std::shared_ptr<RegisterRequest> &request)
{
    if (request->givenUp)
        return;
    request->run([this] { return store(); });
    Q_EMIT answered(ticket);
}

void RegisterRequests::stop()
{
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

RegisterStore RegisterRequests::store()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : m_address.addConnection(m_connection, m_connectSeconds);
    // A connection the server dropped (a restart) is made again.
    if (db.isOpen() && !QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
        db.close();
    if (!db.isOpen()) {
        m_address.open(db);
        RegisterStore(db, RegisterStore::Kind::Shared, m_address.shown()).prepare();
    }
    return RegisterStore(db, RegisterStore::Kind::Shared, m_address.shown());
}
