#pragma once

#include "app/ReportPrinting.h"
#include "pnr/ConversionReport.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class DeskServices;
class FieldWidgets;
class JournalWindow;
class OnlineQueryPanel;
class StockWindow;

// The one window of the program: the ticket-query group, the PNR group and
// the on-screen receipt, with the buttons that act on them. The window is a
// view on the desk's services (made before it, ended after it) and keeps no
// data of its own.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Tells the agent what went wrong at the desk's start, in boxes over it.
    explicit MainWindow(DeskServices &desk, QWidget *parent = nullptr);
    // Saves the remembered fields, as at every exit.
    ~MainWindow() override;

    DeskServices &desk() { return m_desk; }
    OnlineQueryPanel &onlineQuery() { return *m_onlineQuery; }

    // "PNR信息转": empties the receipt but for its serial number and check
    // code, converts the whole PNR text box (a booking, or ticket displays,
    // each ticket a passenger of the chooser; a refunded or voided ticket
    // only if the agent says so), marks the fields a receipt normally holds
    // that the display did not give, and says in the status line what it
    // read and did not find.
    void convertPnr();
    // Choosing a passenger in "选择乘客" (also the one shown): puts them into
    // the receipt and marks and reports anew what their receipt lacks.
    void choosePassenger(int index);
    // "清除": empties the PNR text box and nothing else.
    void clearPnrText();
    // "示例": shows the sample PNR display.
    void showSamplePnr();
    // "打印预览": the date of issue follows the calendar, then the preview opens.
    void previewReceipt();
    // "直接打印": the date of issue follows the calendar; a serial number that
    // the advance cannot read is printed only when the agent says so.
    void printDirect();
    // "全部打印": as "直接打印", one receipt for every passenger of the chooser.
    void printAll();
    // "打印记录": the print journal's window, one at a time, not modal.
    void showJournal();
    JournalWindow *journalWindow() const;
    // "票证管理" (in the journal's window): the stock window, one at a time.
    void showStock();
    StockWindow *stockWindow() const;
    // "设置": the settings dialog, modal.
    void openSettings();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPnrGroup();
    void buildReceiptTab();
    void buildBottom();
    void setFocusOrder();
    // The agent answers the register's questions on a number in boxes over
    // this window.
    void askNumberQuestionsHere();
    void showSerialNumberForm();
    // True when the serial number is empty or of the stock's form, or when
    // the agent chooses to print a malformed one all the same.
    bool serialNumberConfirmed();
    QPushButton *addButton(const QString &name, const QString &caption, QWidget *parent,
                           const QRect &geometry);

    // The status line: "正在打印…" while a job runs and what the register
    // has to say, with the last conversion's report below when the line
    // holds both, else in its tip.
    void showStatus();

    DeskServices &m_desk;
    // Shows in boxes over this window all that the print service reports;
    // the preview windows go with it.
    ReportPrinting m_printing;
    std::unique_ptr<FieldWidgets> m_widgets;
    OnlineQueryPanel *m_onlineQuery = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_status = nullptr;
    // What the last PNR conversion read and did not find, until the receipt
    // comes from elsewhere.
    std::optional<ConversionReport> m_conversion;
    QPointer<JournalWindow> m_journalWindow;
    QPointer<StockWindow> m_stockWindow;
    bool m_firstPaintDone = false;
};
