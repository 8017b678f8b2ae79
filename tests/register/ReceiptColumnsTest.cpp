#include "print/ReceiptColumns.h"
#include "Strings.h"
#include "TempFolder.h"
#include "print/JournalModel.h"
#include "print/PrintJournal.h"
#include "register/Reconciliation.h"
#include "register/RegisterStore.h"

#include <gtest/gtest.h>
#include <map>

// The lists of a receipt's rows, as the agent reads them: the journal
// window's table (and its CSV), the register's export and the
// reconciliation's CSV.

namespace {

// A list's values, by the ten digits of each print's number, then by caption.
using Listed = std::map<QString, std::map<QString, QString>>;

Listed listed(const QStringList &header, const std::vector<QStringList> &rows)
{
    const qsizetype number = header.indexOf(receiptColumnCaption(ReceiptColumn::SerialNumber));
    EXPECT_GE(number, 0) << header.join(u',').toStdString();
    Listed values;
    for (const QStringList &row : rows) {
        std::map<QString, QString> &print = values[row.value(number).left(10)];
        for (qsizetype column = 0; column < header.size(); ++column)
            print[header[column]] = row.value(column);
    }
    return values;
}

} // namespace

// A column two lists share has one caption in both and reads alike for the
// same print; the reconciliation's state of a number reads as its print's
// outcome.
TEST(ReceiptColumns, TheListsOfRowsAgreeOnEveryColumnTheyShare)
{
    TempFolder folder;
    PrintJournal journal(folder.path());
    journal.setDesk(QStringLiteral("柜台A"));
    ReceiptRecord record;
    record.serialNumber = QStringLiteral("1234500001 5");
    record.passenger = QStringLiteral("张三");
    record.ticketNumber = QStringLiteral("781-2345678901");
    record.flights = QStringLiteral("MU5101");
    record.total = QStringLiteral("1250.00");
    journal.finish(journal.begin(record, QStringLiteral("PDF")), PrintJournal::Outcome::Printed);
    record.serialNumber = QStringLiteral("1234500002 6");
    record.passenger = QStringLiteral("李四");
    record.ticketNumber = QStringLiteral("781-2345678902");
    record.total = QStringLiteral("980.00");
    const qint64 spoiled = journal.begin(record, QStringLiteral("PDF"));
    journal.finish(spoiled, PrintJournal::Outcome::Printed);
    journal.voidRow(spoiled, QStringLiteral("卡纸"));

    RegisterStore store(journal.database(), RegisterStore::Kind::Local, journal.path());
    store.prepare();
    const Listed exported = listed(RegisterStore::exportHeader(), store.exportRows());
    ASSERT_EQ(exported.size(), 2u);

    // The account's lines of numbers, under their header; its state as an
    // outcome, under the outcome's caption.
    const Reconciliation account = store.reconcileRange(1234500000, 1234500009);
    const QStringList lines = QString::fromUtf8(account.csv(store.usesOf(account)).mid(3))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList accountHeader;
    std::vector<QStringList> accountRows;
    for (const QString &line : lines) {
        const QStringList cells = line.split(u',');
        if (cells.value(0) == receiptColumnCaption(ReceiptColumn::SerialNumber))
            accountHeader = cells;
        else if (!accountHeader.isEmpty())
            accountRows.push_back(cells);
    }
    const qsizetype state = accountHeader.indexOf(Reconciliation::stateColumnCaption());
    ASSERT_GE(state, 0) << lines.join(u'|').toStdString();
    accountHeader[state] = receiptColumnCaption(ReceiptColumn::Outcome);
    // Every column of the account's is one of the export's.
    for (const QString &caption : accountHeader)
        EXPECT_TRUE(RegisterStore::exportHeader().contains(caption)) << caption.toStdString();
    const Listed accounted = listed(accountHeader, accountRows);

    JournalModel model(journal);
    QStringList modelHeader;
    for (int column = 0; column < model.columnCount(); ++column)
        modelHeader.append(model.headerData(column, Qt::Horizontal).toString());
    std::vector<QStringList> modelRows;
    for (int row = 0; row < model.rowCount(); ++row) {
        modelRows.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column)
            modelRows.back().append(model.index(row, column).data().toString());
    }
    const Listed shown = listed(modelHeader, modelRows);

    // The account writes the number alone, without its check code: the
    // prints are matched by it (Listed), their serial numbers not compared.
    for (const Listed *other : {&accounted, &shown}) {
        for (const auto &[number, print] : exported) {
            SCOPED_TRACE(number.toStdString());
            ASSERT_TRUE(other->contains(number));
            for (const auto &[caption, value] : other->at(number)) {
                if (caption != receiptColumnCaption(ReceiptColumn::SerialNumber) &&
                    print.contains(caption)) {
                    EXPECT_EQ(value, print.at(caption)) << caption.toStdString();
                }
            }
        }
    }
}
