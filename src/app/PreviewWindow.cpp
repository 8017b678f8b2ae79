#include "app/PreviewWindow.h"

#include "app/MessageBox.h"
#include "app/PagePreview.h"
#include "common/KestranoError.h"
#include "print/PageRenderer.h"

#include <QActionGroup>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int smallestZoom = 50;
constexpr int largestZoom = 200;
constexpr int zoomStep = 10;
// Where the window system cannot maximise the window, it opens this share of
// the screen's free area.
constexpr qreal unmaximisedShare = 0.9;

QToolButton *toolButton(const QString &name, const QString &text, const QString &hint,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAccessibleDescription(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

PreviewWindow::PreviewWindow(const ReportPage &page, std::function<void()> print, QWidget *parent)
    : QWidget(parent, Qt::Window), m_print(std::move(print))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("预览"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program, open previews or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The page is drawn on the screen only; printing goes through m_print.
    m_preview = new PagePreview(page, this);
    m_preview->setObjectName(QStringLiteral("QRPreview"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(m_preview, 1);

    setZoomPercent(100);

    if (const QScreen *desktop = screen()) {
        const QRect free = desktop->availableGeometry();
        resize((QSizeF(free.size()) * unmaximisedShare).toSize());
        move(free.center() - rect().center());
    }
}

const ReportPage &PreviewWindow::page() const
{
    return m_preview->page();
}

void PreviewWindow::setPage(const ReportPage &page)
{
    m_preview->setPage(page);
}

void PreviewWindow::buildToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    layout()->addWidget(toolBar);

    m_zoom100 = toolButton(QStringLiteral("Zoom100"), QStringLiteral("100%"),
                           QStringLiteral("原始比例"), toolBar);
    m_zoom100->setCheckable(true);
    connect(m_zoom100, &QToolButton::clicked, this, [this] { setZoomPercent(100); });
    toolBar->addWidget(m_zoom100);

    m_zoomMenu = toolButton(QStringLiteral("SpeedButton1"), QStringLiteral("比例"),
                            QStringLiteral("比例显示"), toolBar);
    m_zoomMenu->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_zoomMenu);
    auto *factors = new QActionGroup(menu);
    for (int percent = smallestZoom; percent <= largestZoom; percent += zoomStep) {
        QAction *factor = menu->addAction(QString::number(percent) + u'%');
        factor->setCheckable(true);
        factor->setData(percent);
        factors->addAction(factor);
        connect(factor, &QAction::triggered, this, [this, percent] { setZoomPercent(percent); });
    }
    m_zoomMenu->setMenu(menu);
    toolBar->addWidget(m_zoomMenu);

    // The boxes of the values under them; only ever on the screen.
    m_backdrop = toolButton(QStringLiteral("Backdrop"), QStringLiteral("底图"),
                            QStringLiteral("底图"), toolBar);
    m_backdrop->setCheckable(true);
    connect(m_backdrop, &QToolButton::toggled, m_preview, [this](bool shown) {
        m_preview->setBackdrop(shown ? Backdrop::ValueBoxes : Backdrop::None);
    });
    m_backdrop->setChecked(true);
    toolBar->addWidget(m_backdrop);

    QToolButton *print = toolButton(QStringLiteral("Print"), QStringLiteral("打印"),
                                    QStringLiteral("打印"), toolBar);
    connect(print, &QToolButton::clicked, this, &PreviewWindow::printPage);
    toolBar->addWidget(print);

    toolBar->addSeparator();

    QToolButton *close = toolButton(QStringLiteral("ExitButton"), QStringLiteral("关闭"),
                                    QStringLiteral("关闭"), toolBar);
    close->setFont(QFont(QStringLiteral("宋体"), 9));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    toolBar->addWidget(close);
}

int PreviewWindow::zoomPercent() const
{
    return int(std::lround(m_preview->zoomFactor() * 100));
}

void PreviewWindow::setZoomPercent(int percent)
{
    m_preview->setZoomFactor(percent / 100.0);
    m_zoom100->setChecked(percent == 100);
    for (QAction *factor : m_zoomMenu->menu()->actions())
        factor->setChecked(factor->data().toInt() == percent);
}

void PreviewWindow::printPage()
{
    try {
        if (m_print)
            m_print();
    } catch (const KestranoError &error) {
        MessageBox::showError(this, error.message());
    }
}
