#include "app/NumberStatesModel.h"

#include "common/TextRules.h"
#include "itinerary/SerialNumber.h"
#include "print/ReceiptColumns.h"

#include <algorithm>
#include <iterator>

namespace {

// Beside a number and its state, these columns of its use, each cut to the
// characters it shows at most.
const struct
{
    ReceiptColumn column;
    int longest;
} useColumns[] = {
    {ReceiptColumn::Time, 32},
    {ReceiptColumn::Desk, 64},
    {ReceiptColumn::Passenger, 64},
    {ReceiptColumn::TicketNumber, 32},
};
constexpr int firstUseColumn = 2;

} // namespace

void NumberStatesModel::setAccount(const Reconciliation &account, qint64 last, Fetch fetch)
{
    beginResetModel();
    // The answers still to come are of the account shown before.
    ++m_account;
    m_rows.clear();
    m_blocks.clear();
    m_asked.clear();
    m_failed.clear();
    m_fetch = std::move(fetch);
    for (qint64 number : account.printed)
        m_rows.push_back({number, number, State::Printed});
    for (qint64 number : account.voided)
        m_rows.push_back({number, number, State::Voided});
    // A run of missing numbers is one row, however long.
    for (const Reconciliation::Run &run : account.missing)
        m_rows.push_back({run.first, run.last, State::Missing});
    std::sort(m_rows.begin(), m_rows.end(),
              [](const Row &a, const Row &b) { return a.number < b.number; });
    m_unused = account.unused;
    m_last = last;
    endResetModel();
}

int NumberStatesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_unused > 0 ? 1 : 0);
}

int NumberStatesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : firstUseColumn + int(std::size(useColumns));
}

QVariant NumberStatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return receiptColumnCaption(ReceiptColumn::SerialNumber);
    if (section == 1)
        return Reconciliation::stateColumnCaption();
    return receiptColumnCaption(useColumns[section - firstUseColumn].column);
}

QVariant NumberStatesModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    if (index.row() >= int(m_rows.size())) {
        if (index.column() == 0)
            return QStringLiteral("%1–%2").arg(serialDigits(m_last - m_unused + 1),
                                               serialDigits(m_last));
        if (index.column() == 1)
            return QStringLiteral("%1（%2 张）")
                .arg(Reconciliation::caption(Reconciliation::State::Unused))
                .arg(m_unused);
        return {};
    }
    const Row &row = m_rows[size_t(index.row())];
    const Reconciliation::Run run{row.number, row.last};
    if (index.column() == 0)
        return Reconciliation::runNumbers(run);
    if (index.column() == 1)
        return row.state == State::Missing ? Reconciliation::missingState(run)
                                           : Reconciliation::caption(row.state);
    if (row.state == State::Missing)
        return {};
    const std::vector<UsedNumber> *uses = block(index.row());
    if (!uses) {
        if (index.column() == firstUseColumn && m_asked.contains(blockOf(index.row())))
            return QStringLiteral("读取中…");
        return {};
    }
    const UsedNumber *use = Reconciliation::find(*uses, row.number);
    if (!use || index.column() < firstUseColumn || index.column() >= columnCount())
        return {};
    // What the other desks wrote, through the server: shown on one line,
    // as text that reads as itself.
    const auto &[column, longest] = useColumns[index.column() - firstUseColumn];
    return foreignText(receiptColumnText(column, use->value(column)), longest);
}

const std::vector<UsedNumber> *NumberStatesModel::block(int row) const
{
    const int first = blockOf(row);
    if (const auto found = m_blocks.find(first); found != m_blocks.end())
        return &found->second;
    if (m_asked.contains(first) || m_failed.contains(first))
        return nullptr;
    m_asked.insert(first);
    const int last = std::min(first + blockSize, int(m_rows.size())) - 1;
    // Showing a row asks; the answer fills the model in later, from the
    // event loop.
    auto *model = const_cast<NumberStatesModel *>(this);
    m_fetch(
        m_rows[size_t(first)].number, m_rows[size_t(last)].number,
        [model, account = m_account, first](std::vector<UsedNumber> uses) {
            model->blockAnswered(account, first, std::move(uses));
        },
        [model, account = m_account, first] {
            model->blockAnswered(account, first, std::nullopt);
        });
    return nullptr;
}

void NumberStatesModel::blockAnswered(quint64 account, int first,
                                      std::optional<std::vector<UsedNumber>> uses)
{
    if (account != m_account)
        return;
    m_asked.erase(first);
    if (uses)
        m_blocks.emplace(first, std::move(*uses));
    else
        m_failed.insert(first);
    const int last = std::min(first + blockSize, int(m_rows.size())) - 1;
    Q_EMIT dataChanged(index(first, firstUseColumn), index(last, columnCount() - 1));
}
