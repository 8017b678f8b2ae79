#pragma once

#include "itinerary/FieldTable.h"

#include <QHash>
#include <QString>
#include <functional>

class ReferenceList;
struct PnrSegment;

// Writes flight segments into the rows of a receipt, one row each: carrier
// (named from airNames), flight, class, date, departure time, fare basis,
// allowance, the cities (named from cityNames) and their terminals; and the
// row after the last one marked void. Every text goes through write, in the
// order in which the receipt's rules expect it (the class before the fare
// basis, which the class rule would otherwise overwrite). Each code is looked
// up in the lists once, however many segments name it.
class SegmentRows
{
public:
    using Write = std::function<void(FieldKey, const QString &)>;

    SegmentRows(Write write, const ReferenceList &airNames, const ReferenceList &cityNames)
        : m_write(std::move(write)), m_airNames(airNames), m_cityNames(cityNames)
    {}

    // A segment of a booking: its class is its fare basis, and the allowance
    // the domestic economy one, "20K".
    void writeSegment(int row, const PnrSegment &segment);
    // The row after the last segment is marked void. Beyond the fourth row
    // there is nothing to mark and the model ignores the names.
    void writeVoidMarks(int segments);

private:
    QString airlineName(const QString &code);
    QString cityName(const QString &code);

    Write m_write;
    const ReferenceList &m_airNames;
    const ReferenceList &m_cityNames;
    QHash<QString, QString> m_airlines; // code -> what the carrier box shows
    QHash<QString, QString> m_cities;
};
