#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QThread>
#include <functional>

// A thread of the register's that talks to the server, with the one object
// that works there. A server that stops answering without closing the
// connection (a machine that hangs, a stopped process: the kernel still
// acknowledges what is sent, so keepalives do not notice) holds such a
// thread up for as long as it pleases, in the middle of a statement. So ending
// one waits only until a deadline; a thread still held up then is left to
// end on its own (its worker closes its connections and is deleted there,
// the thread deletes itself), and the program ends without it.
class RegisterThread
{
public:
    // Moves worker to a new thread of that name and starts it; the thread
    // owns the worker from then on. stop runs there before the thread ends,
    // to close the worker's connections on the thread that opened them.
    RegisterThread(const QString &name, QObject *worker, std::function<void()> stop);
    // Deletes the thread when it has ended; else asks it to end, if not yet
    // asked, and leaves it to end on its own.
    ~RegisterThread();

    RegisterThread(const RegisterThread &) = delete;
    RegisterThread &operator=(const RegisterThread &) = delete;

    // Asks the thread to end once what it does now is done: it runs stop
    // after the work queued before.
    void requestEnd();
    // Waits for the thread to end until the deadline; true when it has.
    bool wait(QDeadlineTimer deadline);

    // The register's threads whose worker is still there, those left to end
    // on their own included.
    static int running();
    // Whether a thread was left to end on its own in this run of the
    // program: then the program's static objects may not be destroyed at
    // its end (the database connections among them, in use there), and the
    // program ends without destroying them.
    static bool anyLeft();

private:
    QPointer<QThread> m_thread;  // null once it deleted itself
    QObject *m_worker = nullptr; // deleted on the thread as it ends
    std::function<void()> m_stop;
    bool m_endRequested = false;
};
