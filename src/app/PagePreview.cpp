#include "app/PagePreview.h"

#include "print/ReportPage.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollBar>

#include <algorithm>

namespace {

// The ground around the sheet and its margin, a 25th of the sheet's long
// side, as the preview has always shown them.
const QColor groundColour(160, 160, 164);
constexpr qreal marginShare = 1.0 / 25;
// The shadow falls to the right and below, a hundredth of the sheet's width.
constexpr qreal shadowShare = 1.0 / 100;
const QColor shadowColour(Qt::black);
// A click of the scroll bars' arrows moves a 20th of the view.
constexpr int stepsPerView = 20;

void drawShadow(QPainter &painter, const QRect &page)
{
    const int width = std::max(2, qRound(page.width() * shadowShare));
    const QRect right(page.right() + 1, page.top() + width, width, page.height() - width);
    const QRect below(page.left() + width, page.bottom() + 1, page.width() - width, width);
    const QRect corner(page.right() + 1, page.bottom() + 1, width, width);

    QLinearGradient fadeRight(right.topLeft(), right.topRight() + QPoint(1, 0));
    fadeRight.setColorAt(0, shadowColour);
    fadeRight.setColorAt(1, Qt::transparent);
    painter.fillRect(right, fadeRight);

    QLinearGradient fadeDown(below.topLeft(), below.bottomLeft() + QPoint(0, 1));
    fadeDown.setColorAt(0, shadowColour);
    fadeDown.setColorAt(1, Qt::transparent);
    painter.fillRect(below, fadeDown);

    QRadialGradient fadeCorner(corner.topLeft(), width);
    fadeCorner.setColorAt(0, shadowColour);
    fadeCorner.setColorAt(1, Qt::transparent);
    painter.fillRect(corner, fadeCorner);
}

} // namespace

PagePreview::PagePreview(const ReportPage &page, QWidget *parent)
    : QAbstractScrollArea(parent), m_page(page)
{
    // paintEvent covers every pixel it is asked for: nothing to clear first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::OpenHandCursor);
    updateScrollBars();
}

void PagePreview::setPage(const ReportPage &page)
{
    m_page = page;
    viewport()->update(pageRect());
}

void PagePreview::setBackdrop(Backdrop backdrop)
{
    if (backdrop == m_backdrop)
        return;
    m_backdrop = backdrop;
    viewport()->update(pageRect());
}

void PagePreview::setZoomFactor(qreal factor)
{
    if (factor == m_zoom)
        return;
    // The point in the middle of the view, as a share of the ground.
    const QSizeF ground = groundSize();
    const QPointF middle =
        QPointF(viewport()->width(), viewport()->height()) / 2 - QPointF(groundOrigin());
    const QPointF share(middle.x() / ground.width(), middle.y() / ground.height());

    m_zoom = factor;
    // Showing or hiding a scroll bar resizes the view: it is measured after.
    updateScrollBars();
    const QSize zoomed = groundSize();
    horizontalScrollBar()->setValue(qRound(share.x() * zoomed.width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(qRound(share.y() * zoomed.height() - viewport()->height() / 2.0));
    viewport()->update();
}

QRect PagePreview::pageRect() const
{
    return QRect(groundOrigin() + QPoint(margin(), margin()), pageSize());
}

QSize PagePreview::pageSize() const
{
    // The page's layout pixels are 96 to the inch; the screen's are its own.
    const QSizeF sheet = ReportPage::sheet().size();
    return QSize(
        qRound(sheet.width() * viewport()->logicalDpiX() / ReportPage::pixelsPerInch * m_zoom),
        qRound(sheet.height() * viewport()->logicalDpiY() / ReportPage::pixelsPerInch * m_zoom));
}

int PagePreview::margin() const
{
    const QSize page = pageSize();
    return qRound(std::max(page.width(), page.height()) * marginShare);
}

QSize PagePreview::groundSize() const
{
    return pageSize() + 2 * QSize(margin(), margin());
}

QPoint PagePreview::groundOrigin() const
{
    // Centred where it is smaller than the view; scrolled where it is larger.
    const QSize ground = groundSize();
    const QSize view = viewport()->size();
    return QPoint(ground.width() < view.width() ? (view.width() - ground.width()) / 2
                                                : -horizontalScrollBar()->value(),
                  ground.height() < view.height() ? (view.height() - ground.height()) / 2
                                                  : -verticalScrollBar()->value());
}

void PagePreview::updateScrollBars()
{
    const QSize ground = groundSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, ground.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / stepsPerView));
    verticalScrollBar()->setRange(0, std::max(0, ground.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / stepsPerView));
}

void PagePreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), groundColour);
    const QRect page = pageRect();
    drawShadow(painter, page);
    const QRect exposed = event->rect() & page;
    if (exposed.isEmpty())
        return;
    painter.fillRect(exposed, Qt::white);
    // Nothing beyond the sheet's edge, which paper would not show either.
    painter.setClipRect(exposed);
    painter.translate(page.topLeft());
    painter.scale(m_zoom, m_zoom);
    renderPage(m_page, painter, m_backdrop);
}

void PagePreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PagePreview::scrollContentsBy(int dx, int dy)
{
    // Moves what is drawn already; only the uncovered strip is painted.
    viewport()->scroll(dx, dy);
}

void PagePreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_dragFrom = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void PagePreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - *m_dragFrom;
    m_dragFrom = event->position().toPoint();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
}

void PagePreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragFrom) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragFrom.reset();
    viewport()->setCursor(Qt::OpenHandCursor);
}
