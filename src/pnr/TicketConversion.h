#pragma once

#include "pnr/ConversionReport.h"
#include "pnr/PassengerChooser.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

class ItineraryFields;
class ReferenceList;
struct TicketDisplay;

// The chooser's entries for ticket displays, one per ticket in the order
// pasted: the passenger's name, ID and ticket number, the ticket's amounts
// (every box anew, empty where the ticket gives none), and its journey: a row
// for each coupon, whatever its state (used, refunded, void, exchanged
// coupons are on the ticket and on its receipt), with carrier (named from
// airNames), flight, class, date, time, fare basis, validity dates,
// allowance, the cities (named from cityNames) and terminals, the row after
// the last one marked void; the record locator, the endorsement and the date
// of issue when the display gives one.
QList<PassengerChooser::Entry> ticketEntries(const QList<TicketDisplay> &tickets,
                                             const ReferenceList &airNames,
                                             const ReferenceList &cityNames);

// "PNR信息转" for ticket displays: empties the receipt but for its serial
// number and check code (clearItinerary), makes the chooser's entries
// (ticketEntries), shows the first ticket's receipt, and marks and reports
// what it read and what a receipt normally holds that the display did not
// give, as the booking's conversion does.
ConversionReport convertTicketDisplays(const QList<TicketDisplay> &tickets, ItineraryFields &fields,
                                       PassengerChooser &passengers, const ReferenceList &airNames,
                                       const ReferenceList &cityNames);

// "PNR信息转" for whatever was pasted: ticket displays (isTicketDisplay) as
// above, a withdrawn ticket (every coupon refunded or void) only where
// keepWithdrawn says so, and nothing changed at all when every ticket pasted
// is withdrawn and none is kept (no report then); any other text as a
// booking's display (convertPnrText). today decides the years of dates that
// print none.
std::optional<ConversionReport>
convertPaste(const QString &text, ItineraryFields &fields, PassengerChooser &passengers,
             const ReferenceList &airNames, const ReferenceList &cityNames,
             const std::function<bool(const TicketDisplay &)> &keepWithdrawn = {},
             const QDate &today = QDate::currentDate());
