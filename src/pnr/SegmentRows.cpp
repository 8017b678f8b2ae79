#include "pnr/SegmentRows.h"

#include "common/TextRules.h"
#include "pnr/PnrRecord.h"
#include "reference/ReferenceList.h"

void SegmentRows::writeSegment(int row, const PnrSegment &segment)
{
    m_write({Field::Carrier, row}, airlineName(segment.carrier));
    m_write({Field::Flight, row}, segment.flight);
    // The class rule copies the class into the fare basis at once.
    m_write({Field::Seat, row}, segment.bookingClass);
    m_write({Field::Date, row}, segment.date);
    m_write({Field::Time, row}, segment.departs);
    m_write({Field::FareBasis, row}, segment.bookingClass);
    m_write({Field::Allowance, row}, QStringLiteral("20K"));

    // The city of a later row is the previous segment's arrival: the
    // departure code of a later segment is not read (an open jaw shows the
    // first city of the gap).
    if (row == 1)
        m_write({Field::From, 1}, cityName(segment.from));
    m_write({Field::From, row + 1}, cityName(segment.to));

    // Each city row has one terminal box, showing the terminal at that city:
    // the arrival terminal of this segment goes to the next row, its
    // departure terminal to this row when the display gives one, over the
    // previous segment's arrival terminal there.
    if (!segment.departureTerminal.isEmpty() || row == 1)
        m_write({Field::Terminal, row}, segment.departureTerminal);
    m_write({Field::Terminal, row + 1}, segment.arrivalTerminal);
}

void SegmentRows::writeVoidMarks(int segments)
{
    m_write({Field::Carrier, segments + 1}, QStringLiteral("VOID"));
    m_write({Field::From, segments + 2}, QStringLiteral("VOID"));
}

QString SegmentRows::airlineName(const QString &code)
{
    auto known = m_airlines.constFind(code);
    if (known == m_airlines.cend()) {
        const QString airline = trimmed(m_airNames.lookup(code));
        known = m_airlines.insert(code, airline.isEmpty() ? code : airline);
    }
    return *known;
}

QString SegmentRows::cityName(const QString &code)
{
    auto known = m_cities.constFind(code);
    if (known == m_cities.cend()) {
        const QString name = m_cityNames.lookup(code);
        known = m_cities.insert(code, name.isEmpty() ? code : name);
    }
    return *known;
}
