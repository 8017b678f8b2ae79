#pragma once

#include <QString>
#include <QStringList>
#include <span>

// The columns of a printed receipt's row, one description for every list
// of the rows: the journal's window and its CSV, the register's export, the
// reconciliation's CSV and sheet, the stock window's numbers. Each list
// chooses the columns it shows, in its own order; what a column is stored
// as, what it is called and how its value reads is said here, once.

enum class ReceiptColumn {
    SerialNumber,
    Time, // when the print began
    Desk,
    Passenger,
    TicketNumber,
    Flights, // the journal's alone: the register keeps no flights
    Total,
    Outcome, // read by its caption, "已打印"
    VoidReason,
};

// The column's name in the journal's table and the register's
// ("serial_number", "printed_at"...), as their statements read it.
QString receiptColumnKey(ReceiptColumn column);
QStringList receiptColumnKeys(std::span<const ReceiptColumn> columns);

// What the column is called above its values: "印刷序列", "时间"...
QString receiptColumnCaption(ReceiptColumn column);
QStringList receiptColumnCaptions(std::span<const ReceiptColumn> columns);
// What the journal's window calls it, in its table and its CSV: the
// passenger as the receipt names the field, "旅客姓名"; the rest as above.
QString journalColumnCaption(ReceiptColumn column);

// A stored value as people read it: an outcome by its caption ("已打印"),
// any other value as it is stored.
QString receiptColumnText(ReceiptColumn column, const QString &stored);
