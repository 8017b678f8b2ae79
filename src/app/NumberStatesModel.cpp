#include "app/NumberStatesModel.h"

#include "common/TextRules.h"
#include "itinerary/SerialNumber.h"

#include <algorithm>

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
    return parent.isValid() ? 0 : 6;
}

QVariant NumberStatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[] = {"印刷序列", "状态", "时间", "柜台", "旅客", "票号"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 6)
        return QString::fromUtf8(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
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
        if (index.column() == 2 && m_asked.contains(blockOf(index.row())))
            return QStringLiteral("读取中…");
        return {};
    }
    const UsedNumber *use = Reconciliation::find(*uses, row.number);
    if (!use)
        return {};
    // What the other desks wrote, through the server: shown on one line,
    // as text that reads as itself.
    switch (index.column()) {
    case 2:
        return foreignText(use->time, 32);
    case 3:
        return foreignText(use->desk, 64);
    case 4:
        return foreignText(use->passenger, 64);
    case 5:
        return foreignText(use->ticketNumber, 32);
    }
    return {};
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
    Q_EMIT dataChanged(index(first, 2), index(last, columnCount() - 1));
}
