#pragma once

#include "register/Reconciliation.h"
#include "register/RegisterStore.h"

#include <QWidget>
#include <functional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTableView;
class NumberStatesModel;
class PrintService;
class Register;

// "票证管理": the ranges of receipt stock received ("领用"), each with how
// many of its numbers are printed, voided, unused and missing; the numbers of
// a range in those states; and the reconciliation ("核销表") of a range or a
// period, exported as CSV or printed on plain A4 paper. Everything it reads
// and writes is asked of the register and shown when the answer comes,
// "读取中…" meanwhile: a server that is slow or hangs holds up neither this
// window nor the others, and the window may be closed while it waits.
class StockWindow : public QWidget
{
    Q_OBJECT

public:
    // Asks for the file to export to; empty when the user declines.
    using PathPrompt = std::function<QString(QWidget *parent)>;

    StockWindow(Register &numbers, PrintService &printing, QWidget *parent = nullptr);
    ~StockWindow() override;

    void setPathPrompt(PathPrompt prompt) { m_pathPrompt = std::move(prompt); }

    // Reads the ranges again.
    void refresh();
    const std::vector<StockRange> &ranges() const { return m_ranges; }
    QTableWidget *rangeTable() const { return m_rangeTable; }
    QTableView *numberTable() const { return m_numberTable; }

    // "领用登记": the range typed above the table.
    void registerRange();
    // "查看号码": the numbers of the selected range.
    void showNumbers();
    // "导出核销表" / "打印核销表": the reconciliation the choice of range or
    // period asks for.
    void exportReconciliation();
    void exportReconciliationTo(const QString &path);
    void printReconciliation();

private:
    // Asks the register; done gets the answer, an error it raises shown in
    // the error box, as is a failure unless failed takes it.
    template <typename T>
    void ask(std::function<T(RegisterStore &)> work, std::function<void(T)> done,
             std::function<void(const QString &)> failed = {});
    // "读取中…" while a request waits, else why numbers could not be read.
    void showState();
    // What the uses of the numbers first..last were, for the number view.
    void askUses(qint64 first, qint64 last, std::function<void(std::vector<UsedNumber>)> answer,
                 std::function<void()> failed);
    // select: the first number of the range to select, else -1.
    void showRanges(std::vector<StockRange> ranges, qint64 select);
    // The reconciliation and the uses of its printed and voided numbers.
    void askReconciliation(
        std::function<void(const Reconciliation &, const std::vector<UsedNumber> &)> done);
    int selectedRange() const;

    Register &m_register;
    PrintService &m_printing;
    PathPrompt m_pathPrompt;
    std::vector<StockRange> m_ranges;
    // Only the latest reading of the ranges is shown.
    quint64 m_rangesAsked = 0;
    int m_waiting = 0;
    QString m_numbersFailure;

    QLabel *m_source = nullptr;
    QLabel *m_state = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QDateEdit *m_receivedOn = nullptr;
    QLineEdit *m_receivedBy = nullptr;
    QTableWidget *m_rangeTable = nullptr;
    QTableView *m_numberTable = nullptr;
    NumberStatesModel *m_numbers = nullptr;
    QRadioButton *m_byRange = nullptr;
    QRadioButton *m_byPeriod = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
};
