#include "pnr/TicketDisplay.h"

#include "common/TextRules.h"
#include "itinerary/FieldRules.h"
#include "pnr/Endorsement.h"
#include "pnr/PnrDate.h"
#include "pnr/PnrItems.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace {

// The labels of a ticket display, each ended by a colon. A label's value
// runs to the next label or to the "|" between the display's two columns.
enum class Label {
    Command,         // DETR:TN/999-2345678901,F
    IssuedBy,        // ISSUED BY:, which begins each display
    OrgDst,          // ORG/DST: PEK/SHA BSP-D
    Endorsement,     // E/R:
    TourCode,        // TOUR CODE:
    Passenger,       // PASSENGER:
    Exchange,        // EXCH: the ticket given up for this one
    Conjunction,     // CONJ TKT:
    Coupon,          // O FM:1PEK ..., X TO:2SHA ...
    Destination,     // TO: SHA, after the last coupon
    Locator,         // RL:NX2K4P  /PQ4R7T1E
    FareCalculation, // FC:
    Fare,            // FARE:
    Tax,             // TAX:
    Total,           // TOTAL:
    TicketNumber,    // TKTN:
    AllTaxes,        // FOR ALL TAXES: DETR:TN/...,X
    IssueDate,       // DOI:, DATE OF ISSUE:
    Name,            // NAME:, heading a ",F" display
    Document,        // FOID:NI110101199001011234
    Other,           // FOP:, OI:, ORIGINAL ISSUE:, BG:, BN:: known, giving nothing
};

const struct
{
    const char *text;
    Label label;
} labels[] = {
    {"DETR", Label::Command},
    {"ISSUED BY", Label::IssuedBy},
    {"ORG/DST", Label::OrgDst},
    {"E/R", Label::Endorsement},
    {"TOUR CODE", Label::TourCode},
    {"PASSENGER", Label::Passenger},
    {"EXCH", Label::Exchange},
    {"CONJ TKT", Label::Conjunction},
    {"RL", Label::Locator},
    {"FC", Label::FareCalculation},
    {"FARE", Label::Fare},
    {"TAX", Label::Tax},
    {"TOTAL", Label::Total},
    {"TKTN", Label::TicketNumber},
    {"FOR ALL TAXES", Label::AllTaxes},
    {"DOI", Label::IssueDate},
    {"DATE OF ISSUE", Label::IssueDate},
    {"NAME", Label::Name},
    {"FOID", Label::Document},
    {"FOP", Label::Other},
    {"OI", Label::Other},
    {"ORIGINAL ISSUE", Label::Other},
    {"BG", Label::Other},
    {"BN", Label::Other},
};

struct LabelAt
{
    Label label;
    qsizetype start; // where the label begins (with a coupon's "O " or "X ")
    qsizetype value; // just after its colon
};

bool standsForBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F || u == 0x85 || u == 0xA0 || u == 0x2028 || u == 0x2029 ||
           u == 0x3000;
}

bool isUpperLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isCode(QChar c)
{
    return isUpperLetter(c) || isAsciiDigit(c);
}

// The display as one line of words with single blanks between them: line
// breaks, tabs, no-break and ideographic spaces and a log's "^M" are
// blanks; the terminal's page marks ("+" or "-" standing alone) and its
// prompt (">") go.
QString wordsOf(const QString &text)
{
    QString words;
    words.reserve(text.size());
    bool blank = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        QChar c = text.at(i);
        if (c == u'^' && i + 1 < size && text.at(i + 1) == u'M') {
            ++i;
            c = u' ';
        }
        if (standsForBlank(c)) {
            blank = true;
            continue;
        }
        if (blank || words.isEmpty()) {
            // A word that is only a page mark, or the prompt before a word.
            const bool alone = i + 1 == size || standsForBlank(text.at(i + 1));
            if ((c == u'+' || c == u'-') && alone)
                continue;
            if (c == u'>')
                continue;
        }
        if (blank && !words.isEmpty())
            words.append(u' ');
        blank = false;
        words.append(c);
    }
    return words;
}

// Where the label that ends at the colon at `colon` begins, and which it is.
std::optional<LabelAt> labelEndingAt(const QString &words, qsizetype colon)
{
    const auto boundaryBefore = [&](qsizetype start) {
        return start == 0 || words.at(start - 1) == u' ' || words.at(start - 1) == u'|';
    };
    const QStringView before = QStringView(words).left(colon);
    // A coupon: "FM:1PEK", "TO:2SHA", with its mark of a stopover (O) or a
    // connection (X) before it; "TO: SHA" after the last coupon.
    if (before.endsWith(u"FM") || before.endsWith(u"TO")) {
        const qsizetype start = colon - 2;
        if (boundaryBefore(start) && !(start >= 1 && isUpperLetter(words.at(start - 1)))) {
            const bool numbered = colon + 1 < words.size() && isAsciiDigit(words.at(colon + 1));
            if (numbered) {
                qsizetype begin = start;
                if (start >= 2 && words.at(start - 1) == u' ' &&
                    (words.at(start - 2) == u'O' || words.at(start - 2) == u'X') &&
                    boundaryBefore(start - 2))
                    begin = start - 2;
                return LabelAt{Label::Coupon, begin, colon + 1};
            }
            if (before.endsWith(u"TO"))
                return LabelAt{Label::Destination, start, colon + 1};
        }
    }
    for (const auto &known : labels) {
        const QLatin1StringView text(known.text);
        const qsizetype start = colon - text.size();
        if (start >= 0 && before.endsWith(text) && boundaryBefore(start))
            return LabelAt{known.label, start, colon + 1};
    }
    return std::nullopt;
}

QList<LabelAt> labelsOf(const QString &words)
{
    QList<LabelAt> found;
    for (qsizetype colon = words.indexOf(u':'); colon >= 0;
         colon = words.indexOf(u':', colon + 1)) {
        if (const std::optional<LabelAt> label = labelEndingAt(words, colon))
            found.append(*label);
    }
    return found;
}

// The CNY amount of a value: "CNY 1240.00", "CNY1240.00", "USD 600.00 CNY
// 4200.00".
std::optional<qint64> yuanAmount(QStringView value)
{
    const QList<QStringView> words = value.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!words.at(i).startsWith(u"CNY"))
            continue;
        const QStringView rest = words.at(i).mid(3);
        if (!rest.isEmpty())
            return writtenAmountInFen(rest);
        if (i + 1 < words.size())
            return writtenAmountInFen(words.at(i + 1));
    }
    return std::nullopt;
}

// 13 digits of a ticket number written "999-2345678901" or "9992345678901"
// from the first digit of text on; where they end, or -1.
qsizetype ticketDigitsEnd(QStringView text, QString &number)
{
    number.clear();
    qsizetype i = 0;
    while (i < text.size() && !isAsciiDigit(text.at(i)))
        ++i;
    for (; i < text.size() && number.size() < 13; ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c))
            number.append(c);
        else if (!(c == u'-' && number.size() == 3))
            break;
    }
    if (number.size() != 13 || (i < text.size() && isAsciiDigit(text.at(i)))) {
        number.clear();
        return -1;
    }
    return i;
}

QString ticketNumberOf(QStringView text)
{
    QString number;
    ticketDigitsEnd(text, number);
    return number;
}

// "DDMMMYY" or "DDMMMYYYY" as "YYYY-MM-DD".
QString issueDateOf(QStringView value)
{
    const QStringView word = value.trimmed().split(u' ').front();
    if (word.size() != 7 && word.size() != 9)
        return {};
    const QStringView year = word.mid(5);
    if (!allAsciiDigits(year))
        return {};
    if (word.size() == 9)
        return pnrDateInYear(word.left(5).toString(), year.toInt() - 2000);
    return pnrDateInYear(word.left(5).toString(), year.toInt());
}

// "15DEC5", a validity date with the last digit of its year.
bool isValidityDate(QStringView word)
{
    return word.size() == 6 && isAsciiDigit(word.at(0)) && isAsciiDigit(word.at(1)) &&
           isUpperLetter(word.at(2)) && isUpperLetter(word.at(3)) && isUpperLetter(word.at(4)) &&
           isAsciiDigit(word.at(5));
}

// "15DEC5/15DEC5", "/09DEC9": the validity column.
bool isValidity(QStringView word)
{
    const qsizetype slash = word.indexOf(u'/');
    if (slash < 0 || word.size() < 2)
        return false;
    const QStringView before = word.left(slash);
    const QStringView after = word.mid(slash + 1);
    return (before.isEmpty() || isValidityDate(before)) &&
           (after.isEmpty() || isValidityDate(after)) && !(before.isEmpty() && after.isEmpty());
}

// "20K", "2PC", "40KG", "NIL".
bool isAllowance(QStringView word)
{
    if (word == u"NIL")
        return true;
    qsizetype digits = 0;
    while (digits < word.size() && isAsciiDigit(word.at(digits)))
        ++digits;
    const QStringView unit = word.mid(digits);
    return digits >= 1 && digits <= 3 && (unit == u"K" || unit == u"KG" || unit == u"PC");
}

// "T3T2", "--T2", "T3--": the terminals at both ends.
bool isTerminalPair(QStringView word)
{
    const auto half = [](QStringView two) {
        return two == u"--" || (two.at(0) == u'T' && isCode(two.at(1)));
    };
    return word.size() == 4 && half(word.left(2)) && half(word.mid(2));
}

bool isDayAndMonth(QStringView word)
{
    return word.size() == 5 && isAsciiDigit(word.at(0)) && isAsciiDigit(word.at(1)) &&
           isUpperLetter(word.at(2)) && isUpperLetter(word.at(3)) && isUpperLetter(word.at(4));
}

bool isFlightNumber(QStringView word)
{
    qsizetype digits = 0;
    while (digits < word.size() && isAsciiDigit(word.at(digits)))
        ++digits;
    return digits >= 1 && digits <= 4 &&
           (digits == word.size() || (digits + 1 == word.size() && isUpperLetter(word.back())));
}

CouponStatus statusOf(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1String("OPEN")))
        return CouponStatus::OpenForUse;
    if (text.contains(QLatin1String("REFUND")))
        return CouponStatus::Refunded;
    if (text.startsWith(QLatin1String("VOID")))
        return CouponStatus::Void;
    if (text.contains(QLatin1String("EXCH")))
        return CouponStatus::Exchanged;
    for (const char *used : {"USED", "FLOWN", "CHECK", "LIFT", "BOARDED"}) {
        if (text.contains(QLatin1String(used)))
            return CouponStatus::Used;
    }
    return CouponStatus::Other;
}

// The year of a coupon's date: that of the first day it is valid on when that
// is the same day (its one digit of the year, the nearest such year to
// today), else the one that puts the date nearest to today. The last day it
// is valid on is often the same day a year later.
QString couponDate(const QString &dayAndMonth, const QString &notValidBefore, const QDate &today)
{
    if (notValidBefore.size() == 6 && notValidBefore.startsWith(dayAndMonth)) {
        const int digit = notValidBefore.at(5).digitValue();
        int year = today.year() - today.year() % 10 + digit;
        if (year > today.year() + 5)
            year -= 10;
        else if (year <= today.year() - 5)
            year += 10;
        return pnrDateInYear(dayAndMonth, year - 2000);
    }
    return pnrDateToIso(dayAndMonth, today);
}

// A coupon's words after its number: "1PEK CA 1501 Y 15DEC 0800 OK YB
// 15DEC5/15DEC5 20K OPEN FOR USE T3T2". None when they are not a coupon.
std::optional<TicketCoupon> couponOf(QStringView value, const QDate &today)
{
    QList<QStringView> words = value.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    // The coupon's number and its departure, "1PEK"; a copy may part them.
    QStringView first = words.takeFirst();
    if (first.size() == 1 && isAsciiDigit(first.at(0)) && !words.isEmpty())
        first = words.takeFirst();
    else
        first = first.mid(1);
    if (first.size() != 3 || !std::all_of(first.begin(), first.end(), isUpperLetter))
        return std::nullopt;

    TicketCoupon coupon;
    PnrSegment &segment = coupon.segment;
    segment.from = first.toString();
    qsizetype at = 0;
    const auto next = [&]() -> QStringView {
        return at < words.size() ? words.at(at) : QStringView();
    };

    // The carrier and the flight, "CA 1501", a copy's "CA1501", or "CA OPEN".
    QStringView carrier = next();
    QStringView flight;
    if (carrier.size() == 2) {
        ++at;
        flight = next();
        ++at;
    } else if (carrier.size() > 2 && isFlightNumber(carrier.mid(2))) {
        flight = carrier.mid(2);
        carrier = carrier.left(2);
        ++at;
    }
    if (carrier.size() != 2 || !isCode(carrier.at(0)) || !isCode(carrier.at(1)) ||
        (isAsciiDigit(carrier.at(0)) && isAsciiDigit(carrier.at(1))))
        return std::nullopt;
    const bool open = flight == u"OPEN";
    if (!open && !isFlightNumber(flight))
        return std::nullopt;
    segment.carrier = carrier.toString();
    segment.flight = open ? QStringLiteral("OPEN") : carrier.toString() + flight.toString();

    const QStringView bookingClass = next();
    if (bookingClass.size() != 1 || !isUpperLetter(bookingClass.at(0)))
        return std::nullopt;
    segment.bookingClass = bookingClass.toString();
    ++at;

    const QStringView date = next();
    const bool openDate = date == u"OPEN";
    if (!openDate && !isDayAndMonth(date))
        return std::nullopt;
    ++at;
    // A booked flight has its time and the seat's state ("OK", "RQ", "NS").
    if (!openDate && next().size() == 4 && allAsciiDigits(next())) {
        segment.departs = next().left(2).toString() + u':' + next().mid(2).toString();
        ++at;
        if (next().size() == 2 && std::all_of(next().begin(), next().end(), isUpperLetter)) {
            segment.status = next().toString();
            ++at;
        }
    }
    // The fare basis, unless the column is empty.
    if (!next().isEmpty() && !isValidity(next()) && !isAllowance(next()) &&
        !isTerminalPair(next())) {
        coupon.fareBasis = next().toString();
        ++at;
    }
    QString validFrom;
    if (isValidity(next())) {
        const qsizetype slash = next().indexOf(u'/');
        const QString before = next().left(slash).toString();
        const QString after = next().mid(slash + 1).toString();
        coupon.notValidBefore = before.left(5);
        coupon.notValidAfter = after.left(5);
        validFrom = before;
        ++at;
    }
    if (isAllowance(next())) {
        coupon.allowance = next().toString();
        ++at;
    }
    // The coupon's state, up to the terminals of the line below it.
    QStringList state;
    for (; at < words.size(); ++at) {
        if (at + 1 == words.size() && isTerminalPair(words.at(at))) {
            const QStringView pair = words.at(at);
            segment.hasTerminals = true;
            segment.departureTerminal = pair.left(2) == u"--" ? QString() : pair.left(2).toString();
            segment.arrivalTerminal = pair.mid(2) == u"--" ? QString() : pair.mid(2).toString();
            break;
        }
        state.append(words.at(at).toString());
    }
    coupon.statusText = state.join(u' ');
    coupon.status = statusOf(coupon.statusText);
    segment.date =
        openDate ? QStringLiteral("OPEN") : couponDate(date.toString(), validFrom, today);
    return coupon;
}

// "NX2K4P /PQ4R7T1E", "HDL5E /R0XSR 1E": the airline's record locator, then
// the reservation system's with the system's code. The system's, else the
// airline's.
QString locatorOf(QStringView value)
{
    const auto isLocator = [](QStringView word) {
        return (word.size() == 5 || word.size() == 6) &&
               std::all_of(word.begin(), word.end(), isCode);
    };
    const qsizetype slash = value.indexOf(u'/');
    const QStringView airline = (slash < 0 ? value : value.left(slash)).trimmed();
    if (slash >= 0) {
        const QList<QStringView> words = value.mid(slash + 1).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) {
            QStringView system = words.front();
            if (system.size() >= 7 && system.size() <= 8 &&
                isAsciiDigit(system.at(system.size() - 2)))
                system.chop(2);
            if (isLocator(system))
                return system.toString();
        }
    }
    return isLocator(airline) ? airline.toString() : QString();
}

// One tax line's value: "CNY 50.00CN", "CNY50.00CN", "PD 50.00CN", "EXEMPTCN".
struct TaxLine
{
    QString code;
    std::optional<qint64> fen; // none for a waived tax
};

std::optional<TaxLine> taxOf(QStringView value)
{
    const QList<QStringView> words = value.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    QStringView last = words.back();
    if (last.startsWith(u"CNY"))
        last = last.mid(3);
    if (last.size() < 3 || !isUpperLetter(last.at(last.size() - 2)) ||
        !isCode(last.at(last.size() - 1)))
        return std::nullopt;
    TaxLine tax{last.right(2).toString(), std::nullopt};
    const QStringView amount = last.chopped(2);
    if (amount == u"EXEMPT" || amount == u"TEXEMPT")
        return tax;
    tax.fen = writtenAmountInFen(amount);
    return tax.fen ? std::optional(tax) : std::nullopt;
}

// The taxes that the fare calculation's XT adds up, "XT 96.00WN530.00YR" or
// "XT CNY 96.00WN CNY 530.00YR": amounts of two decimals, each with its
// code. A copy may have broken the line anywhere, inside an amount too, so
// the blanks are dropped first; the two decimals tell where each ends.
QList<TaxLine> breakdownOf(QStringView calculation)
{
    QList<TaxLine> taxes;
    const qsizetype xt = calculation.indexOf(u" XT ");
    if (xt < 0)
        return taxes;
    QString text;
    for (const QChar c : calculation.mid(xt + 4)) {
        if (c != u' ')
            text.append(c);
    }
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        while (i < text.size() && isAsciiDigit(text.at(i)))
            ++i;
        if (i + 5 <= text.size() && text.at(i) == u'.' && isAsciiDigit(text.at(i + 1)) &&
            isAsciiDigit(text.at(i + 2)) && isUpperLetter(text.at(i + 3)) &&
            isCode(text.at(i + 4))) {
            const std::optional<qint64> fen =
                writtenAmountInFen(QStringView(text).mid(begin, i + 3 - begin));
            if (fen)
                taxes.append({text.mid(i + 3, 2), fen});
            i += 5;
        }
    }
    return taxes;
}

bool isFuel(const QString &code)
{
    return code == QLatin1String("YQ") || code == QLatin1String("YR");
}

// What one display (one booklet) says, as read label by label.
struct Booklet
{
    QString ticketNumber;
    QString commandTicket; // from the DETR command before it
    QString passenger;
    QString endorsement;
    bool hasEndorsement = false;
    QString saleType;
    QString exchangedFrom;
    qint64 conjunctionFirst = 0; // CONJ TKT: the booklets' numbers
    qint64 conjunctionLast = 0;
    QList<TicketCoupon> coupons;
    QStringList arrivals; // each coupon's departure after the first, then TO:
    QString locator;
    QString issueDate;
    QString calculation;
    std::optional<qint64> fare;
    QList<TaxLine> taxes;
    std::optional<qint64> total;
    bool allTaxesElsewhere = false;
    bool receiptPrinted = false;
    QString id;
    bool seen[int(Label::Other) + 1] = {};

    QString number() const { return ticketNumber.isEmpty() ? commandTicket : ticketNumber; }
    bool claims(qint64 ticket) const
    {
        return (conjunctionFirst != 0 && ticket >= conjunctionFirst && ticket <= conjunctionLast) ||
               number().toLongLong() == ticket;
    }
    PnrAmounts amounts() const;
};

PnrAmounts Booklet::amounts() const
{
    qint64 airport = 0;
    qint64 fuel = 0;
    qint64 others = 0;
    bool airportGiven = false, airportExempt = false;
    bool fuelGiven = false, fuelExempt = false;
    bool othersGiven = false;
    qint64 added = 0; // XT
    for (const TaxLine &tax : taxes) {
        if (tax.code == QLatin1String("CN")) {
            airportGiven = airportGiven || tax.fen.has_value();
            airportExempt = airportExempt || !tax.fen;
            airport += tax.fen.value_or(0);
        } else if (isFuel(tax.code)) {
            fuelGiven = fuelGiven || tax.fen.has_value();
            fuelExempt = fuelExempt || !tax.fen;
            fuel += tax.fen.value_or(0);
        } else if (tax.fen) {
            othersGiven = true;
            others += *tax.fen;
            if (tax.code == QLatin1String("XT"))
                added += *tax.fen;
        }
    }
    // The surcharges of the fare calculation's XT breakdown: among the taxes
    // that a tax line XT adds up, or among those the display does not list
    // when it says so.
    if (added > 0 || allTaxesElsewhere) {
        const auto listed = [this](const QString &code) {
            return std::any_of(taxes.begin(), taxes.end(),
                               [&](const TaxLine &line) { return line.code == code; });
        };
        for (const TaxLine &tax : breakdownOf(calculation)) {
            if (!isFuel(tax.code) || !tax.fen)
                continue;
            if (added > 0) {
                if (*tax.fen > added)
                    continue;
                added -= *tax.fen;
                others -= *tax.fen;
            } else if (listed(tax.code)) {
                continue;
            }
            fuel += *tax.fen;
            fuelGiven = true;
        }
    }
    // Taxes not listed on the display (it says so) are what the total leaves.
    if (allTaxesElsewhere && total && fare) {
        const qint64 left = *total - *fare - airport - fuel;
        if (left > others) {
            others = left;
            othersGiven = true;
        }
    }

    PnrAmounts amounts;
    if (fare)
        amounts.fare = fenText(*fare);
    if (airportGiven)
        amounts.airportTax = fenText(airport);
    else if (airportExempt)
        amounts.airportTax = QStringLiteral("EXEMPT");
    if (fuelGiven)
        amounts.fuelSurcharge = fenText(fuel);
    else if (fuelExempt)
        amounts.fuelSurcharge = QStringLiteral("EXEMPT");
    if (othersGiven && others > 0)
        amounts.otherTax = fenText(others);
    if (total)
        amounts.total = fenText(*total);
    return amounts;
}

// A ",F" display's document, and the ticket it is for.
struct PendingDocument
{
    QString ticket;    // the ticket its display names; empty for none
    qsizetype booklet; // the display it stands in or after; -1 before any
    QString id;
};

// NI110101199001011234, NI 110101..., PP:G12345678, also "/P1" after it.
QString documentNumber(QStringView value)
{
    QString text = value.trimmed().toString();
    for (const char *type : {"NI", "PP", "ID"}) {
        if (text.startsWith(QLatin1String(type))) {
            text = text.mid(2);
            break;
        }
    }
    if (text.startsWith(u':'))
        text = text.mid(1);
    text = trimmed(text);
    const qsizetype end = text.indexOf(u' ');
    if (end >= 0)
        text.truncate(end);
    const qsizetype passenger = text.indexOf(QLatin1String("/P"));
    if (passenger >= 0)
        text.truncate(passenger);
    return std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit) ? text : QString();
}

class DisplayReader
{
public:
    DisplayReader(const QString &words, const QDate &today) : m_words(words), m_today(today) {}

    QList<Booklet> read();

private:
    void readLabel(const LabelAt &label, QStringView value);
    Booklet &booklet();
    void beginBooklet();

    const QString &m_words;
    const QDate m_today;
    QList<Booklet> m_booklets;
    QList<PendingDocument> m_documents;
    QString m_command;              // the ticket of the last DETR command
    bool m_documentDisplay = false; // inside a ",F" display
    QString m_documentTicket;
};

Booklet &DisplayReader::booklet()
{
    if (m_booklets.isEmpty())
        beginBooklet();
    return m_booklets.last();
}

void DisplayReader::beginBooklet()
{
    Booklet next;
    next.commandTicket = m_command;
    m_command.clear();
    m_documentDisplay = false;
    m_booklets.append(next);
}

QList<Booklet> DisplayReader::read()
{
    const QList<LabelAt> found = labelsOf(m_words);
    for (qsizetype k = 0; k < found.size(); ++k) {
        const qsizetype end = k + 1 < found.size() ? found.at(k + 1).start : m_words.size();
        const QStringView rest =
            QStringView(m_words).mid(found.at(k).value, end - found.at(k).value);
        // The left column's value ends at the "|" before the right column's.
        const qsizetype bar = rest.indexOf(u'|');
        readLabel(found.at(k), (bar < 0 ? rest : rest.left(bar)).trimmed());
    }
    // Each ",F" display's document goes to the ticket it names, else to the
    // display it follows (or, before any, the first).
    for (const PendingDocument &document : m_documents) {
        Booklet *owner = nullptr;
        for (Booklet &candidate : m_booklets) {
            if (!document.ticket.isEmpty() && candidate.number() == document.ticket)
                owner = &candidate;
        }
        if (!owner && !m_booklets.isEmpty())
            owner = &m_booklets[std::max<qsizetype>(document.booklet, 0)];
        if (owner && owner->id.isEmpty())
            owner->id = document.id;
    }
    return m_booklets;
}

void DisplayReader::readLabel(const LabelAt &label, QStringView value)
{
    // A label that a display holds once, met again, begins the next display
    // whose first line the copy lost.
    if (!m_booklets.isEmpty() && !m_documentDisplay) {
        const Booklet &current = m_booklets.last();
        const bool again = (label.label == Label::OrgDst || label.label == Label::Passenger ||
                            label.label == Label::TourCode || label.label == Label::Exchange) &&
                           current.seen[int(label.label)];
        const bool endorsementAfterTicket =
            label.label == Label::Endorsement &&
            (current.seen[int(Label::Passenger)] || !current.coupons.isEmpty());
        if (again || endorsementAfterTicket)
            beginBooklet();
    }
    if (label.label == Label::IssuedBy) {
        beginBooklet();
    } else if (label.label == Label::Command) {
        // The display of a ticket's taxes, named on its own tax line, is
        // another display.
        if (value.endsWith(u",X"))
            return;
        // A ",F" display names the ticket its document is for; any other
        // command the ticket whose display follows.
        m_documentDisplay = value.endsWith(u",F");
        (m_documentDisplay ? m_documentTicket : m_command) = ticketNumberOf(value);
        return;
    } else if (label.label == Label::Name) {
        if (!m_documentDisplay)
            m_documentTicket.clear();
        m_documentDisplay = true;
        return;
    }
    if (m_documentDisplay || label.label == Label::Document) {
        if (label.label == Label::TicketNumber && m_documentDisplay)
            m_documentTicket = ticketNumberOf(value);
        if (label.label == Label::Document) {
            const QString id = documentNumber(value);
            if (!id.isEmpty())
                m_documents.append(
                    {m_documentDisplay ? m_documentTicket : QString(), m_booklets.size() - 1, id});
        }
        if (m_documentDisplay)
            return;
    }

    Booklet &current = booklet();
    current.seen[int(label.label)] = true;
    // The display marks a receipt printed on its tour code line.
    if (value.contains(QLatin1String("RECEIPT PRINTED")))
        current.receiptPrinted = true;
    switch (label.label) {
    case Label::OrgDst: {
        const QList<QStringView> words = value.split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 1)
            current.saleType = words.back().toString();
        break;
    }
    case Label::Endorsement:
        appendJoined(current.endorsement, value.toString());
        current.hasEndorsement = true;
        break;
    case Label::Passenger:
        current.passenger = joinedWords(value.toString());
        break;
    case Label::Exchange:
        current.exchangedFrom = ticketNumberOf(value);
        break;
    case Label::Conjunction: {
        QString first;
        const qsizetype end = ticketDigitsEnd(value, first);
        if (end < 0)
            break;
        current.conjunctionFirst = first.toLongLong();
        current.conjunctionLast = current.conjunctionFirst;
        // "999-2345678901-02": the last booklet's last digits.
        const QStringView tail = value.mid(end);
        if (tail.size() >= 2 && (tail.at(0) == u'-' || tail.at(0) == u'/')) {
            qsizetype digits = 1;
            while (digits < tail.size() && digits <= 2 && isAsciiDigit(tail.at(digits)))
                ++digits;
            const QString last = first.left(13 - (digits - 1)) + tail.mid(1, digits - 1).toString();
            if (digits > 1 && last.toLongLong() >= current.conjunctionFirst &&
                last.toLongLong() - current.conjunctionFirst < 4)
                current.conjunctionLast = last.toLongLong();
        }
        break;
    }
    case Label::Coupon:
        if (std::optional<TicketCoupon> coupon = couponOf(value, m_today)) {
            if (!current.coupons.isEmpty())
                current.arrivals.append(coupon->segment.from);
            current.coupons.append(*coupon);
        }
        break;
    case Label::Destination: {
        const QStringView city = value.left(3);
        if (city.size() == 3 && std::all_of(city.begin(), city.end(), isUpperLetter))
            current.arrivals.append(city.toString());
        break;
    }
    case Label::Locator:
        if (current.locator.isEmpty())
            current.locator = locatorOf(value);
        break;
    case Label::FareCalculation:
        current.calculation = u' ' + value.toString() + u' ';
        break;
    case Label::Fare:
        if (!current.fare)
            current.fare = yuanAmount(value);
        break;
    case Label::Tax:
        if (std::optional<TaxLine> tax = taxOf(value))
            current.taxes.append(*tax);
        break;
    case Label::Total:
        if (!current.total)
            current.total = yuanAmount(value);
        break;
    case Label::TicketNumber:
        if (current.ticketNumber.isEmpty())
            current.ticketNumber = ticketNumberOf(value);
        break;
    case Label::AllTaxes:
        current.allTaxesElsewhere = true;
        break;
    case Label::IssueDate:
        if (current.issueDate.isEmpty())
            current.issueDate = issueDateOf(value);
        break;
    default:
        break;
    }
}

// A booklet's coupons, each given its arrival: the next coupon's departure,
// the last one's the display's destination.
void giveArrivals(Booklet &booklet)
{
    for (qsizetype k = 0; k < booklet.coupons.size(); ++k) {
        booklet.coupons[k].segment.to = booklet.arrivals.value(k);
    }
}

TicketDisplay ticketOf(QList<Booklet> booklets)
{
    // A booklet without a number goes last.
    const auto order = [](const Booklet &booklet) {
        return booklet.number().isEmpty() ? QStringLiteral("~") : booklet.number();
    };
    std::stable_sort(booklets.begin(), booklets.end(),
                     [&](const Booklet &a, const Booklet &b) { return order(a) < order(b); });
    TicketDisplay ticket;
    const auto firstOf = [&](auto member) {
        for (const Booklet &booklet : booklets) {
            if (!(booklet.*member).isEmpty())
                return booklet.*member;
        }
        return QString();
    };
    ticket.ticketNumber = firstOf(&Booklet::ticketNumber);
    if (ticket.ticketNumber.isEmpty())
        ticket.ticketNumber = firstOf(&Booklet::commandTicket);
    ticket.passenger = firstOf(&Booklet::passenger);
    ticket.id = firstOf(&Booklet::id);
    ticket.locator = firstOf(&Booklet::locator);
    ticket.issueDate = firstOf(&Booklet::issueDate);
    ticket.saleType = firstOf(&Booklet::saleType);
    ticket.exchangedFrom = firstOf(&Booklet::exchangedFrom);
    for (const Booklet &booklet : booklets) {
        if (booklet.hasEndorsement && !ticket.hasEndorsement) {
            ticket.hasEndorsement = true;
            ticket.endorsement = endorsementOf(booklet.endorsement);
        }
        ticket.receiptPrinted = ticket.receiptPrinted || booklet.receiptPrinted;
        ticket.coupons.append(booklet.coupons);
        if (ticket.amounts.isEmpty())
            ticket.amounts = booklet.amounts();
    }
    return ticket;
}

} // namespace

bool TicketDisplay::isWithdrawn() const
{
    return !coupons.isEmpty() && std::all_of(coupons.begin(), coupons.end(), [](const auto &c) {
        return c.status == CouponStatus::Refunded || c.status == CouponStatus::Void;
    });
}

bool isTicketDisplay(const QString &text)
{
    // Most pastes are bookings: the plain search decides them at once.
    if (!text.contains(QLatin1String("ORG/DST:")) || !text.contains(QLatin1String("ISSUED")))
        return false;
    const QString words = wordsOf(text);
    return words.contains(QLatin1String("ISSUED BY:"));
}

QList<TicketDisplay> readTicketDisplays(const QString &text, const QDate &today)
{
    const QString words = wordsOf(text);
    QList<Booklet> booklets = DisplayReader(words, today).read();

    // The booklets of a conjunction ticket make one ticket: those that name
    // each other's numbers for the same passenger.
    QList<QList<Booklet>> tickets;
    for (Booklet &booklet : booklets) {
        giveArrivals(booklet);
        QList<Booklet> *joined = nullptr;
        for (QList<Booklet> &ticket : tickets) {
            for (const Booklet &other : ticket) {
                const bool related =
                    (!booklet.number().isEmpty() && other.claims(booklet.number().toLongLong())) ||
                    (!other.number().isEmpty() && booklet.claims(other.number().toLongLong()));
                const bool samePassenger = booklet.passenger.isEmpty() ||
                                           other.passenger.isEmpty() ||
                                           booklet.passenger == other.passenger;
                if (related && samePassenger && other.number() != booklet.number() &&
                    (booklet.conjunctionFirst != 0 || other.conjunctionFirst != 0))
                    joined = &ticket;
            }
        }
        if (joined)
            joined->append(booklet);
        else
            tickets.append({booklet});
    }
    QList<TicketDisplay> displays;
    for (const QList<Booklet> &ticket : tickets) {
        TicketDisplay display = ticketOf(ticket);
        // A display without any of its labels' values is no ticket.
        if (display.passenger.isEmpty() && display.coupons.isEmpty() &&
            display.ticketNumber.isEmpty() && display.amounts.isEmpty())
            continue;
        displays.append(display);
    }
    return displays;
}
