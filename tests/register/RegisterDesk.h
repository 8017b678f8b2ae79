#pragma once

#include "TempFolder.h"
#include "desk/DeskServices.h"
#include "itinerary/ItineraryFields.h"
#include "print/PrintJournal.h"
#include "print/PrintService.h"
#include "register/Register.h"
#include "settings/PrivateConfig.h"
#include "settings/SettingDeclarations.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

// One desk as the program makes it, in a folder of its own: its settings name
// the register (the shared one at uri, or the journal when uri is empty) and
// the desk, and the desk's services are made from them; its print service
// prints to the private scheduler's "PDF". The agent's answers to the
// questions on a number are set beforehand; the questions are kept.
class RegisterDesk
{
public:
    RegisterDesk(const QString &uri, const QString &desk)
        : m_folder(uri, desk), m_desk(m_folder.path())
    {
        m_service.setPrinterLookup([] { return QStringLiteral("PDF"); });
        m_service.setNumberQuestions(
            {[this](const NumberUse &use) {
                 m_asked.append(Register::usedNumberQuestion(use));
                 return m_printAgain;
             },
             [this](const QString &serialNumber, const StockGap &gap) {
                 m_asked.append(Register::outsideStockQuestion(serialNumber, gap));
                 return m_printOutside;
             },
             [this] {
                 m_asked.append(Register::withoutNumberQuestion());
                 return m_printWithoutNumber;
             }});
    }

    void setSerialNumber(const QString &serial)
    {
        m_fields.setText(QStringLiteral("edtSerNo"), serial);
    }
    QString serialNumber() const { return m_fields.text(QStringLiteral("edtSerNo")); }

    bool waitForServer(int ms = 20000)
    {
        return QTest::qWaitFor([this] { return m_register->serverAvailable(); }, ms);
    }
    // Until that many jobs have ended.
    bool waitForEnds(qsizetype count, int ms = 120000)
    {
        return QTest::qWaitFor([&] { return m_ended.size() >= count; }, ms);
    }
    PrintOutcome ended(qsizetype i) const { return m_ended.at(i).at(0).value<PrintOutcome>(); }
    QStringList refusals() const
    {
        QStringList reasons;
        for (const QList<QVariant> &refused : m_notSent)
            reasons.append(QString::number(int(refused.at(0).value<PrintService::Refusal>())));
        return reasons;
    }

    // The lists and the settings, before the desk is made from them.
    struct DeskFolder : TempFolder
    {
        DeskFolder(const QString &uri, const QString &desk)
        {
            copyDeliveredLists();
            PrivateConfig(true, path())
                .setTexts({{Setting::registerUri.key, uri}, {Setting::desk.key, desk}});
        }
    };

    DeskFolder m_folder;
    DeskServices m_desk;
    ItineraryFields &m_fields = m_desk.fields();
    PrintService &m_service = m_desk.printing();
    Register *const m_register = &m_desk.numberRegister();
    bool m_printAgain = false;
    bool m_printOutside = false;
    bool m_printWithoutNumber = false;
    QStringList m_asked;
    QSignalSpy m_ended{&m_service, &PrintService::jobEnded};
    QSignalSpy m_notSent{&m_service, &PrintService::notSent};
    QSignalSpy m_errors{&m_service, &PrintService::errorOccurred};
};
