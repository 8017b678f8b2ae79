#pragma once

#include <QGroupBox>

class DeskServices;
class FieldWidgets;
class QImage;
class QLabel;
class QPushButton;

// "信息提取": the ticket number, the passenger's name and the captcha for
// TravelSky's verification service, its picture, "提取信息" and "取消". The
// service's answer fills the receipt; the window stays usable while a request
// runs, but nothing that would start another one can be used, and "取消" can.
class OnlineQueryPanel : public QGroupBox
{
    Q_OBJECT

public:
    // The three inputs are the field controls of widgets, moved into the panel.
    OnlineQueryPanel(DeskServices &desk, FieldWidgets &widgets, QWidget *parent = nullptr);

    // A click on the captcha picture or the captcha box taking the focus:
    // starts fetching a new captcha picture from the verification service.
    void fetchCaptcha();
    // "提取信息": checks the three inputs and starts the query of the
    // verification service; its answer fills the receipt when it comes.
    void startQuery();
    // "取消" or Esc: ends the request running at once, changing nothing.
    void cancelRequest();

Q_SIGNALS:
    // The service's answer is on the receipt now.
    void receiptFilled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRequestRunning(bool running);
    void captchaFetched(const QImage &picture);
    void queryAnswered(const QString &page);
    void requestFailed(const QString &message);

    DeskServices &m_desk;
    QWidget *m_captchaBox = nullptr;
    QLabel *m_captcha = nullptr;
    QPushButton *m_query = nullptr;
    QPushButton *m_cancel = nullptr;
};
