#include "register/Reconciliation.h"

#include "common/CsvText.h"
#include "itinerary/SerialNumber.h"
#include "print/PrintJournal.h"

#include <algorithm>

namespace {

// A used number's line of the CSV: its number and its state, then these of
// its use.
constexpr ReceiptColumn useColumns[] = {
    ReceiptColumn::Time,         ReceiptColumn::Desk,  ReceiptColumn::Passenger,
    ReceiptColumn::TicketNumber, ReceiptColumn::Total, ReceiptColumn::VoidReason,
};

} // namespace

QString UsedNumber::value(ReceiptColumn column) const
{
    switch (column) {
    case ReceiptColumn::SerialNumber:
        return serialNumber;
    case ReceiptColumn::Time:
        return time;
    case ReceiptColumn::Desk:
        return desk;
    case ReceiptColumn::Passenger:
        return passenger;
    case ReceiptColumn::TicketNumber:
        return ticketNumber;
    case ReceiptColumn::Flights:
        return QString();
    case ReceiptColumn::Total:
        return total;
    case ReceiptColumn::Outcome:
        return PrintJournal::outcomeKey(voided ? PrintJournal::Outcome::Voided
                                               : PrintJournal::Outcome::Printed);
    case ReceiptColumn::VoidReason:
        return voidReason;
    }
    return QString();
}

Reconciliation Reconciliation::ofRange(qint64 first, qint64 last, const std::vector<Use> &uses)
{
    Reconciliation account;
    account.scope = QStringLiteral("号段 %1–%2").arg(serialDigits(first), serialDigits(last));
    account.isRange = true;
    qint64 next = first; // the lowest number not yet accounted for
    for (const Use &use : uses) {
        if (use.number < next || use.number > last)
            continue;
        if (next < use.number)
            account.missing.push_back({next, use.number - 1});
        next = use.number + 1;
        (use.voided ? account.voided : account.printed).push_back(use.number);
    }
    account.unused = last - next + 1;
    return account;
}

const UsedNumber *Reconciliation::find(const std::vector<UsedNumber> &details, qint64 number)
{
    const auto found =
        std::lower_bound(details.begin(), details.end(), number,
                         [](const UsedNumber &use, qint64 value) { return use.number < value; });
    return found != details.end() && found->number == number ? &*found : nullptr;
}

qint64 Reconciliation::missingCount() const
{
    qint64 count = 0;
    for (const Run &run : missing)
        count += run.count();
    return count;
}

QString Reconciliation::runNumbers(const Run &run)
{
    return run.first == run.last ? serialDigits(run.first)
                                 : serialDigits(run.first) + u'–' + serialDigits(run.last);
}

QString Reconciliation::runText(const Run &run)
{
    return run.first == run.last
               ? runNumbers(run)
               : QStringLiteral("%1（%2 张）").arg(runNumbers(run)).arg(run.count());
}

QString Reconciliation::missingState(const Run &run)
{
    return run.first == run.last
               ? caption(State::Missing)
               : QStringLiteral("%1（%2 张）").arg(caption(State::Missing)).arg(run.count());
}

QString Reconciliation::caption(State state)
{
    switch (state) {
    case State::Printed:
        return PrintJournal::outcomeCaption(PrintJournal::Outcome::Printed);
    case State::Voided:
        return PrintJournal::outcomeCaption(PrintJournal::Outcome::Voided);
    case State::Missing:
        return QStringLiteral("缺号");
    case State::Unused:
        return QStringLiteral("未用");
    }
    return QString();
}

QString Reconciliation::stateColumnCaption()
{
    return QStringLiteral("状态");
}

QStringList Reconciliation::runs(const std::vector<qint64> &numbers)
{
    std::vector<Run> consecutive;
    for (qint64 number : numbers) {
        if (!consecutive.empty() && consecutive.back().last + 1 == number)
            consecutive.back().last = number;
        else
            consecutive.push_back({number, number});
    }
    return runs(consecutive);
}

QStringList Reconciliation::runs(const std::vector<Run> &numbers)
{
    QStringList shown;
    for (const Run &run : numbers)
        shown.append(runText(run));
    return shown;
}

QByteArray Reconciliation::csv(const std::vector<UsedNumber> &details) const
{
    std::vector<QStringList> lines;
    lines.push_back({QStringLiteral("核销表"), scope});
    lines.push_back({caption(State::Printed), QString::number(printed.size())});
    lines.push_back({caption(State::Voided), QString::number(voided.size())});
    lines.push_back({caption(State::Missing), QString::number(missingCount())});
    lines.push_back({caption(State::Unused), QString::number(unused)});
    lines.push_back({});
    lines.push_back(
        QStringList{receiptColumnCaption(ReceiptColumn::SerialNumber), stateColumnCaption()} +
        receiptColumnCaptions(useColumns));
    for (const auto *numbers : {&printed, &voided}) {
        const QString state = caption(numbers == &voided ? State::Voided : State::Printed);
        for (qint64 number : *numbers) {
            QStringList line = {serialDigits(number), state};
            if (const UsedNumber *use = find(details, number)) {
                for (ReceiptColumn column : useColumns)
                    line.append(receiptColumnText(column, use->value(column)));
            }
            lines.push_back(line);
        }
    }
    for (const Run &run : missing)
        lines.push_back({runNumbers(run), missingState(run)});
    return csvFile(lines);
}
