#pragma once

#include <QString>
#include <vector>

// What one run of the desks at once measured.
struct LoadFigures
{
    int desks = 0;
    qint64 printed = 0;
    qint64 granted = 0;
    qint64 taken = 0;
    qint64 unavailable = 0;
    // Every claim's time from the call to its answer, sorted.
    std::vector<qint64> claimNanoseconds;
    // From "go" to the last desk's last print.
    double printingMs = 0;
    // From the last print to the server holding every journal row.
    double onServerMs = 0;
    // From "go" to the server holding every journal row.
    double wholeMs = 0;
    qint64 secondUses = 0;

    // The claims' time at that fraction (0.5 the median), in milliseconds.
    double claimMs(double fraction) const;
};

// Runs that many desks as processes of program (each LoadDesk::run), on a
// new database of the PostgreSQL server at serverUri, lets them print at
// once and checks what they left: on the server no number held by two rows
// that are not second uses, every second use the print of a claim that was
// answered "unavailable", every desk's journal row there as printed and
// nothing else; every number granted to one print only. Throws
// std::runtime_error naming what failed.
LoadFigures runDesksAtOnce(const QString &program, const QString &serverUri, int desks);
