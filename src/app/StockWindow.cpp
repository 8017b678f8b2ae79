#include "app/StockWindow.h"

#include "app/MessageBox.h"
#include "app/NamedWidgets.h"
#include "app/NumberStatesModel.h"
#include "common/KestranoError.h"
#include "common/Messages.h"
#include "common/SafeSave.h"
#include "common/TextRules.h"
#include "itinerary/SerialNumber.h"
#include "print/PrintService.h"
#include "register/ReconciliationSheet.h"
#include "register/Register.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString askPath(QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("导出核销表"),
                                        QStringLiteral("核销表.csv"),
                                        QStringLiteral("CSV (*.csv)"));
}

QLineEdit *numberBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setMaxLength(10);
    box->setPlaceholderText(QStringLiteral("十位数字"));
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), box));
    return box;
}

QDateEdit *dateBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

} // namespace

StockWindow::StockWindow(Register &numbers, PrintService &printing, QWidget *parent)
    : QWidget(parent, Qt::Window), m_register(numbers), m_printing(printing), m_pathPrompt(&askPath)
{
    setObjectName(QStringLiteral("stockWindow"));
    setWindowTitle(QStringLiteral("票证管理"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 620);

    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("registerLabel"));
    m_source->setTextFormat(Qt::PlainText);
    const QString desk = foreignText(m_register.desk(), 64);
    m_source->setText(m_register.shared() ? QStringLiteral("登记服务器：%1（柜台 %2）")
                                                .arg(foreignText(m_register.name(), 200), desk)
                                          : QStringLiteral("本机登记（柜台 %1）").arg(desk));

    auto *receive = new QGroupBox(QStringLiteral("领用登记"), this);
    m_first = numberBox(QStringLiteral("firstNumberBox"), QStringLiteral("起始号"), receive);
    m_last = numberBox(QStringLiteral("lastNumberBox"), QStringLiteral("终止号"), receive);
    m_receivedOn = dateBox(QStringLiteral("receivedOnBox"), QStringLiteral("领用日期"), receive);
    m_receivedBy = new QLineEdit(receive);
    m_receivedBy->setObjectName(QStringLiteral("receivedByBox"));
    m_receivedBy->setAccessibleName(QStringLiteral("领用人"));
    QPushButton *add =
        namedButton(QStringLiteral("addRangeButton"), QStringLiteral("登记"), receive);
    auto *receiveLayout = new QHBoxLayout(receive);
    for (const auto &[caption, widget] :
         std::initializer_list<std::pair<const char *, QWidget *>>{{"起始号：", m_first},
                                                                   {"终止号：", m_last},
                                                                   {"领用日期：", m_receivedOn},
                                                                   {"领用人：", m_receivedBy}}) {
        auto *label = new QLabel(QString::fromUtf8(caption), receive);
        label->setBuddy(widget);
        receiveLayout->addWidget(label);
        receiveLayout->addWidget(widget);
    }
    receiveLayout->addWidget(add);

    m_rangeTable = new QTableWidget(0, 9, this);
    m_rangeTable->setObjectName(QStringLiteral("rangeTable"));
    m_rangeTable->setAccessibleName(QStringLiteral("号段"));
    m_rangeTable->setHorizontalHeaderLabels(
        {QStringLiteral("起始号"), QStringLiteral("终止号"), QStringLiteral("领用日期"),
         QStringLiteral("领用人"), QStringLiteral("张数"),
         Reconciliation::caption(Reconciliation::State::Printed),
         Reconciliation::caption(Reconciliation::State::Voided),
         Reconciliation::caption(Reconciliation::State::Unused),
         Reconciliation::caption(Reconciliation::State::Missing)});
    m_rangeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rangeTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rangeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rangeTable->verticalHeader()->hide();
    const int widths[] = {100, 100, 90, 90, 70, 70, 70, 70, 70};
    for (int column = 0; column < 9; ++column)
        m_rangeTable->setColumnWidth(column, widths[column]);

    m_numbers = new NumberStatesModel(this);
    m_numberTable = new QTableView(this);
    m_numberTable->setObjectName(QStringLiteral("numberTable"));
    m_numberTable->setAccessibleName(QStringLiteral("号码"));
    m_numberTable->setModel(m_numbers);
    m_numberTable->verticalHeader()->hide();
    m_numberTable->horizontalHeader()->setStretchLastSection(true);
    m_numberTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int numberWidths[] = {170, 90, 140, 120, 120};
    for (int column = 0; column < 5; ++column)
        m_numberTable->setColumnWidth(column, numberWidths[column]);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("stateLabel"));
    // A failure's reason may carry what the server wrote.
    m_state->setTextFormat(Qt::PlainText);

    QPushButton *numbersButton =
        namedButton(QStringLiteral("showNumbersButton"), QStringLiteral("查看号码"), this);
    QPushButton *refreshButton =
        namedButton(QStringLiteral("refreshButton"), QStringLiteral("刷新"), this);

    auto *account = new QGroupBox(QStringLiteral("核销表"), this);
    m_byRange = new QRadioButton(QStringLiteral("选中的号段"), account);
    m_byRange->setObjectName(QStringLiteral("byRangeButton"));
    m_byRange->setChecked(true);
    m_byPeriod = new QRadioButton(QStringLiteral("期间"), account);
    m_byPeriod->setObjectName(QStringLiteral("byPeriodButton"));
    m_from = dateBox(QStringLiteral("fromDateBox"), QStringLiteral("从"), account);
    m_from->setDate(QDate::currentDate().addDays(1 - QDate::currentDate().day()));
    m_to = dateBox(QStringLiteral("toDateBox"), QStringLiteral("至"), account);
    QPushButton *exportButton = namedButton(QStringLiteral("exportReconciliationButton"),
                                            QStringLiteral("导出核销表"), account);
    QPushButton *printButton = namedButton(QStringLiteral("printReconciliationButton"),
                                           QStringLiteral("打印核销表"), account);
    auto *accountLayout = new QHBoxLayout(account);
    accountLayout->addWidget(m_byRange);
    accountLayout->addWidget(m_byPeriod);
    accountLayout->addWidget(m_from);
    accountLayout->addWidget(new QLabel(QStringLiteral("至"), account));
    accountLayout->addWidget(m_to);
    accountLayout->addStretch(1);
    accountLayout->addWidget(exportButton);
    accountLayout->addWidget(printButton);

    connect(add, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { registerRange(); }); });
    connect(numbersButton, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { showNumbers(); }); });
    connect(m_rangeTable, &QTableWidget::cellDoubleClicked, this,
            [this] { MessageBox::guarded(this, [this] { showNumbers(); }); });
    connect(refreshButton, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { refresh(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { exportReconciliation(); }); });
    connect(printButton, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { printReconciliation(); }); });

    auto *rangeButtons = new QHBoxLayout;
    rangeButtons->addWidget(m_source, 1);
    rangeButtons->addWidget(m_state);
    rangeButtons->addWidget(refreshButton);
    rangeButtons->addWidget(numbersButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(receive);
    layout->addWidget(m_rangeTable, 2);
    layout->addLayout(rangeButtons);
    layout->addWidget(m_numberTable, 3);
    layout->addWidget(account);
}

StockWindow::~StockWindow() = default;

template <typename T>
void StockWindow::ask(std::function<T(RegisterStore &)> work, std::function<void(T)> done,
                      std::function<void(const QString &)> failed)
{
    ++m_waiting;
    showState();
    // The answer comes only while this window lives.
    m_register.ask<T>(
        this, std::move(work),
        [this, done = std::move(done)](T answer) {
            --m_waiting;
            showState();
            MessageBox::guarded(this, [&] { done(std::move(answer)); });
        },
        [this, failed = std::move(failed)](const QString &reason) {
            --m_waiting;
            showState();
            if (failed)
                failed(reason);
            else
                MessageBox::showError(this, reason);
        });
}

void StockWindow::showState()
{
    m_state->setText(m_waiting > 0 ? QStringLiteral("读取中…") : m_numbersFailure);
}

void StockWindow::refresh()
{
    const quint64 asked = ++m_rangesAsked;
    ask<std::vector<StockRange>>([](RegisterStore &store) { return store.ranges(); },
                                 [this, asked](std::vector<StockRange> ranges) {
                                     if (asked == m_rangesAsked)
                                         showRanges(std::move(ranges), -1);
                                 });
}

void StockWindow::showRanges(std::vector<StockRange> ranges, qint64 select)
{
    m_ranges = std::move(ranges);
    m_rangeTable->setRowCount(int(m_ranges.size()));
    for (int row = 0; row < int(m_ranges.size()); ++row) {
        const StockRange &range = m_ranges[size_t(row)];
        const QString cells[] = {
            serialDigits(range.first),         serialDigits(range.last),
            foreignText(range.receivedOn, 32), foreignText(range.receivedBy, 64),
            QString::number(range.size()),     QString::number(range.printed),
            QString::number(range.voided),     QString::number(range.unused),
            QString::number(range.missing)};
        for (int column = 0; column < 9; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_rangeTable->setItem(row, column, item);
        }
        if (range.first == select)
            m_rangeTable->selectRow(row);
    }
    if (!m_ranges.empty() && selectedRange() < 0)
        m_rangeTable->selectRow(0);
}

int StockWindow::selectedRange() const
{
    const QModelIndexList rows = m_rangeTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void StockWindow::registerRange()
{
    StockRange range;
    if (m_first->text().size() != 10 || m_last->text().size() != 10)
        throw KestranoError(Messages::stockRangeInvalid());
    range.first = m_first->text().toLongLong();
    range.last = m_last->text().toLongLong();
    range.receivedOn = m_receivedOn->date().toString(Qt::ISODate);
    range.receivedBy = m_receivedBy->text().trimmed();
    // The ranges as they are once it is in, in the same request.
    const quint64 asked = ++m_rangesAsked;
    ask<std::vector<StockRange>>(
        [range, desk = m_register.desk()](RegisterStore &store) {
            store.addRange(range, desk);
            return store.ranges();
        },
        [this, asked, first = range.first](std::vector<StockRange> ranges) {
            m_register.rangesChanged();
            // What was typed stays, for the agent to mend, unless it is in.
            m_first->clear();
            m_last->clear();
            if (asked == m_rangesAsked)
                showRanges(std::move(ranges), first);
        });
}

void StockWindow::showNumbers()
{
    const int row = selectedRange();
    if (row < 0) {
        MessageBox::showMessage(this, QStringLiteral("请先选中一个号段。"));
        return;
    }
    const StockRange range = m_ranges[size_t(row)];
    ask<Reconciliation>(
        [range](RegisterStore &store) { return store.reconcileRange(range.first, range.last); },
        [this, last = range.last](Reconciliation account) {
            m_numbersFailure.clear();
            showState();
            m_numbers->setAccount(account, last,
                                  [this](qint64 first, qint64 last, auto answer, auto failed) {
                                      askUses(first, last, std::move(answer), std::move(failed));
                                  });
        });
}

void StockWindow::askUses(qint64 first, qint64 last,
                          std::function<void(std::vector<UsedNumber>)> answer,
                          std::function<void()> failed)
{
    // A block that cannot be read leaves its rows blank and says why beside
    // the buttons: a box for every block shown would bury the window.
    ask<std::vector<UsedNumber>>(
        [first, last](RegisterStore &store) { return store.usesBetween(first, last); },
        std::move(answer),
        [this, failed = std::move(failed)](const QString &reason) {
            failed();
            m_numbersFailure = reason;
            showState();
        });
}

void StockWindow::askReconciliation(
    std::function<void(const Reconciliation &, const std::vector<UsedNumber> &)> done)
{
    std::function<Reconciliation(RegisterStore &)> reconcile;
    if (m_byPeriod->isChecked()) {
        const QDate from = m_from->date();
        const QDate to = m_to->date();
        if (from > to)
            throw KestranoError(Messages::periodBackwards());
        reconcile = [from, to](RegisterStore &store) { return store.reconcilePeriod(from, to); };
    } else {
        const int row = selectedRange();
        if (row < 0)
            throw KestranoError(Messages::noRangeSelected());
        const StockRange &range = m_ranges[size_t(row)];
        reconcile = [first = range.first, last = range.last](RegisterStore &store) {
            return store.reconcileRange(first, last);
        };
    }
    using Account = std::pair<Reconciliation, std::vector<UsedNumber>>;
    ask<Account>(
        [reconcile = std::move(reconcile)](RegisterStore &store) {
            Reconciliation account = reconcile(store);
            std::vector<UsedNumber> uses = store.usesOf(account);
            return Account{std::move(account), std::move(uses)};
        },
        [done = std::move(done)](Account account) { done(account.first, account.second); });
}

void StockWindow::exportReconciliation()
{
    const QString path = m_pathPrompt ? m_pathPrompt(this) : QString();
    if (!path.isEmpty())
        exportReconciliationTo(path);
}

void StockWindow::exportReconciliationTo(const QString &path)
{
    askReconciliation([path](const Reconciliation &account, const std::vector<UsedNumber> &uses) {
        const QString failure = saveFileAtomically(path, account.csv(uses));
        if (!failure.isEmpty())
            throw KestranoError(Messages::registerExportFailed(path, failure));
    });
}

void StockWindow::printReconciliation()
{
    askReconciliation([this](const Reconciliation &account, const std::vector<UsedNumber> &uses) {
        m_printing.printDocument(
            reconciliationPdf(account, uses, m_register.name(), m_register.desk()),
            QStringLiteral("核销表"));
    });
}
