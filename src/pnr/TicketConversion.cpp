#include "pnr/TicketConversion.h"

#include "itinerary/ClearItinerary.h"
#include "itinerary/ItineraryFields.h"
#include "pnr/PnrParser.h"
#include "pnr/SegmentRows.h"
#include "pnr/TicketDisplay.h"

namespace {

// The boxes of the segment and city rows that a ticket fills; the city codes
// beside the cities are the agent's alone.
bool isJourneyField(Field field)
{
    switch (field) {
    case Field::Terminal:
    case Field::From:
    case Field::Carrier:
    case Field::Flight:
    case Field::Seat:
    case Field::Date:
    case Field::Time:
    case Field::FareBasis:
    case Field::NotValidBefore:
    case Field::NotValidAfter:
    case Field::Allowance:
        return true;
    default:
        return false;
    }
}

// The boxes of the rows in the table's order, so that a row's class comes
// before its fare basis, which the class rule would otherwise overwrite.
const QList<FieldKey> &journeyKeys()
{
    static const QList<FieldKey> keys = [] {
        QList<FieldKey> found;
        for (const FieldSpec &spec : itineraryFieldTable()) {
            if (isJourneyField(spec.field))
                found.append(FieldKey(spec.field, spec.row));
        }
        return found;
    }();
    return keys;
}

// Makes the tickets' journeys, looking each code up in the lists once.
class JourneyWriter
{
public:
    JourneyWriter(const ReferenceList &airNames, const ReferenceList &cityNames)
        : m_rows([this](FieldKey key, const QString &text) { write(key, text); }, airNames,
                 cityNames)
    {}

    TicketJourney journeyOf(const TicketDisplay &ticket);

private:
    static constexpr int rows = 6; // rows 0 to 5 of a field

    // A row beyond the receipt's has no box, and is never read.
    void write(FieldKey key, const QString &text)
    {
        if (key.row >= 0 && key.row < rows)
            m_written[int(key.field) * rows + key.row] = text;
    }

    SegmentRows m_rows;
    // The ticket's texts by field and row.
    QString m_written[(int(Field::PnrText) + 1) * rows];
};

TicketJourney JourneyWriter::journeyOf(const TicketDisplay &ticket)
{
    for (const FieldKey &key : journeyKeys())
        m_written[int(key.field) * rows + key.row].clear();
    int row = 0;
    for (const TicketCoupon &coupon : ticket.coupons) {
        m_rows.writeSegment(++row, coupon.segment);
        // The ticket's own columns, where a booking has the class and the
        // domestic allowance.
        write({Field::FareBasis, row}, coupon.fareBasis);
        write({Field::NotValidBefore, row}, coupon.notValidBefore);
        write({Field::NotValidAfter, row}, coupon.notValidAfter);
        write({Field::Allowance, row}, coupon.allowance);
    }
    m_rows.writeVoidMarks(row);

    TicketJourney journey;
    journey.segments = ticket.coupons.size();
    journey.receiptPrinted = ticket.receiptPrinted;
    journey.texts.reserve(journeyKeys().size() + 3);
    for (const FieldKey &key : journeyKeys())
        journey.texts.append({key, m_written[int(key.field) * rows + key.row]});
    journey.texts.append({FieldKey(Field::Pnr), ticket.locator});
    if (ticket.hasEndorsement)
        journey.texts.append({FieldKey(Field::Endorsement), ticket.endorsement});
    if (!ticket.issueDate.isEmpty())
        journey.texts.append({FieldKey(Field::DateOfIssue), ticket.issueDate});
    return journey;
}

} // namespace

QList<PassengerChooser::Entry> ticketEntries(const QList<TicketDisplay> &tickets,
                                             const ReferenceList &airNames,
                                             const ReferenceList &cityNames)
{
    QList<PassengerChooser::Entry> entries;
    entries.reserve(tickets.size());
    JourneyWriter journeys(airNames, cityNames);
    for (const TicketDisplay &ticket : tickets) {
        PassengerChooser::Entry entry{ticket.passenger, {}};
        entry.info.id = ticket.id;
        entry.info.ticketNumber = ticket.ticketNumber;
        entry.info.amounts = ticket.amounts;
        entry.info.journey = journeys.journeyOf(ticket);
        entries.append(entry);
    }
    return entries;
}

ConversionReport convertTicketDisplays(const QList<TicketDisplay> &tickets, ItineraryFields &fields,
                                       PassengerChooser &passengers, const ReferenceList &airNames,
                                       const ReferenceList &cityNames)
{
    clearItinerary(fields, SerialNumberOnClear::Keep);
    const QList<PassengerChooser::Entry> entries = ticketEntries(tickets, airNames, cityNames);
    passengers.setEntries(entries);
    const qsizetype segments = entries.isEmpty() ? 0 : entries.first().info.journey->segments;
    return markWhatIsMissing(fields, entries.size(), segments);
}

std::optional<ConversionReport>
convertPaste(const QString &text, ItineraryFields &fields, PassengerChooser &passengers,
             const ReferenceList &airNames, const ReferenceList &cityNames,
             const std::function<bool(const TicketDisplay &)> &keepWithdrawn, const QDate &today)
{
    if (!isTicketDisplay(text))
        return convertPnrText(text, fields, passengers, airNames, cityNames, today);
    QList<TicketDisplay> tickets = readTicketDisplays(text, today);
    const qsizetype read = tickets.size();
    tickets.removeIf([&](const TicketDisplay &ticket) {
        return ticket.isWithdrawn() && !(keepWithdrawn && keepWithdrawn(ticket));
    });
    if (read > 0 && tickets.isEmpty())
        return std::nullopt;
    return convertTicketDisplays(tickets, fields, passengers, airNames, cityNames);
}
