#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

// One desk of the load on the shared register, run as a process of its own
// (bench_register_load --desk INDEX URI FOLDER): its journal in FOLDER, its
// register on the server at URI. It connects, says "ready" on its standard
// output and waits for "go" on its standard input; then it prints its
// receipts, one after another, as fast as the register answers, and reports
// on its standard output:
//   claim NANOSECONDS ANSWER NUMBER DOCUMENT   for every claim, ANSWER being
//                                              granted, taken or unavailable
//   printed COUNT LAST_PRINT_US                once it has printed them all,
//                                              the time on the steady clock
// and waits for "quit" (or the end of its input) before it ends, its register
// sending the journal to the server all the while.
namespace LoadDesk {

constexpr int receipts = 200;
// Two neighbouring desks, 2k and 2k+1, take the numbers of one stretch of
// this many from its start at the same moment, racing for every one of them,
// before each goes on to numbers of its own.
constexpr int sharedStretch = 100;

// The steady clock's time, as every process of the run reads it.
inline qint64 steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString deskName(int index);

// The desk's process; arguments: INDEX URI FOLDER. Its exit status.
int run(const QStringList &arguments);

} // namespace LoadDesk
