#include "print/ReceiptColumns.h"

#include "print/PrintJournal.h"

namespace {

struct ColumnNames
{
    ReceiptColumn column;
    const char *key;
    const char *caption;
    // Where the journal's window names the column apart; nullptr elsewhere.
    // Its CSV has always called the passenger so: a file exported now reads
    // as one exported before.
    const char *journalCaption = nullptr;
};
constexpr ColumnNames columnNames[] = {
    {ReceiptColumn::SerialNumber, "serial_number", "印刷序列"},
    {ReceiptColumn::Time, "printed_at", "时间"},
    {ReceiptColumn::Desk, "desk", "柜台"},
    {ReceiptColumn::Passenger, "passenger", "旅客", "旅客姓名"},
    {ReceiptColumn::TicketNumber, "ticket_number", "票号"},
    {ReceiptColumn::Flights, "flights", "航班"},
    {ReceiptColumn::Total, "total", "合计"},
    {ReceiptColumn::Outcome, "outcome", "结果"},
    {ReceiptColumn::VoidReason, "void_reason", "作废原因"},
};

const ColumnNames &namesOf(ReceiptColumn column)
{
    for (const ColumnNames &names : columnNames) {
        if (names.column == column)
            return names;
    }
    Q_UNREACHABLE();
}

} // namespace

QString receiptColumnKey(ReceiptColumn column)
{
    return QLatin1String(namesOf(column).key);
}

QStringList receiptColumnKeys(std::span<const ReceiptColumn> columns)
{
    QStringList keys;
    for (ReceiptColumn column : columns)
        keys.append(receiptColumnKey(column));
    return keys;
}

QString receiptColumnCaption(ReceiptColumn column)
{
    return QString::fromUtf8(namesOf(column).caption);
}

QStringList receiptColumnCaptions(std::span<const ReceiptColumn> columns)
{
    QStringList captions;
    for (ReceiptColumn column : columns)
        captions.append(receiptColumnCaption(column));
    return captions;
}

QString journalColumnCaption(ReceiptColumn column)
{
    const ColumnNames &names = namesOf(column);
    return QString::fromUtf8(names.journalCaption ? names.journalCaption : names.caption);
}

QString receiptColumnText(ReceiptColumn column, const QString &stored)
{
    if (column == ReceiptColumn::Outcome)
        return PrintJournal::outcomeCaption(PrintJournal::outcomeOf(stored));
    return stored;
}
