#include "app/OnlineQueryPanel.h"

#include "app/FieldWidgets.h"
#include "app/MessageBox.h"
#include "app/NamedWidgets.h"
#include "common/TextRules.h"
#include "desk/DeskServices.h"
#include "online/ResultPage.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

OnlineQueryPanel::OnlineQueryPanel(DeskServices &desk, FieldWidgets &widgets, QWidget *parent)
    : QGroupBox(QStringLiteral("信息提取"), parent), m_desk(desk)
{
    labelAt(QStringLiteral("票号："), this, QRect(14, 26, 66, 20));
    labelAt(QStringLiteral("旅客姓名："), this, QRect(14, 56, 66, 20));
    labelAt(QStringLiteral("验证码："), this, QRect(14, 86, 66, 20));
    const struct
    {
        Field field;
        QRect geometry;
    } inputs[] = {{Field::QueryTicketNumber, QRect(82, 24, 200, 22)},
                  {Field::QueryPassenger, QRect(82, 54, 200, 22)},
                  {Field::Captcha, QRect(82, 84, 100, 22)}};
    for (const auto &input : inputs) {
        QWidget *edit = widgets.widget(input.field);
        edit->setParent(this);
        edit->setGeometry(input.geometry);
    }

    m_captcha = new QLabel(this);
    m_captcha->setObjectName(QStringLiteral("Image1"));
    m_captcha->setAccessibleName(QStringLiteral("验证码图片"));
    m_captcha->setAccessibleDescription(QStringLiteral("Image1"));
    m_captcha->setToolTip(QStringLiteral("点击重新获取验证码"));
    m_captcha->setCursor(Qt::PointingHandCursor);
    m_captcha->setScaledContents(true);
    m_captcha->setFrameShape(QFrame::Box);
    m_captcha->setGeometry(190, 81, 69, 28);
    m_captcha->installEventFilter(this);
    m_captchaBox = widgets.widget(Field::Captcha);
    m_captchaBox->installEventFilter(this);

    m_query = namedButton(QStringLiteral("Button2"), QStringLiteral("提取信息"), this);
    m_query->setGeometry(82, 116, 100, 26);
    connect(m_query, &QPushButton::clicked, this,
            [this] { MessageBox::guarded(window(), [this] { startQuery(); }); });
    m_cancel = namedButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), this);
    m_cancel->setGeometry(190, 116, 69, 26);
    m_cancel->setShortcut(Qt::Key_Escape);
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelRequest(); });

    VerificationService &service = m_desk.verification();
    connect(&service, &VerificationService::captchaFetched, this,
            &OnlineQueryPanel::captchaFetched);
    connect(&service, &VerificationService::answered, this, &OnlineQueryPanel::queryAnswered);
    connect(&service, &VerificationService::failed, this, &OnlineQueryPanel::requestFailed);
}

bool OnlineQueryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_captcha && event->type() == QEvent::MouseButtonRelease) {
        MessageBox::guarded(window(), [this] { fetchCaptcha(); });
        return true;
    }
    if (watched == m_captchaBox && event->type() == QEvent::FocusIn) {
        // The focus coming back with the window (after a message box, say)
        // is no entering of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            MessageBox::guarded(window(), [this] { fetchCaptcha(); });
    }
    return QGroupBox::eventFilter(watched, event);
}

void OnlineQueryPanel::fetchCaptcha()
{
    // The box taking the focus while a request runs starts nothing.
    if (m_desk.verification().isRunning())
        return;
    m_desk.verification().fetchCaptcha();
    showRequestRunning(true);
}

void OnlineQueryPanel::startQuery()
{
    const ItineraryFields &fields = m_desk.fields();
    const struct
    {
        Field field;
        const char *message;
    } required[] = {{Field::QueryTicketNumber, "请输入票号！"},
                    {Field::QueryPassenger, "请输入旅客姓名！"},
                    {Field::Captcha, "请输入验证码！"}};
    for (const auto &input : required) {
        if (trimmed(fields.text(input.field)).isEmpty()) {
            MessageBox::showMessage(window(), QString::fromUtf8(input.message));
            return;
        }
    }
    if (m_desk.verification().isRunning())
        return;
    // A ticket number or name pasted with blanks around it is not the one
    // the service knows.
    m_desk.verification().query(trimmed(fields.text(Field::QueryTicketNumber)),
                                trimmed(fields.text(Field::QueryPassenger)),
                                fields.text(Field::Captcha));
    showRequestRunning(true);
}

void OnlineQueryPanel::cancelRequest()
{
    m_desk.verification().cancel();
    showRequestRunning(false);
}

void OnlineQueryPanel::showRequestRunning(bool running)
{
    QWidget *mainWindow = window();
    if (running) {
        // Disabling the focused button would hand the focus on to the next
        // control, where a second key press would act on something else.
        if (m_query->hasFocus())
            m_query->clearFocus();
        mainWindow->setCursor(Qt::BusyCursor);
    } else {
        mainWindow->unsetCursor();
    }
    m_query->setEnabled(!running);
    m_captcha->setEnabled(!running);
    // Afterwards the focus comes back to "提取信息" rather than moving on
    // from "取消" into the PNR box.
    if (!running &&
        (m_cancel->hasFocus() || (mainWindow->isActiveWindow() && !mainWindow->focusWidget())))
        m_query->setFocus(Qt::OtherFocusReason);
    m_cancel->setEnabled(running);
}

void OnlineQueryPanel::captchaFetched(const QImage &picture)
{
    showRequestRunning(false);
    m_captcha->setPixmap(QPixmap::fromImage(picture));
}

void OnlineQueryPanel::queryAnswered(const QString &page)
{
    showRequestRunning(false);
    MessageBox::guarded(window(), [this, &page] {
        if (parseResultPage(m_desk.fields(), page)) {
            // The receipt is the service's now: what the display lacked is
            // no longer what is on screen.
            m_desk.fields().markMissing({});
            Q_EMIT receiptFilled();
            return;
        }
        // The captcha was used up: a new one comes at once, so the next try
        // does not fail the same way.
        fetchCaptcha();
        MessageBox::showMessage(window(), QStringLiteral("提取失败！"));
    });
}

void OnlineQueryPanel::requestFailed(const QString &message)
{
    showRequestRunning(false);
    MessageBox::showError(window(), message);
}
