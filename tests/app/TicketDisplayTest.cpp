#include "AnsweredBoxes.h"
#include "PastedDisplayWindow.h"
#include "PrivateCups.h"
#include "Strings.h"
#include "TempFolder.h"
#include "app/MainWindow.h"
#include "print/PrintJournal.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// Ticket displays pasted into the window's PNR box: a family's three
// tickets, each chosen and each printed with its own journey and money; the
// questions before a withdrawn ticket is filled in and before a ticket's
// receipt is printed a second time.

namespace {

QString ticketDisplay(const char *name)
{
    QFile file(
        QStringLiteral(KESTRANO_FIXTURES "/pnr/ticket_display_%1.pnr").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct FamilyTicket
{
    const char *name, *ticket, *seat, *fareBasis, *notBefore, *notAfter, *allowance, *fare,
        *airportTax, *total;
};

// As pasted, so as the chooser lists them.
const FamilyTicket family[] = {
    {"郑国栋", "7812362500371", "J", "J", "", "05JAN", "30K", "4100.00", "50.00", "4220.00"},
    {"何敏", "7812362500372", "V", "V30", "05JAN", "05JAN", "20K", "1230.00", "50.00", "1350.00"},
    {"郑小乐CHD", "7812362500373", "Y", "YCH50", "", "05JAN", "10K", "1470.00", "EXEMPT",
     "1510.00"},
};

class TicketDisplayWindow : public ::testing::Test, protected PastedDisplayWindow
{
protected:
    explicit TicketDisplayWindow(bool answer = true) : m_boxes(answer) {}

    QString status() { return statusLine()->text(); }
    QStringList asked() const
    {
        QStringList texts;
        for (const MessageBox::Shown &box : m_boxes.shown())
            texts.append(box.text);
        return texts;
    }

    AnsweredBoxes m_boxes;
};

TEST_F(TicketDisplayWindow, EachChosenFamilyMemberShowsTheirOwnTicket)
{
    convert(ticketDisplay("family"));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    ASSERT_EQ(chooser()->count(), 3);
    EXPECT_EQ(status(), u8s("已转换：3 位旅客，1 个航段；未找到：证件号码"));
    for (int i : {0, 1, 2, 1, 0}) {
        SCOPED_TRACE(i);
        while (chooser()->currentIndex() != i)
            QTest::keyClick(chooser(), i > chooser()->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        const FamilyTicket &member = family[i];
        EXPECT_EQ(text("edtPassenger"), u8s(member.name));
        EXPECT_EQ(text("edtTicketNo"), u8s(member.ticket));
        EXPECT_EQ(text("edtFlight1"), QStringLiteral("MU5803"));
        EXPECT_EQ(text("edtSeat1"), u8s(member.seat));
        EXPECT_EQ(text("edtBasts1"), u8s(member.fareBasis));
        EXPECT_EQ(text("edtNotValidBefore1"), u8s(member.notBefore));
        EXPECT_EQ(text("edtNotValidAfter1"), u8s(member.notAfter));
        EXPECT_EQ(text("edtAllow1"), u8s(member.allowance));
        EXPECT_EQ(text("edtFare"), u8s(member.fare));
        EXPECT_EQ(text("edtCAAC"), u8s(member.airportTax));
        EXPECT_EQ(text("edtTotal"), u8s(member.total));
    }
}

// "全部打印" puts three sheets to the printer, each with its member's
// ticket, fare basis, allowance and total.
TEST_F(TicketDisplayWindow, PrintAllPrintsEachTicketsOwnReceipt)
{
    SKIP_WITHOUT_PRINTER();
    convert(ticketDisplay("family"));
    m_desk->fields().setText(QStringLiteral("edtSerNo"), QStringLiteral("4440009200 0"));
    QSignalSpy ended(&m_desk->printing(), &PrintService::jobEnded);
    m_window->findChild<QPushButton *>(QStringLiteral("btnPrintAll"))->click();
    while (ended.size() < 3 && ended.wait(120000)) {
    }
    ASSERT_EQ(ended.size(), 3);
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    int pages = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto outcome = ended.at(i).front().value<PrintOutcome>();
        ASSERT_EQ(outcome.result, PrintOutcome::Result::Printed) << outcome.reason.toStdString();
        const QString document = documentOf(outcome.jobId);
        pages += pagesOf(document);
        // The page prints character by character: its words as text.
        const QString printed = textOf(document).remove(u' ').remove(u'\n');
        for (const char *value :
             {family[i].ticket, family[i].fareBasis, family[i].allowance, family[i].total})
            EXPECT_TRUE(printed.contains(u8s(value))) << value << " in " << printed.toStdString();
        const PrintJournal::Row row = m_desk->printing().journal().row(i + 1);
        EXPECT_EQ(row.record.passenger, u8s(family[i].name));
        EXPECT_EQ(row.record.ticketNumber, u8s(family[i].ticket));
        EXPECT_EQ(row.record.total, u8s(family[i].total));
    }
    EXPECT_EQ(pages, 3);
}

class TicketDisplayWindowSaysNo : public TicketDisplayWindow
{
protected:
    TicketDisplayWindowSaysNo() : TicketDisplayWindow(false) {}
};

// A voided ticket is filled in only if the agent says so: said no, the
// receipt and the chooser stay as they were.
TEST_F(TicketDisplayWindowSaysNo, AVoidedTicketAsksBeforeItIsFilledIn)
{
    convert(ticketDisplay("family"));
    convert(
        ticketDisplay("one_way").replace(QStringLiteral("OPEN FOR USE"), QStringLiteral("VOID")));
    EXPECT_EQ(asked(), QStringList{u8s("该客票已退票/作废，仍要填入吗？\n"
                                       "旅客：王建国　票号：9992361480127")});
    EXPECT_EQ(m_boxes.shown().first().kind, MessageBox::Kind::YesNo);
    EXPECT_EQ(chooser()->count(), 3);
    EXPECT_EQ(text("edtPassenger"), u8s(family[0].name));
}

// The display's mark of a receipt printed before asks before the sheet goes:
// said no, nothing is sent and the serial number stays.
TEST_F(TicketDisplayWindowSaysNo, AReceiptPrintedBeforeAsksBeforePrinting)
{
    // The question comes once the print system has a printer to send to.
    SKIP_WITHOUT_PRINTER();
    convert(ticketDisplay("round_trip"));
    m_desk->fields().setText(QStringLiteral("edtSerNo"), QStringLiteral("4440009300 2"));
    QSignalSpy refused(&m_desk->printing(), &PrintService::notSent);
    m_window->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(asked(), QStringList{u8s("该客票的行程单已打印过，仍要打印吗？\n"
                                       "旅客：刘思远　票号：7812361559034")});
    EXPECT_EQ(m_boxes.shown().first().kind, MessageBox::Kind::YesNo);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.front().front().value<PrintService::Refusal>(),
              PrintService::Refusal::ReprintDeclined);
    EXPECT_FALSE(m_desk->printing().busy());
    EXPECT_EQ(text("edtSerNo"), QStringLiteral("4440009300 2"));
}

// Said yes, it prints; a ticket without the mark is not asked about.
TEST_F(TicketDisplayWindow, AReceiptPrintedBeforePrintsWhenTheAgentSaysSo)
{
    SKIP_WITHOUT_PRINTER();
    for (const char *name : {"round_trip", "one_way"}) {
        SCOPED_TRACE(name);
        convert(ticketDisplay(name));
        const qsizetype before = m_boxes.shown().size();
        QSignalSpy ended(&m_desk->printing(), &PrintService::jobEnded);
        m_window->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
        ASSERT_TRUE(ended.wait(120000));
        EXPECT_EQ(ended.front().front().value<PrintOutcome>().result,
                  PrintOutcome::Result::Printed);
        const bool markedPrinted = QLatin1String(name) == QLatin1String("round_trip");
        EXPECT_EQ(m_boxes.shown().size() - before, markedPrinted ? 1 : 0);
    }
}

} // namespace
