#include "itinerary/SerialNumber.h"

#include "common/TextRules.h"

namespace {

constexpr char16_t fullWidthZero = u'\uFF10';
constexpr char16_t fullWidthNine = u'\uFF19';

} // namespace

QString normalisedSerialNumber(const QString &typed)
{
    QString plain;
    plain.reserve(typed.size());
    bool inBlankRun = false;
    for (const QChar character : typed) {
        if (character.isSpace()) {
            if (!inBlankRun)
                plain.append(u' ');
            inBlankRun = true;
            continue;
        }
        inBlankRun = false;
        if (character.unicode() >= fullWidthZero && character.unicode() <= fullWidthNine)
            plain.append(QChar(char16_t(u'0' + (character.unicode() - fullWidthZero))));
        else
            plain.append(character);
    }
    return plain;
}

bool isWellFormedSerialNumber(const QString &text)
{
    // Ten digits, one blank and the check digit.
    const QString serial = trimmed(text);
    return serial.size() == 12 && allAsciiDigits(QStringView(serial).first(10)) &&
           serial.at(10) == u' ' && isAsciiDigit(serial.at(11));
}

bool isMalformedSerialNumber(const QString &text)
{
    return !trimmed(text).isEmpty() && !isWellFormedSerialNumber(text);
}

std::optional<qint64> serialNumberValue(const QString &text)
{
    if (!isWellFormedSerialNumber(text))
        return std::nullopt;
    return trimmed(text).first(10).toLongLong();
}

QString serialDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
}
