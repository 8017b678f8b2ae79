#pragma once

#include "itinerary/IssueDate.h"
#include "itinerary/ItineraryFields.h"
#include "net/HttpClient.h"
#include "online/VerificationService.h"
#include "pnr/PassengerChooser.h"
#include "print/PrintService.h"
#include "reference/ReferenceList.h"
#include "register/Register.h"
#include "settings/SettingsLocation.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class EntriesAutoSave;

// Everything one desk works with, made once when the program starts and
// before any window, and ended after the last one: the receipt with its
// passengers and date of issue, the city and airline lists, the print
// service and the register of numbers it asks, the HTTP client and the
// verification service, and the receipt kept across runs. The windows are
// views on it and take it by reference; nothing here knows a widget.
//
// A service is added here, beside the others, and reaches the windows
// through its accessor.
class DeskServices : public QObject
{
    Q_OBJECT

public:
    // programFolder holds city.txt and air.txt; settings says where the
    // settings file is. Made ready at once: the lists read, the register set
    // up from the settings (the journal when they name none or cannot be
    // read), the pick-lists filled, the receipt restored when it is
    // remembered, the date of issue today. What went wrong on the way is in
    // startNotices(); the rest is set up all the same.
    DeskServices(const QString &programFolder, const SettingsLocation &settings);
    // The settings file beside the lists, as in a portable copy.
    explicit DeskServices(const QString &programFolder);
    ~DeskServices() override;

    DeskServices(const DeskServices &) = delete;
    DeskServices &operator=(const DeskServices &) = delete;

    // What the agent must be told about the start (an unreadable settings
    // file, a missing list, a settings folder moved), in the order it
    // happened; empty when all went well.
    const QStringList &startNotices() const { return m_startNotices; }

    const QString &programFolder() const { return m_programFolder; }
    const SettingsLocation &settings() const { return m_settings; }
    ItineraryFields &fields() { return m_fields; }
    PassengerChooser &passengers() { return m_passengers; }
    IssueDate &issueDate() { return m_issueDate; }
    const ReferenceList &cityNames() const { return m_cityNames; }
    const ReferenceList &airNames() const { return m_airNames; }
    PrintService &printing() { return m_printService; }
    Register &numberRegister() { return *m_register; }
    HttpClient &httpClient() { return m_httpClient; }
    VerificationService &verification() { return m_verification; }

    // The remembered fields to the settings file, in one replacement of it,
    // as at every exit. Raises KestranoError when the file cannot be written.
    void saveEntries();

Q_SIGNALS:
    // The receipt could not be kept on disk while the agent works; said once
    // until a save succeeds again.
    void entriesNotSaved(const QString &reason);

private:
    void start();
    // The register of receipt numbers that every print asks: the shared
    // one at uri (the setting "register") when set, else the journal.
    void setUpRegister(const QString &uri, const QString &desk);

    QString m_programFolder;
    SettingsLocation m_settings;
    QStringList m_startNotices;
    ItineraryFields m_fields;
    PassengerChooser m_passengers{m_fields};
    IssueDate m_issueDate{m_fields};
    ReferenceList m_cityNames;
    ReferenceList m_airNames;
    // After the fields, which it prints: it goes first.
    PrintService m_printService{m_fields, m_settings.folder};
    HttpClient m_httpClient; // its cookies live as long as the desk
    VerificationService m_verification{m_httpClient, m_settings};
    std::unique_ptr<EntriesAutoSave> m_autoSave;
    // After the print service, which asks it: it goes first.
    std::unique_ptr<Register> m_register;
};
