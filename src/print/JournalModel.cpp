#include "print/JournalModel.h"

#include "print/PrintJournal.h"
#include "print/ReceiptColumns.h"

#include <QSqlRecord>
#include <iterator>

namespace {

// The table's columns, in the order of JournalModel::Column.
constexpr ReceiptColumn shownColumns[] = {
    ReceiptColumn::SerialNumber, ReceiptColumn::Time,    ReceiptColumn::Passenger,
    ReceiptColumn::TicketNumber, ReceiptColumn::Flights, ReceiptColumn::Total,
    ReceiptColumn::Outcome,
};
static_assert(std::size(shownColumns) == JournalModel::ColumnCount);

// The shown columns first; the row's id and outcome key after them.
constexpr int idColumn = JournalModel::ColumnCount;
constexpr int outcomeKeyColumn = JournalModel::ColumnCount + 1;

} // namespace

JournalModel::JournalModel(const PrintJournal &journal, QObject *parent)
    : QSqlQueryModel(parent), m_journal(journal)
{
    refresh();
}

void JournalModel::setFilter(const QString &text)
{
    m_filter = text.trimmed();
    refresh();
}

void JournalModel::refresh()
{
    setQuery(m_journal.listing(receiptColumnKeys(shownColumns), m_filter));
    for (int column = 0; column < ColumnCount; ++column)
        setHeaderData(column, Qt::Horizontal, journalColumnCaption(shownColumns[column]));
}

qint64 JournalModel::rowId(int row) const
{
    return record(row).value(idColumn).toLongLong();
}

QString JournalModel::outcomeKey(int row) const
{
    return record(row).value(outcomeKeyColumn).toString();
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.column() < ColumnCount)
        return receiptColumnText(shownColumns[index.column()],
                                 QSqlQueryModel::data(index, role).toString());
    return QSqlQueryModel::data(index, role);
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}
