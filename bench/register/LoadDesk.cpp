#include "LoadDesk.h"

#include "WholeReceipt.h"
#include "common/KestranoError.h"
#include "itinerary/ItineraryFields.h"
#include "itinerary/SerialNumber.h"
#include "print/PrintJournal.h"
#include "print/ReceiptRecord.h"
#include "register/Register.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonValue>
#include <QtCore/qtestsupport_core.h>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

using Claim = NumberRegister::Claim;

constexpr qint64 firstNumber = 3300000000;
// Past the shared stretch, each desk of a pair has this many numbers of its
// own, more than it can need.
constexpr qint64 ownNumbers = 2 * LoadDesk::receipts;
constexpr qint64 pairNumbers = 1000;
static_assert(LoadDesk::sharedStretch + 2 * ownNumbers <= pairNumbers);

// The numbers a desk tries, in turn: the stretch it shares with its
// neighbour, then its own. A number another print has taken is passed over
// for the next, as an agent who answers "否" to the question would.
class DeskNumbers
{
public:
    explicit DeskNumbers(int desk)
        : m_shared(firstNumber + desk / 2 * pairNumbers),
          m_own(m_shared + LoadDesk::sharedStretch + desk % 2 * ownNumbers)
    {}

    qint64 next()
    {
        const qint64 tried = m_tried++;
        return tried < LoadDesk::sharedStretch ? m_shared + tried
                                               : m_own + tried - LoadDesk::sharedStretch;
    }

private:
    qint64 m_shared;
    qint64 m_own;
    qint64 m_tried = 0;
};

const char *answerName(Claim claim)
{
    switch (claim) {
    case Claim::Granted:
        return "granted";
    case Claim::Taken:
        return "taken";
    case Claim::Unavailable:
        break;
    }
    return "unavailable";
}

// The register's part of each print, one after another: the claim, and on
// a number granted (or a server that cannot be asked) the journal's row begun
// and finished as printed, and the register told. Each claim is timed from
// the call to its answer, which comes from the event loop.
class DeskPrints
{
public:
    DeskPrints(int desk, PrintJournal &journal, Register &numbers, ReceiptRecord receipt)
        : m_numbers(desk), m_journal(journal), m_register(numbers), m_receipt(std::move(receipt))
    {}

    // Runs the event loop until every receipt is printed.
    void run()
    {
        QEventLoop loop;
        m_done = [&loop] { loop.quit(); };
        next();
        loop.exec();
    }

    const QByteArray &report() const { return m_report; }

private:
    void next()
    {
        if (m_printed == LoadDesk::receipts) {
            m_report += "printed " + QByteArray::number(m_printed) + ' ' +
                        QByteArray::number(LoadDesk::steadyMicroseconds()) + '\n';
            m_done();
            return;
        }
        const qint64 number = m_numbers.next();
        const QString serialNumber = serialDigits(number) + QStringLiteral(" 3");
        const QString documentName = PrintJournal::newDocumentName(QStringLiteral("行程单"));
        const auto claimed = std::chrono::steady_clock::now();
        m_register.claim(number, serialNumber, documentName,
                         [this, number, serialNumber, documentName,
                          claimed](Claim claim, const std::optional<NumberUse> &) {
                             const auto waited = std::chrono::steady_clock::now() - claimed;
                             answered(claim, waited, number, serialNumber, documentName);
                         });
    }

    void answered(Claim claim, std::chrono::nanoseconds waited, qint64 number,
                  const QString &serialNumber, const QString &documentName)
    {
        m_report += "claim " + QByteArray::number(qint64(waited.count())) + ' ' +
                    answerName(claim) + ' ' + QByteArray::number(number) + ' ' +
                    documentName.toUtf8() + '\n';
        if (claim != Claim::Taken) {
            m_receipt.serialNumber = serialNumber;
            m_receipt.fields.insert(QStringLiteral("edtSerNo"), serialNumber);
            const qint64 row = m_journal.begin(m_receipt, QStringLiteral("PDF"), documentName);
            m_journal.finish(row, PrintJournal::Outcome::Printed);
            m_register.journalChanged();
            ++m_printed;
        }
        next();
    }

    DeskNumbers m_numbers;
    PrintJournal &m_journal;
    Register &m_register;
    ReceiptRecord m_receipt;
    int m_printed = 0;
    QByteArray m_report;
    std::function<void()> m_done;
};

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// Reads lines of the standard input up to this one; false at its end.
bool waitForLine(const std::string &expected)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == expected)
            return true;
    }
    return false;
}

} // namespace

QString LoadDesk::deskName(int index)
{
    return QStringLiteral("柜台%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

int LoadDesk::run(const QStringList &arguments)
{
    const int index = arguments.value(0).toInt();
    const QString uri = arguments.value(1);
    const QString folder = arguments.value(2);
    const QString desk = deskName(index);
    try {
        PrintJournal journal(folder);
        journal.setDesk(desk);
        Register numbers([&journal]() -> PrintJournal & { return journal; }, folder, desk, uri);
        if (!QTest::qWaitFor([&] { return numbers.serverAvailable(); }, 60000)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(desk),
                         qPrintable(numbers.unavailableReason()));
            return 1;
        }
        say("ready\n");
        if (!waitForLine("go"))
            return 1;

        ItineraryFields fields;
        fillWholeReceipt(fields);
        DeskPrints prints(index, journal, numbers, ReceiptRecord::of(fields));
        prints.run();
        say(prints.report());
        // The register's thread sends the journal meanwhile.
        waitForLine("quit");
        return 0;
    } catch (const KestranoError &error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(desk), qPrintable(error.message()));
        return 1;
    }
}
