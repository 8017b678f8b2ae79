#pragma once

#include "TempFolder.h"
#include "app/MainWindow.h"
#include "desk/DeskServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

// The main window, shown, on a folder of its own with the delivered lists:
// a display is pasted into its PNR box and converted with "PNR信息转".
class PastedDisplayWindow
{
public:
    PastedDisplayWindow()
    {
        m_folder.copyDeliveredLists();
        m_desk = std::make_unique<DeskServices>(m_folder.path());
        m_window = std::make_unique<MainWindow>(*m_desk);
        m_window->show();
    }

    void convert(const QString &display)
    {
        m_window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->setPlainText(display);
        m_window->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
    }

    QString text(const char *name) { return m_desk->fields().text(QString::fromLatin1(name)); }
    QComboBox *chooser()
    {
        return m_window->findChild<QComboBox *>(QStringLiteral("cboPassenger"));
    }
    QLabel *statusLine() { return m_window->findChild<QLabel *>(QStringLiteral("lblStatus")); }

    TempFolder m_folder;
    std::unique_ptr<DeskServices> m_desk;
    std::unique_ptr<MainWindow> m_window;
};
