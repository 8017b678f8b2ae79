#include "app/MainWindow.h"

#include "app/DateBox.h"
#include "app/FieldWidgets.h"
#include "app/JournalWindow.h"
#include "app/StockWindow.h"
#include "app/MessageBox.h"
#include "app/NamedWidgets.h"
#include "app/OnlineQueryPanel.h"
#include "app/ReceiptPanel.h"
#include "app/SamplePnr.h"
#include "app/SettingsDialog.h"
#include "app/TerminalFont.h"
#include "app/WindowFont.h"
#include "common/AppTitle.h"
#include "common/Messages.h"
#include "desk/DeskServices.h"
#include "itinerary/SerialNumber.h"
#include "pnr/PnrParser.h"
#include "pnr/TicketConversion.h"
#include "pnr/TicketDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr QSize clientSize(911, 620);

} // namespace

MainWindow::MainWindow(DeskServices &desk, QWidget *parent)
    : QWidget(parent), m_desk(desk), m_printing(desk.printing(), desk.passengers(), this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(appTitle());
    setFont(windowFont());
    setFixedSize(clientSize);

    m_widgets = std::make_unique<FieldWidgets>(m_desk.fields(), this);
    m_onlineQuery = new OnlineQueryPanel(m_desk, *m_widgets, this);
    m_onlineQuery->setGeometry(8, 4, 380, 152);
    connect(m_onlineQuery, &OnlineQueryPanel::receiptFilled, this, [this] {
        m_conversion.reset();
        showStatus();
    });
    buildPnrGroup();
    buildReceiptTab();
    buildBottom();
    setFocusOrder();

    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    askNumberQuestionsHere();
    connect(&m_desk.numberRegister(), &Register::statusChanged, this, &MainWindow::showStatus);
    connect(&m_desk, &DeskServices::entriesNotSaved, this,
            [this](const QString &reason) { MessageBox::showError(this, reason); });
    for (const QString &notice : m_desk.startNotices())
        MessageBox::showError(this, notice);
}

MainWindow::~MainWindow()
{
    // They read the journal, which goes with the desk.
    delete m_journalWindow.data();
    delete m_stockWindow.data();
    MessageBox::guarded(this, [this] { m_desk.saveEntries(); });
}

QPushButton *MainWindow::addButton(const QString &name, const QString &caption, QWidget *parent,
                                   const QRect &geometry)
{
    QPushButton *button = namedButton(name, caption, parent);
    button->setGeometry(geometry);
    return button;
}

void MainWindow::buildPnrGroup()
{
    auto *group = new QGroupBox(QStringLiteral("PNR信息"), this);
    group->setGeometry(396, 4, 507, 152);
    auto *memo = m_widgets->as<QPlainTextEdit>(fieldName(Field::PnrText));
    memo->setParent(group);
    memo->setGeometry(8, 20, 491, 78);
    memo->setTabChangesFocus(true);
    // The terminal's columns line up only unwrapped and in a monospaced font.
    memo->setFont(terminalFont());
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette green = memo->palette();
    green.setColor(QPalette::Text, Qt::darkGreen);
    memo->setPalette(green);

    labelAt(QStringLiteral("选择乘客"), group, QRect(8, 112, 56, 20));
    auto *passenger = m_widgets->as<QComboBox>(fieldName(Field::PassengerChoice));
    passenger->setParent(group);
    passenger->setGeometry(66, 110, 170, 22);
    // Choosing, also the entry already shown, puts the passenger into the receipt.
    connect(passenger, &QComboBox::activated, this, [this](int index) {
        MessageBox::guarded(this, [this, index] { choosePassenger(index); });
    });

    QPushButton *convert = addButton(QStringLiteral("Button3"), QStringLiteral("PNR信息转"), group,
                                     QRect(250, 108, 90, 26));
    connect(convert, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { convertPnr(); }); });
    QPushButton *clear = addButton(QStringLiteral("Button4"), QStringLiteral("清除"), group,
                                   QRect(348, 108, 70, 26));
    connect(clear, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { clearPnrText(); }); });
    QPushButton *sample = addButton(QStringLiteral("Button8"), QStringLiteral("示例"), group,
                                    QRect(426, 108, 70, 26));
    connect(sample, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { showSamplePnr(); }); });
}

void MainWindow::buildReceiptTab()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->setGeometry(8, 162, 895, 392);
    // Made inside the window, so that the field controls moved into it keep
    // the window's font and are not laid out again for another.
    auto *receipt = new ReceiptPanel(*m_widgets, m_tabs);
    receipt->setObjectName(QStringLiteral("TabSheet1"));
    m_tabs->addTab(receipt, QStringLiteral("机票信息单打印") + QString(14, u' '));

    showSerialNumberForm();
    connect(&m_desk.fields(), &ItineraryFields::textChanged, this, [this](const QString &name) {
        if (name == fieldName(Field::SerialNumber))
            showSerialNumberForm();
    });

    for (Field red : {Field::TotalCurrency, Field::Total}) {
        QWidget *box = m_widgets->widget(red);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, Qt::red);
        box->setPalette(palette);
    }

    // The switch sits in the tab strip, to the right of the receipt's tab.
    auto *international = m_widgets->as<QCheckBox>(fieldName(Field::International));
    international->setParent(this);
    const QRect tab = m_tabs->tabBar()->tabRect(0);
    const QSize size = international->sizeHint();
    international->setGeometry(m_tabs->x() + tab.right() + 8,
                               m_tabs->y() + tab.top() + (tab.height() - size.height()) / 2,
                               size.width(), size.height());
    international->raise();

    QWidget *mark = m_widgets->widget(fieldName(Field::InternationalMark));
    mark->setVisible(m_desk.fields().international());
    connect(&m_desk.fields(), &ItineraryFields::internationalChanged, mark, &QWidget::setVisible);
}

void MainWindow::buildBottom()
{
    // The status line: what the printer is doing while the window stays
    // usable, and what the last conversion found. Two lines high, down to
    // the warning below, for the buttons leave it no more width.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setGeometry(8, 557, 337, 36);
    m_status->setWordWrap(true);

    QPushButton *printAllButton = addButton(
        QStringLiteral("btnPrintAll"), QStringLiteral("全部打印"), this, QRect(351, 560, 100, 28));
    QPushButton *preview = addButton(QStringLiteral("btnReport"), QStringLiteral("打印预览"), this,
                                     QRect(463, 560, 100, 28));
    QPushButton *print = addButton(QStringLiteral("btnPrint"), QStringLiteral("直接打印"), this,
                                   QRect(575, 560, 100, 28));
    QPushButton *journal = addButton(QStringLiteral("btnJournal"), QStringLiteral("打印记录"), this,
                                     QRect(687, 560, 100, 28));
    QPushButton *settings = addButton(QStringLiteral("Button6"), QStringLiteral("设置"), this,
                                      QRect(799, 560, 100, 28));
    connect(preview, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { previewReceipt(); }); });
    connect(print, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { printDirect(); }); });
    connect(printAllButton, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { printAll(); }); });
    connect(journal, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { showJournal(); }); });
    connect(settings, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(this, [this] { openSettings(); }); });

    // One job at a time: the print buttons wait for the sheet.
    connect(&m_desk.printing(), &PrintService::busyChanged, this,
            [this, print, printAllButton](bool busy) {
                print->setEnabled(!busy);
                printAllButton->setEnabled(!busy);
                showStatus();
            });
    connect(&m_desk.printing(), &PrintService::journalChanged, this, [this] {
        if (m_journalWindow)
            m_journalWindow->refresh();
    });

    auto *warning = new QLabel(
        QStringLiteral(
            "警告:"
            "本打印功能仅限于打印旅客的普通行程单信息，如自行非法使用，产生的后果与本软件无关。"),
        this);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setGeometry(8, 596, 895, 18);
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    warning->setPalette(red);
}

void MainWindow::setFocusOrder()
{
    QStringList order = {fieldName(Field::QueryTicketNumber),
                         fieldName(Field::QueryPassenger),
                         fieldName(Field::Captcha),
                         QStringLiteral("Button2"),
                         QStringLiteral("btnCancel"),
                         fieldName(Field::PnrText),
                         fieldName(Field::PassengerChoice),
                         QStringLiteral("Button3"),
                         QStringLiteral("Button4"),
                         QStringLiteral("Button8"),
                         fieldName(Field::SerialNumber),
                         fieldName(Field::Passenger),
                         fieldName(Field::IdNumber),
                         fieldName(Field::Endorsement),
                         fieldName(Field::Pnr)};
    for (int row = 1; row <= 4; ++row) {
        for (Field field : {Field::Terminal, Field::From, Field::FromCode, Field::Carrier,
                            Field::Flight, Field::Seat, Field::Date, Field::Time, Field::FareBasis,
                            Field::NotValidBefore, Field::NotValidAfter, Field::Allowance})
            order.append(fieldName({field, row}));
    }
    order.append(fieldName({Field::From, 5}));
    // Each amount after its currency or tax code.
    for (Field field : {Field::FareCurrency, Field::Fare, Field::AirportTaxCode, Field::AirportTax,
                        Field::FuelSurchargeCode, Field::FuelSurcharge, Field::OtherTaxCode,
                        Field::OtherTax, Field::TotalCurrency, Field::Total, Field::TicketNumber,
                        Field::CheckCode, Field::Information, Field::Insurance})
        order.append(fieldName(field));
    for (FieldKey key :
         {FieldKey(Field::AgentCode, 1), FieldKey(Field::InternationalMark),
          FieldKey(Field::AgentCode, 2), FieldKey(Field::IssuedBy), FieldKey(Field::DateOfIssue)})
        order.append(fieldName(key));
    for (const char *button : {"btnPrintAll", "btnReport", "btnPrint", "btnJournal", "Button6"})
        order.append(QString::fromLatin1(button));

    QWidget *previous = nullptr;
    for (const QString &name : order) {
        QWidget *next = m_widgets->widget(name);
        if (!next)
            next = findChild<QWidget *>(name);
        if (previous && next)
            QWidget::setTabOrder(previous, next);
        if (next)
            previous = next;
    }
}

void MainWindow::askNumberQuestionsHere()
{
    m_desk.printing().setNumberQuestions(
        {[this](const NumberUse &use) {
             return MessageBox::askYesNo(this, Register::usedNumberQuestion(use));
         },
         [this](const QString &serialNumber, const StockGap &gap) {
             return MessageBox::askYesNo(this, Register::outsideStockQuestion(serialNumber, gap));
         },
         [this] { return MessageBox::askYesNo(this, Register::withoutNumberQuestion()); },
         [this](const QString &passenger, const QString &ticketNumber) {
             return MessageBox::askYesNo(this,
                                         Messages::receiptPrintedQuestion(passenger, ticketNumber));
         }});
}

void MainWindow::showStatus()
{
    // What is happening now comes first.
    QStringList now;
    if (m_desk.printing().busy())
        now.append(QStringLiteral("正在打印…"));
    const QString registerText = m_desk.numberRegister().statusText();
    if (!registerText.isEmpty())
        now.append(registerText);
    const QString report = m_conversion ? m_conversion->text() : QString();

    // Two lines at most: a third would crowd the buttons' row.
    const auto fits = [this](const QString &text, int lines) {
        const QFontMetrics metrics = m_status->fontMetrics();
        return metrics
                   .boundingRect(QRect(0, 0, m_status->contentsRect().width(), 100 * lines),
                                 Qt::TextWordWrap, text)
                   .height() <= lines * metrics.lineSpacing();
    };
    QStringList candidates;
    if (now.isEmpty()) {
        // A long report breaks after what was read rather than inside a word.
        candidates = {report, QString(report).replace(u'；', QStringLiteral("；\n"))};
        if (!fits(report, 1))
            candidates.removeFirst();
    } else if (!report.isEmpty()) {
        // Beside what is happening now if there is room, else in the tip
        // until it is over.
        const QString happening = now.join(QStringLiteral("；"));
        candidates = {happening + u'\n' + report, happening + u'　' + report, happening};
    } else {
        candidates = {now.join(QStringLiteral("；"))};
    }
    QString shown = candidates.last();
    for (const QString &candidate : candidates) {
        if (fits(candidate, 2)) {
            shown = candidate;
            break;
        }
    }
    m_status->setText(shown);

    // The tip holds all of it: why the server is away, the whole report.
    QStringList tip;
    if (!registerText.isEmpty())
        tip.append(m_desk.numberRegister().unavailableReason());
    if (!report.isEmpty())
        tip.append(report);
    // A tip that looks like markup is shown as markup: then the server's
    // words are turned into text that only reads as itself.
    const QString tipText = tip.join(u'\n');
    m_status->setToolTip(Qt::mightBeRichText(tipText) ? Qt::convertFromPlainText(tipText)
                                                      : tipText);
}

void MainWindow::convertPnr()
{
    const auto keepWithdrawn = [this](const TicketDisplay &ticket) {
        return MessageBox::askYesNo(
            this, Messages::ticketWithdrawnQuestion(ticket.passenger, ticket.ticketNumber));
    };
    // Nothing at all when the agent keeps none of the tickets pasted.
    if (std::optional<ConversionReport> report =
            convertPaste(m_desk.fields().text(Field::PnrText), m_desk.fields(), m_desk.passengers(), m_desk.airNames(),
                         m_desk.cityNames(), keepWithdrawn)) {
        m_conversion = report;
        showStatus();
    }
}

void MainWindow::choosePassenger(int index)
{
    m_desk.passengers().choosePassenger(index);
    // Another passenger's receipt may lack other values: their ID, their
    // ticket number.
    if (m_conversion) {
        // A ticket's entry has segments of its own.
        const QList<PassengerChooser::Entry> &entries = m_desk.passengers().entries();
        const bool ticket = index >= 0 && index < entries.size() && entries.at(index).info.journey;
        m_conversion = markWhatIsMissing(m_desk.fields(), m_conversion->passengers,
                                         ticket ? entries.at(index).info.journey->segments
                                                : m_conversion->segments);
        showStatus();
    }
}

void MainWindow::showSerialNumberForm()
{
    // Red while the advance after printing could not read the number.
    const bool malformed = isMalformedSerialNumber(m_desk.fields().text(Field::SerialNumber));
    QWidget *box = m_widgets->widget(fieldName(Field::SerialNumber));
    QPalette palette = box->palette();
    const QColor normal = this->palette().color(QPalette::Text);
    palette.setColor(QPalette::Text, malformed ? QColor(Qt::red) : normal);
    box->setPalette(palette);
}

bool MainWindow::serialNumberConfirmed()
{
    if (!isMalformedSerialNumber(m_desk.fields().text(Field::SerialNumber)))
        return true;
    return MessageBox::askOkCancel(
        this, QStringLiteral("印刷序列格式不对，打印后不会自动加一。继续打印？"), appTitle());
}

void MainWindow::previewReceipt()
{
    m_desk.issueDate().followCalendar();
    m_printing.preview(this);
}

void MainWindow::printDirect()
{
    m_desk.issueDate().followCalendar();
    if (!serialNumberConfirmed())
        return;
    m_desk.printing().printDirect();
}

void MainWindow::printAll()
{
    m_desk.issueDate().followCalendar();
    if (!serialNumberConfirmed())
        return;
    m_printing.printAll();
}

void MainWindow::showJournal()
{
    if (!m_journalWindow) {
        m_journalWindow = new JournalWindow(m_desk.printing().journal(), m_desk.fields(), this);
        m_journalWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_journalWindow->setStockOpener([this] { showStock(); });
    } else {
        m_journalWindow->refresh();
    }
    m_journalWindow->show();
    m_journalWindow->raise();
    m_journalWindow->activateWindow();
}

JournalWindow *MainWindow::journalWindow() const
{
    return m_journalWindow.data();
}

void MainWindow::showStock()
{
    if (!m_stockWindow) {
        m_stockWindow = new StockWindow(m_desk.numberRegister(), m_desk.printing(), this);
        m_stockWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The window opens at once; the ranges show when the register answers,
    // a server that cannot be reached says why in a box over it.
    m_stockWindow->refresh();
    m_stockWindow->show();
    m_stockWindow->raise();
    m_stockWindow->activateWindow();
}

StockWindow *MainWindow::stockWindow() const
{
    return m_stockWindow.data();
}

void MainWindow::clearPnrText()
{
    m_desk.fields().setText(Field::PnrText, QString());
}

void MainWindow::openSettings()
{
    // Nothing is reloaded afterwards: new pick-list entries appear at the
    // next start, print settings at the next print or preview.
    SettingsDialog dialog(m_desk.settings().folder, this);
    dialog.setPagePrint([this](const ReportPage &page) { return m_desk.printing().printPage(page); });
    dialog.exec();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_firstPaintDone)
        return;
    m_firstPaintDone = true;
    // Jobs that the last run did not see end: their rows are completed as
    // the print system reports them. Opening the journal for that (a
    // database driver and its files) waits until the window is on screen;
    // a print, or the journal's window, asked for before then looks them up
    // first on its own.
    QTimer::singleShot(0, this, [this] {
        MessageBox::guarded(this, [this] { m_desk.printing().completeUnfinishedRows(); });
    });
}

void MainWindow::showSamplePnr()
{
    MessageBox::showTerminalText(this, samplePnrText());
}
