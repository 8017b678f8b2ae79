#pragma once

#include "print/PageRenderer.h"

#include <QAbstractScrollArea>
#include <functional>
#include <optional>

class ReportPage;

// The page of the preview: the A4 sheet, white with a thin shadow, centred on
// a grey ground, drawn by the same routine that prints it. At zoom 1 the
// sheet is as large on the screen as on paper; a zoom that makes it larger
// than the view scrolls, with the scroll bars, the wheel, the keys or by
// dragging the page with the mouse. Only the part of the view that needs it
// is painted again.
class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The page must outlive the view or the next setPage.
    explicit PagePreview(const ReportPage &page, QWidget *parent = nullptr);

    const ReportPage &page() const { return m_page; }
    void setPage(const ReportPage &page);

    Backdrop backdrop() const { return m_backdrop; }
    void setBackdrop(Backdrop backdrop);

    qreal zoomFactor() const { return m_zoom; }
    // Keeps what is in the middle of the view there, as far as the page
    // reaches.
    void setZoomFactor(qreal factor);

    // Where the sheet is drawn, in the coordinates of the viewport.
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize pageSize() const;
    int margin() const;
    // The sheet with its grey margin: what the scroll bars scroll over.
    QSize groundSize() const;
    QPoint groundOrigin() const;
    void updateScrollBars();

    std::reference_wrapper<const ReportPage> m_page;
    Backdrop m_backdrop = Backdrop::None;
    qreal m_zoom = 1;
    std::optional<QPoint> m_dragFrom;
};
