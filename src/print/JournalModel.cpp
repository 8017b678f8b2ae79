#include "print/JournalModel.h"

#include "print/PrintJournal.h"

#include <QSqlRecord>

namespace {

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
    setQuery(m_journal.listing(m_filter));
    const char *const headers[] = {"印刷序列", "时间", "旅客姓名", "票号", "航班", "合计", "结果"};
    for (int column = 0; column < ColumnCount; ++column)
        setHeaderData(column, Qt::Horizontal, QString::fromUtf8(headers[column]));
}

qint64 JournalModel::rowId(int row) const
{
    return record(row).value(idColumn).toLongLong();
}

QString JournalModel::outcomeKey(int row) const
{
    return record(row).value(outcomeKeyColumn).toString();
}

QString JournalModel::outcomeCaption(const QString &key)
{
    return PrintJournal::outcomeCaption(PrintJournal::outcomeOf(key));
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.column() == Outcome)
        return outcomeCaption(QSqlQueryModel::data(index, role).toString());
    return QSqlQueryModel::data(index, role);
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}
