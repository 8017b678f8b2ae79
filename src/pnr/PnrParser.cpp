#include "pnr/PnrParser.h"

#include "common/TextRules.h"
#include "itinerary/ClearItinerary.h"
#include "itinerary/ItineraryFields.h"
#include "pnr/PassengerChooser.h"
#include "pnr/PnrReader.h"
#include "pnr/PnrRecord.h"
#include "pnr/SegmentRows.h"
#include "reference/ReferenceList.h"

void writePnrRecord(const PnrRecord &record, ItineraryFields &fields, PassengerChooser &passengers,
                    const ReferenceList &airNames, const ReferenceList &cityNames)
{
    // The adults' amounts, every box of them, so nothing of the display
    // converted before stays; a display without amounts leaves them empty.
    // Choosing a passenger below puts that passenger's own in their place.
    writeAmounts(fields,
                 record.hasAmounts() ? record.amountsOf(PassengerType::Adult, 0) : PnrAmounts());

    SegmentRows writer([&fields](FieldKey key, const QString &text) { fields.setText(key, text); },
                       airNames, cityNames);
    int row = 0;
    for (const PnrSegment &segment : record.rowSegments())
        writer.writeSegment(++row, segment);
    if (record.hasItems)
        writer.writeVoidMarks(row);

    if (!record.locator.isEmpty())
        fields.setText(Field::Pnr, record.locator);
    if (!record.endorsement.isEmpty())
        fields.setText(Field::Endorsement, record.endorsement);
    passengers.setEntries(record.passengers);
}

void parsePnrText(const QString &text, ItineraryFields &fields, PassengerChooser &passengers,
                  const ReferenceList &airNames, const ReferenceList &cityNames, const QDate &today)
{
    writePnrRecord(readPnrRecord(text, today), fields, passengers, airNames, cityNames);
}

ConversionReport convertPnrText(const QString &text, ItineraryFields &fields,
                                PassengerChooser &passengers, const ReferenceList &airNames,
                                const ReferenceList &cityNames, const QDate &today)
{
    clearItinerary(fields, SerialNumberOnClear::Keep);
    const PnrRecord record = readPnrRecord(text, today);
    writePnrRecord(record, fields, passengers, airNames, cityNames);
    return markWhatIsMissing(fields, passengers.entries().size(), record.rowSegments().size());
}
