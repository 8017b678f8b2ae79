#include "app/PagePreview.h"
#include "print/ReportPage.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A page whose only content is one value box, an inch from the sheet's
// corner, an inch wide and half an inch high.
class OneBoxPage
{
public:
    OneBoxPage()
    {
        m_page.addValueBox({QStringLiteral("qlblSerNo"), QStringLiteral("印刷序列"),
                            QRectF(ReportPage::pixelsPerInch, ReportPage::pixelsPerInch,
                                   ReportPage::pixelsPerInch, ReportPage::pixelsPerInch / 2)});
    }
    const ReportPage &page() const { return m_page; }

private:
    ReportPage m_page;
};

// A view larger than the sheet at 50 % and smaller than it at 200 %.
class ShownPreview
{
public:
    explicit ShownPreview(const ReportPage &page) : m_preview(page)
    {
        m_preview.setBackdrop(Backdrop::ValueBoxes);
        m_preview.resize(1000, 1200);
        m_preview.show();
    }
    PagePreview &operator*() { return m_preview; }
    PagePreview *operator->() { return &m_preview; }

private:
    PagePreview m_preview;
};

// Where the fill of the value boxes shows in the view.
QRect greyArea(const PagePreview &preview)
{
    const QImage shot = preview.viewport()->grab().toImage();
    QRect area;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == qRgb(236, 236, 236))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The middle of the view, as a share of the sheet's width and height.
QPointF middleOfView(const PagePreview &preview)
{
    const QRect sheet = preview.pageRect();
    const QPointF middle = QRectF(preview.viewport()->rect()).center();
    return QPointF((middle.x() - sheet.left()) / sheet.width(),
                   (middle.y() - sheet.top()) / sheet.height());
}

} // namespace

// The sheet is as large as on paper times the zoom, and what is on it is
// drawn at that scale in its place, not only the white of the sheet.
TEST(PagePreview, DrawsThePageAtTheZoomsScale)
{
    const OneBoxPage page;
    for (const qreal zoom : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        ShownPreview preview(page.page());
        preview->setZoomFactor(zoom);
        preview->horizontalScrollBar()->setValue(0);
        preview->verticalScrollBar()->setValue(0);
        const qreal dotsPerInchX = preview->viewport()->logicalDpiX() * zoom;
        const qreal dotsPerInchY = preview->viewport()->logicalDpiY() * zoom;

        const QRect sheet = preview->pageRect();
        EXPECT_NEAR(sheet.width(), 210 / 25.4 * dotsPerInchX, 1);
        EXPECT_NEAR(sheet.height(), 297 / 25.4 * dotsPerInchY, 1);

        const QRect box = greyArea(*preview);
        EXPECT_NEAR(box.left() - sheet.left(), dotsPerInchX, 2);
        EXPECT_NEAR(box.top() - sheet.top(), dotsPerInchY, 2);
        EXPECT_NEAR(box.width(), dotsPerInchX, 3);
        EXPECT_NEAR(box.height(), dotsPerInchY / 2, 3);
    }
}

// A sheet smaller than the view sits in its middle; a larger one scrolls to
// each of its edges, with grey beyond them.
TEST(PagePreview, CentresASmallSheetAndScrollsALargeOneToEveryEdge)
{
    const OneBoxPage page;
    ShownPreview preview(page.page());
    const QSize view = preview->viewport()->size();

    preview->setZoomFactor(0.5);
    QRect sheet = preview->pageRect();
    EXPECT_EQ(preview->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(preview->verticalScrollBar()->maximum(), 0);
    EXPECT_NEAR(sheet.left(), view.width() - 1 - sheet.right(), 1);
    EXPECT_NEAR(sheet.top(), view.height() - 1 - sheet.bottom(), 1);

    preview->setZoomFactor(2);
    preview->horizontalScrollBar()->setValue(0);
    preview->verticalScrollBar()->setValue(0);
    sheet = preview->pageRect();
    EXPECT_GT(sheet.left(), 0);
    EXPECT_GT(sheet.top(), 0);
    EXPECT_GT(sheet.right(), preview->viewport()->width());
    EXPECT_GT(sheet.bottom(), preview->viewport()->height());
    preview->horizontalScrollBar()->setValue(preview->horizontalScrollBar()->maximum());
    preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->maximum());
    sheet = preview->pageRect();
    EXPECT_LT(sheet.right(), preview->viewport()->width() - 1);
    EXPECT_LT(sheet.bottom(), preview->viewport()->height() - 1);
}

// What is in the middle of the view stays there when the zoom changes.
TEST(PagePreview, ZoomKeepsTheMiddleOfTheView)
{
    const OneBoxPage page;
    ShownPreview preview(page.page());
    preview->setZoomFactor(1.5);
    preview->horizontalScrollBar()->setValue(preview->horizontalScrollBar()->maximum() / 3);
    preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->maximum() / 4);
    const QPointF before = middleOfView(*preview);

    preview->setZoomFactor(2);
    const QPointF after = middleOfView(*preview);
    EXPECT_NEAR(after.x(), before.x(), 0.005);
    EXPECT_NEAR(after.y(), before.y(), 0.005);
}

// The page follows the mouse that drags it.
TEST(PagePreview, DraggingMovesThePage)
{
    const OneBoxPage page;
    ShownPreview preview(page.page());
    preview->setZoomFactor(2);
    preview->horizontalScrollBar()->setValue(100);
    preview->verticalScrollBar()->setValue(100);
    const QRect before = preview->pageRect();

    QWidget *view = preview->viewport();
    const QPoint from(400, 500);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(-30, 20));
    QTest::mouseMove(view, from + QPoint(-60, 40));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(-60, 40));
    EXPECT_EQ(preview->pageRect().topLeft(), before.topLeft() + QPoint(-60, 40));
}
