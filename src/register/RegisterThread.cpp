#include "register/RegisterThread.h"

#include <QObject>
#include <QThread>
#include <atomic>

namespace {

std::atomic<int> runningThreads = 0;
std::atomic<bool> threadLeft = false;

} // namespace

RegisterThread::RegisterThread(const QString &name, QObject *worker, std::function<void()> stop)
    : m_thread(new QThread), m_worker(worker), m_stop(std::move(stop))
{
    m_thread->setObjectName(name);
    worker->moveToThread(m_thread);
    // As the thread ends, the worker is deleted there; a thread left to end
    // on its own then deletes itself, from the event loop of the windows.
    QObject::connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    QObject::connect(
        worker, &QObject::destroyed, m_thread.data(), [] { --runningThreads; },
        Qt::DirectConnection);
    ++runningThreads;
    m_thread->start();
}

RegisterThread::~RegisterThread()
{
    if (!m_thread)
        return; // ended, and deleted itself
    if (m_thread->isFinished()) {
        delete m_thread.data();
        return;
    }
    requestEnd();
    threadLeft = true;
}

void RegisterThread::requestEnd()
{
    if (m_endRequested || !m_thread)
        return;
    m_endRequested = true;
    QMetaObject::invokeMethod(
        m_worker,
        [stop = m_stop] {
            stop();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

bool RegisterThread::wait(QDeadlineTimer deadline)
{
    return !m_thread || m_thread->wait(deadline);
}

int RegisterThread::running()
{
    return runningThreads;
}

bool RegisterThread::anyLeft()
{
    return threadLeft;
}
