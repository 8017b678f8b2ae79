#pragma once

#include "pnr/PnrRecord.h"

#include <QDate>
#include <QList>
#include <QString>

// The terminal's display of an issued e-ticket (DETR:TN/999-1234567890, with
// ",F" for the passenger's ID), read without touching the receipt:
//
//   ISSUED BY: AIR CHINA                 ORG/DST: PEK/SHA                 BSP-D
//   E/R: 不得签转/改期退票收费
//   TOUR CODE:                                                   RECEIPT PRINTED
//   PASSENGER: 王建国
//   EXCH:                               CONJ TKT:
//   O FM:1PEK CA    1501  Y 15DEC 0800 OK YB        15DEC5/15DEC5 20K OPEN FOR USE
//        T3T2 RL:NX2K4P  /PQ4R7T1E
//     TO: SHA
//   FC: 15DEC25PEK CA SHA1240.00CNY1240.00END
//   FARE:           CNY 1240.00|FOP:CASH(CNY)
//   TAX:            CNY 50.00CN|OI:
//   TAX:            CNY 70.00YQ|
//   TOTAL:          CNY 1360.00|TKTN: 999-2345678901
//
// The display is read by its labels, whatever the copy did to its columns,
// blanks and line breaks; several displays pasted one after the other are
// several tickets.

// What a coupon of the ticket says its state is.
enum class CouponStatus {
    OpenForUse,
    Used,      // USED/FLOWN, and the coupon at the airport: checked in, boarded
    Refunded,  // REFUNDED
    Void,      // VOID
    Exchanged, // EXCHANGED, FIM EXCH, PRINT/EXCH
    Other,     // SUSPENDED, AIRPORT CNTL and the like
};

// One coupon: "O FM:1PEK CA    1501  Y 15DEC 0800 OK YB  15DEC5/15DEC5 20K
// OPEN FOR USE", then "T3T2 RL:NX2K4P  /PQ4R7T1E". An open coupon writes
// "OPEN" for the flight number and the date, and no time.
struct TicketCoupon
{
    PnrSegment segment;     // flight "CA1501" (or "OPEN"), date "YYYY-MM-DD" (or "OPEN")
    QString fareBasis;      // "YB"
    QString notValidBefore; // "15DEC", empty when the display gives none
    QString notValidAfter;
    QString allowance; // "20K", "2PC", "NIL"
    CouponStatus status = CouponStatus::OpenForUse;
    QString statusText; // as the display words it, "OPEN FOR USE"

    bool operator==(const TicketCoupon &) const = default;
};

// One ticket, a conjunction ticket's booklets taken together.
struct TicketDisplay
{
    QString ticketNumber; // 13 digits, the first booklet's
    QString passenger;
    QString id;          // from a ",F" display's FOID, without its type
    QString endorsement; // E/R, read as an EI item's endorsement
    bool hasEndorsement = false;
    QString locator;             // the reservation system's (1E) record locator, else the airline's
    QString issueDate;           // "YYYY-MM-DD" when the display gives one
    QString saleType;            // "BSP-D", "BSP-I", "ARL-D", "ARL-I"
    QString exchangedFrom;       // EXCH: the ticket given up for this one
    QList<TicketCoupon> coupons; // the booklets' coupons in order
    PnrAmounts amounts;
    bool receiptPrinted = false; // "RECEIPT PRINTED"

    // Every coupon refunded or voided: no journey is left to print.
    bool isWithdrawn() const;

    bool operator==(const TicketDisplay &) const = default;
};

// Whether a pasted text is a ticket display rather than a booking: it holds
// the labels "ISSUED BY:" and "ORG/DST:" that head every ticket display.
bool isTicketDisplay(const QString &text);

// The tickets of the text in the order pasted. today decides the years of
// coupon dates that neither the coupon's validity nor the display gives.
// Amounts: the fare in CNY; the airport tax CN ("EXEMPT" for EXEMPTCN); the
// fuel surcharge YQ and YR, also those named in the fare calculation's XT
// breakdown; every other tax (PD, paid with an exchanged ticket, counts as
// any other) in the other tax; where the display says it lists only some of
// its taxes ("FOR ALL TAXES:"), the other tax is what the total leaves.
// Linear in the length of the text.
QList<TicketDisplay> readTicketDisplays(const QString &text,
                                        const QDate &today = QDate::currentDate());
