#include "register/ReconciliationSheet.h"

#include "common/FontStandIns.h"
#include "common/TextRules.h"
#include "itinerary/SerialNumber.h"
#include "print/PagePdf.h"
#include "register/Reconciliation.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <span>
#include <vector>

namespace {

constexpr int resolution = 300; // dots per inch
constexpr qreal marginMm = 15;

// The printed numbers' table and the voided numbers': each number, then
// these columns of its use.
constexpr ReceiptColumn printedColumns[] = {
    ReceiptColumn::Time,         ReceiptColumn::Desk,  ReceiptColumn::Passenger,
    ReceiptColumn::TicketNumber, ReceiptColumn::Total,
};
constexpr ReceiptColumn voidedColumns[] = {
    ReceiptColumn::Time,
    ReceiptColumn::Desk,
    ReceiptColumn::VoidReason,
};

qreal dots(qreal mm)
{
    return mm * resolution / 25.4;
}

// Writes lines and tables down the pages, starting a new page (with the
// table's header again) where the next line would not fit.
class SheetWriter
{
public:
    SheetWriter(QPdfWriter &writer, QPainter &painter)
        : m_writer(writer), m_painter(painter), m_font(installedFamily(QStringLiteral("宋体")), 10),
          m_width(m_painter.viewport().width()),
          m_bottom(m_painter.viewport().height() - dots(marginMm))
    {
        m_painter.setFont(m_font);
        m_lineHeight = QFontMetricsF(m_font, &m_writer).height() * 1.35;
        m_y = dots(marginMm);
        footer();
    }

    void title(const QString &text)
    {
        QFont big = m_font;
        big.setPointSizeF(16);
        big.setBold(true);
        m_painter.setFont(big);
        const qreal height = QFontMetricsF(big, &m_writer).height() * 1.4;
        m_painter.drawText(QRectF(left(), m_y, usable(), height), Qt::AlignCenter, text);
        m_painter.setFont(m_font);
        m_y += height;
    }

    void line(const QString &text, bool bold = false)
    {
        room(1);
        QFont font = m_font;
        font.setBold(bold);
        m_painter.setFont(font);
        cell(text, left(), usable());
        m_painter.setFont(m_font);
        m_y += m_lineHeight;
    }

    void gap() { m_y += m_lineHeight / 2; }

    // Column widths in millimetres; the header is repeated on every page.
    void table(const QStringList &header, const std::vector<qreal> &widthsMm,
               const std::vector<QStringList> &rows)
    {
        m_header = header;
        m_widths = widthsMm;
        headerRow();
        for (const QStringList &row : rows) {
            if (room(1))
                headerRow();
            cells(row);
            m_y += m_lineHeight;
        }
        m_header.clear();
        gap();
    }

private:
    qreal left() const { return dots(marginMm); }
    qreal usable() const { return m_width - 2 * dots(marginMm); }

    // A new page when lines more do not fit; true when one was begun.
    bool room(int lines)
    {
        if (m_y + lines * m_lineHeight <= m_bottom - m_lineHeight)
            return false;
        m_writer.newPage();
        ++m_page;
        m_y = dots(marginMm);
        footer();
        return true;
    }

    void footer()
    {
        m_painter.drawText(QRectF(left(), m_bottom, usable(), m_lineHeight), Qt::AlignCenter,
                           QStringLiteral("第 %1 页").arg(m_page));
    }

    void headerRow()
    {
        QFont bold = m_font;
        bold.setBold(true);
        m_painter.setFont(bold);
        cells(m_header);
        m_painter.setFont(m_font);
        const qreal under = m_y + m_lineHeight * 0.95;
        m_painter.drawLine(QPointF(left(), under), QPointF(left() + usable(), under));
        m_y += m_lineHeight;
    }

    void cells(const QStringList &row)
    {
        qreal x = left();
        for (size_t column = 0; column < m_widths.size(); ++column) {
            const qreal width = dots(m_widths[column]);
            cell(row.value(qsizetype(column)), x, width - dots(1.5));
            x += width;
        }
    }

    void cell(const QString &text, qreal x, qreal width)
    {
        const QFontMetricsF metrics(m_painter.font(), &m_writer);
        m_painter.drawText(QRectF(x, m_y, width, m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(text, Qt::ElideRight, width));
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    QFont m_font;
    qreal m_width;
    qreal m_bottom;
    qreal m_lineHeight = 0;
    qreal m_y = 0;
    int m_page = 1;
    QStringList m_header;
    std::vector<qreal> m_widths;
};

} // namespace

QByteArray reconciliationPdf(const Reconciliation &account, const std::vector<UsedNumber> &details,
                             const QString &registerName, const QString &desk)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpA4Pdf(writer, resolution, QStringLiteral("核销表"));
    {
        QPainter painter(&writer);
        SheetWriter sheet(writer, painter);
        sheet.title(QStringLiteral("行程单核销表"));
        sheet.line(QStringLiteral("范围：%1").arg(account.scope));
        sheet.line(
            QStringLiteral("登记：%1    制表：%2    %3")
                .arg(registerName, desk,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        using State = Reconciliation::State;
        QString counts = QStringLiteral("%1 %2 张    %3 %4 张    %5 %6 张")
                             .arg(Reconciliation::caption(State::Printed))
                             .arg(account.printed.size())
                             .arg(Reconciliation::caption(State::Voided))
                             .arg(account.voided.size())
                             .arg(Reconciliation::caption(State::Missing))
                             .arg(account.missingCount());
        if (account.isRange)
            counts += QStringLiteral("    %1 %2 张")
                          .arg(Reconciliation::caption(State::Unused))
                          .arg(account.unused);
        sheet.line(counts, true);
        sheet.gap();

        // A table of numbers, each with these columns of its use. What the
        // other desks wrote, through the server, goes on paper as one line
        // of text each.
        const auto numberTable = [&](const std::vector<qint64> &numbers,
                                     std::span<const ReceiptColumn> columns,
                                     const std::vector<qreal> &widthsMm) {
            std::vector<QStringList> rows;
            for (qint64 number : numbers) {
                QStringList row = {serialDigits(number)};
                if (const UsedNumber *use = Reconciliation::find(details, number)) {
                    for (ReceiptColumn column : columns)
                        row.append(foreignText(receiptColumnText(column, use->value(column)), 64));
                }
                rows.push_back(row);
            }
            sheet.table(QStringList{receiptColumnCaption(ReceiptColumn::SerialNumber)} +
                            receiptColumnCaptions(columns),
                        widthsMm, rows);
        };
        sheet.line(QStringLiteral("%1（%2 张）")
                       .arg(Reconciliation::caption(State::Printed))
                       .arg(account.printed.size()),
                   true);
        numberTable(account.printed, printedColumns, {25, 36, 32, 35, 34, 18});
        sheet.line(QStringLiteral("%1（%2 张）")
                       .arg(Reconciliation::caption(State::Voided))
                       .arg(account.voided.size()),
                   true);
        numberTable(account.voided, voidedColumns, {25, 36, 32, 87});

        std::vector<QStringList> rows;
        const QStringList runs = Reconciliation::runs(account.missing);
        for (qsizetype i = 0; i < runs.size(); i += 2)
            rows.push_back({runs.value(i), runs.value(i + 1)});
        sheet.line(QStringLiteral("%1（%2 张）")
                       .arg(Reconciliation::caption(State::Missing))
                       .arg(account.missingCount()),
                   true);
        sheet.table({QStringLiteral("号码"), QStringLiteral("号码")}, {90, 90}, rows);
    }
    return pdf;
}
