#pragma once

#include "itinerary/FieldTable.h"

#include <QList>
#include <QString>
#include <optional>

// The amounts a passenger pays, as the receipt shows them ("1860.00",
// "EXEMPT" for a tax not due). A value the display does not give is absent.
struct PnrAmounts
{
    std::optional<QString> fare;
    std::optional<QString> airportTax;    // the tax coded CN
    std::optional<QString> fuelSurcharge; // the tax coded YQ
    std::optional<QString> otherTax;      // every other tax, added up
    std::optional<QString> total;

    bool isEmpty() const { return !fare && !airportTax && !fuelSurcharge && !otherTax && !total; }
    bool operator==(const PnrAmounts &) const = default;
};

// A box of the receipt and the text it is given.
struct FieldText
{
    FieldKey key;
    QString text;
    bool operator==(const FieldText &) const = default;
};

// A ticket's own journey, as a ticket display gives it to the passenger's
// entry: the text of every box of the segment and city rows (empty where the
// ticket has none), the record locator, the endorsement and the date of
// issue when the display gives one, in the order they are written.
struct TicketJourney
{
    QList<FieldText> texts;
    qsizetype segments = 0;      // the coupons that take a row
    bool receiptPrinted = false; // the display marks the receipt printed before
    bool operator==(const TicketJourney &) const = default;
};

// What a PNR display says about one passenger besides the name. The texts
// are empty until the conversion finds the passenger's document or ticket
// line.
struct PassengerInfo
{
    QString id;           // the document number without its type (NI, PP, ID)
    QString ticketNumber; // the 13-digit e-ticket number
    // The passenger's own amounts; absent when the display gave no amounts
    // at all, so that choosing the passenger keeps what the agent typed.
    std::optional<PnrAmounts> amounts = std::nullopt;
    // A ticket display's passenger: their ticket's own journey. Absent for a
    // booking's passenger, whose journey is the one on the receipt.
    std::optional<TicketJourney> journey = std::nullopt;
};
