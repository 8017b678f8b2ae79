#pragma once

#include "register/Reconciliation.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The numbers of one range, one row each (the unused ones at the end as one
// row): number, state, time, desk, passenger, ticket number. What each use
// was is asked for the rows shown, a block at a time, so that a range of any
// size opens at once; the rows fill in as the answers come.
class NumberStatesModel : public QAbstractTableModel
{
public:
    // Asks what the uses of the numbers first..last were: answer gets them,
    // in number order, or failed is called; never before fetch returns.
    using Fetch = std::function<void(qint64 first, qint64 last,
                                     std::function<void(std::vector<UsedNumber>)> answer,
                                     std::function<void()> failed)>;

    using QAbstractTableModel::QAbstractTableModel;

    void setAccount(const Reconciliation &account, qint64 last, Fetch fetch);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    using State = Reconciliation::State;
    struct Row
    {
        qint64 number; // the first of a run of missing numbers
        qint64 last;   // the same number but for such a run
        State state;
    };
    static constexpr int blockSize = 256;

    static int blockOf(int row) { return row / blockSize * blockSize; }

    // The uses of the row's block; nullptr until the answer has come, the
    // question asked when the block is first shown. A block that could not
    // be read stays blank until the numbers are shown again.
    const std::vector<UsedNumber> *block(int row) const;
    // uses: nothing when the block could not be read.
    void blockAnswered(quint64 account, int first, std::optional<std::vector<UsedNumber>> uses);

    std::vector<Row> m_rows;
    qint64 m_unused = 0;
    qint64 m_last = 0;
    Fetch m_fetch;
    quint64 m_account = 0;
    mutable std::map<int, std::vector<UsedNumber>> m_blocks;
    mutable std::set<int> m_asked;
    mutable std::set<int> m_failed;
};
