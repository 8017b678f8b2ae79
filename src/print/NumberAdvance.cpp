#include "print/NumberAdvance.h"

#include "common/Pattern.h"
#include "common/TextRules.h"
#include "itinerary/ItineraryFields.h"
#include "itinerary/SerialNumber.h"

#include <limits>

namespace {

bool isDecimalDigits(const QString &text)
{
    return !text.isEmpty() && allAsciiDigits(text);
}

// digits + 1 in decimal, as wide as digits unless the carry needs one more.
QString plusOne(const QString &digits)
{
    QString next = digits;
    for (qsizetype place = next.size() - 1; place >= 0; --place) {
        if (next[place] != u'9') {
            next[place] = QChar(next[place].unicode() + 1);
            return next;
        }
        next[place] = u'0';
    }
    return QLatin1Char('1') + next;
}

} // namespace

QString advanceSerial(const QString &serialNumber)
{
    static const QRegularExpression serialForm = makePattern(QStringLiteral("\\d+\\s+\\d"));
    static const QRegularExpression blankRun = makePattern(QStringLiteral("\\s+"));
    if (!serialForm.match(serialNumber).hasMatch())
        return serialNumber;
    const QString separator = blankRun.match(serialNumber).captured();

    QString compact = serialNumber;
    compact.remove(u' ');
    const QString number = compact.chopped(1);
    const QString checkDigitText = compact.right(1);
    if (!isDecimalDigits(number) || !isDecimalDigits(checkDigitText))
        return serialNumber;

    const int checkDigit = checkDigitText.at(0).unicode() - u'0';
    const int nextCheckDigit = checkDigit >= 6 ? 0 : checkDigit + 1;
    return plusOne(number) + separator + QString::number(nextCheckDigit);
}

void advanceAfterPrint(ItineraryFields &fields)
{
    const QString serialNumberField = fieldName(Field::SerialNumber);
    const QString checkCodeField = fieldName(Field::CheckCode);

    const QString typed = fields.text(serialNumberField);
    if (typed.size() > 10) {
        // Only a number of the stock's form moves on: anything else would
        // print a number or check code that no sheet carries. The agent was
        // told so before printing.
        if (!isWellFormedSerialNumber(typed))
            return;
        const QString serialNumber = trimmed(typed);
        const QString next = advanceSerial(serialNumber);
        // A serial number that does not advance stays exactly as typed.
        if (next != serialNumber)
            fields.setText(serialNumberField, next);
        return;
    }

    // The "1" in front keeps the check code's leading zeros through the sum.
    const QString withLeadingOne = QLatin1Char('1') + trimmed(fields.text(checkCodeField));
    if (!isDecimalDigits(withLeadingOne))
        return;
    bool ok = false;
    const qlonglong value = withLeadingOne.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return;
    fields.setText(checkCodeField, QString::number(value + 1).mid(1));
}
