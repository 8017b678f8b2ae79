#include "Conversion.h"
#include "Strings.h"

#include <gtest/gtest.h>

// A ticket display pasted into the PNR box: what tells it from a booking,
// the coupons' states, the question before a withdrawn ticket is filled in,
// each ticket's own journey when several are pasted, the mark of a receipt
// printed before, and the report on what it could not read. The receipts
// whole displays give are in the fixtures (ticket_display_*).

namespace {

const QDate today(2026, 12, 10);

QString display(const char *name)
{
    return readFixture(QStringLiteral("ticket_display_%1.pnr").arg(QLatin1String(name)));
}

struct Converted
{
    FixtureLists lists;
    ItineraryFields fields;
    PassengerChooser passengers{fields};
    QStringList asked; // the passengers whose withdrawn ticket was asked about

    std::optional<ConversionReport> convert(const QString &text, bool keep = false)
    {
        return convertPaste(
            text, fields, passengers, lists.airNames, lists.cityNames,
            [this, keep](const TicketDisplay &ticket) {
                asked.append(ticket.passenger);
                return keep;
            },
            today);
    }
    QString text(const char *name) const { return fields.text(QString::fromLatin1(name)); }
};

TEST(TicketDisplay, IsToldFromABookingByItsShape)
{
    const struct
    {
        const char *name;
        QString text;
        bool ticket;
    } cases[] = {
        {"a ticket display", display("one_way"), true},
        {"its words run together on one line",
         display("one_way").replace(u'\n', u' ').replace(QStringLiteral("  "), QStringLiteral(" ")),
         true},
        {"a booking", readFixture(QStringLiteral("round_trip.pnr")), false},
        {"a booking's remark naming an origin",
         QStringLiteral(" 1.WANG/JIAN\n 2.RMK ORG/DST: PEK/SHA ISSUED LATER\n"), false},
        {"nothing", QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isTicketDisplay(c.text), c.ticket) << c.name;
}

TEST(TicketDisplay, ReadsEachCouponsStateAsTheDisplayWordsIt)
{
    const struct
    {
        const char *written;
        CouponStatus status;
    } states[] = {
        {"OPEN FOR USE", CouponStatus::OpenForUse}, {"USED/FLOWN", CouponStatus::Used},
        {"CHECKED IN", CouponStatus::Used},         {"LIFT/BOARDED", CouponStatus::Used},
        {"REFUNDED", CouponStatus::Refunded},       {"VOID", CouponStatus::Void},
        {"EXCHANGED", CouponStatus::Exchanged},     {"FIM EXCH", CouponStatus::Exchanged},
        {"SUSPENDED", CouponStatus::Other},
    };
    for (const auto &state : states) {
        const QString text = display("one_way").replace(QStringLiteral("OPEN FOR USE"),
                                                        QString::fromLatin1(state.written));
        const QList<TicketDisplay> tickets = readTicketDisplays(text, today);
        ASSERT_EQ(tickets.size(), 1) << state.written;
        ASSERT_EQ(tickets.first().coupons.size(), 1) << state.written;
        EXPECT_EQ(tickets.first().coupons.first().status, state.status) << state.written;
        EXPECT_EQ(tickets.first().coupons.first().statusText, QString::fromLatin1(state.written));
        // Refunded or void throughout, the ticket is withdrawn.
        EXPECT_EQ(tickets.first().isWithdrawn(),
                  state.status == CouponStatus::Refunded || state.status == CouponStatus::Void)
            << state.written;
    }
}

// A refunded or voided ticket is filled in only when the agent says so;
// when none of the tickets pasted is kept, the receipt stays as it was.
TEST(TicketDisplay, AWithdrawnTicketIsFilledInOnlyWhenKept)
{
    const QString voided =
        display("one_way").replace(QStringLiteral("OPEN FOR USE"), QStringLiteral("VOID"));
    const QString refunded =
        display("with_id").replace(QStringLiteral("OPEN FOR USE"), QStringLiteral("REFUNDED"));
    {
        Converted receipt;
        receipt.fields.setText(QStringLiteral("edtPassenger"), QStringLiteral("TYPED"));
        EXPECT_FALSE(receipt.convert(voided + refunded, false));
        EXPECT_EQ(receipt.asked, u8list({"王建国", "李晓梅"}));
        EXPECT_EQ(receipt.text("edtPassenger"), QStringLiteral("TYPED"));
        EXPECT_TRUE(receipt.passengers.entries().isEmpty());
    }
    {
        Converted receipt;
        const std::optional<ConversionReport> report = receipt.convert(voided, true);
        ASSERT_TRUE(report);
        EXPECT_EQ(receipt.text("edtPassenger"), u8s("王建国"));
        EXPECT_EQ(receipt.text("edtFlight1"), QStringLiteral("CA1501"));
    }
    {
        // Only the withdrawn one is asked about and left out.
        Converted receipt;
        const std::optional<ConversionReport> report =
            receipt.convert(voided + display("exchanged"), false);
        ASSERT_TRUE(report);
        EXPECT_EQ(receipt.asked, u8list({"王建国"}));
        EXPECT_EQ(receipt.fields.passengerEntries(), u8list({"赵雪梅"}));
        EXPECT_EQ(report->passengers, 1);
    }
}

// Tickets pasted together: choosing one puts its whole journey on the
// receipt, rows the other had emptied, and its mark of a receipt printed
// before; the receipt cleared loses the mark.
TEST(TicketDisplay, EachChosenTicketShowsItsOwnJourney)
{
    Converted receipt;
    ASSERT_TRUE(receipt.convert(display("round_trip") + display("one_way")));
    ASSERT_EQ(receipt.fields.passengerEntries(), u8list({"刘思远", "王建国"}));
    const struct
    {
        int entry;
        const char *flight2, *air2, *from3, *basis1, *notAfter1, *pnr;
        bool printedBefore;
    } choices[] = {
        {0, "MU5406", "东方航空", "上海虹桥", "M", "28DEC", "KT2D9V", true},
        {1, "", "VOID", "VOID", "YB", "18DEC", "PQ4R7T", false},
        {0, "MU5406", "东方航空", "上海虹桥", "M", "28DEC", "KT2D9V", true},
    };
    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.entry);
        receipt.passengers.choosePassenger(choice.entry);
        EXPECT_EQ(receipt.text("edtFlight2"), u8s(choice.flight2));
        EXPECT_EQ(receipt.text("cboAir2"), u8s(choice.air2));
        EXPECT_EQ(receipt.text("edtFrom3"), u8s(choice.from3));
        EXPECT_EQ(receipt.text("edtBasts1"), u8s(choice.basis1));
        EXPECT_EQ(receipt.text("edtNotValidAfter1"), u8s(choice.notAfter1));
        EXPECT_EQ(receipt.text("edtPnr"), u8s(choice.pnr));
        EXPECT_EQ(receipt.fields.receiptPrintedBefore(), choice.printedBefore);
    }
    clearItinerary(receipt.fields);
    EXPECT_FALSE(receipt.fields.receiptPrintedBefore());
}

// A ",F" display's ID goes to the ticket it names, wherever it was pasted;
// one that names none, to the display it follows.
TEST(TicketDisplay, TheIdOfAnIdDisplayGoesToItsTicket)
{
    const QString withId = display("with_id");
    const qsizetype split = withId.indexOf(QStringLiteral(">DETR:TN/880-2362044519,F"));
    ASSERT_GT(split, 0);
    const QString idDisplay = withId.mid(split);
    const QString ticket = withId.left(split);
    const QString unnamed = QStringLiteral("FOID:PP E12345678\n");
    const struct
    {
        const char *name;
        QString text;
        QStringList ids; // of 王建国 and 李晓梅
    } cases[] = {
        {"before both", idDisplay + display("one_way") + ticket,
         {QString(), QStringLiteral("460100199203150048")}},
        {"between them", ticket + idDisplay + display("one_way"),
         {QString(), QStringLiteral("460100199203150048")}},
        {"naming no ticket, after a display", display("one_way") + unnamed + ticket,
         {QStringLiteral("E12345678"), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ids(2);
        for (const TicketDisplay &read : readTicketDisplays(c.text, today)) {
            if (read.passenger == u8s("王建国"))
                ids[0] = read.id;
            else if (read.passenger == u8s("李晓梅"))
                ids[1] = read.id;
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// What the display does not give, or gives in a form that cannot be read,
// is reported and marked as the booking's conversion does it.
TEST(TicketDisplay, WhatCannotBeReadIsReportedAsForABooking)
{
    const struct
    {
        const char *name;
        QString text;
        const char *report;
    } cases[] = {
        {"a whole display", display("with_id"), "已转换：1 位旅客，1 个航段"},
        // The taxes alone make the total, as the amounts of a booking would.
        {"a coupon line garbled, the fare and total lines lost",
         display("one_way")
             .replace(QStringLiteral("CA    1501  Y"), QStringLiteral("C?    15?1  Y"))
             .replace(QStringLiteral("FARE:"), QStringLiteral("F4RE:"))
             .replace(QStringLiteral("TOTAL:"), QStringLiteral("T0TAL:")),
         "已转换：1 位旅客，0 个航段；未找到：证件号码、航班、票价"},
        {"the name and number lost",
         display("exchanged")
             .replace(QStringLiteral("PASSENGER:"), QStringLiteral("PASENGER"))
             .replace(QStringLiteral("TKTN:"), QStringLiteral("TKT"))
             .replace(QStringLiteral(">DETR:TN/999-2361907718\n"), QString()),
         "已转换：1 位旅客，1 个航段；未找到：姓名、证件号码、票号"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Converted receipt;
        const std::optional<ConversionReport> report = receipt.convert(c.text);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text(), u8s(c.report));
        for (const FieldKey &key : report->missing)
            EXPECT_TRUE(receipt.fields.isMarkedMissing(key)) << fieldName(key).toStdString();
    }
}

} // namespace
