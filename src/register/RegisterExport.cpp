#include "register/RegisterExport.h"

#include "common/CsvText.h"
#include "common/KestranoError.h"
#include "common/Messages.h"
#include "common/SafeSave.h"
#include "print/PrintJournal.h"
#include "register/RegisterAddress.h"
#include "register/RegisterStore.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <functional>
#include <memory>

namespace {

constexpr int connectSeconds = 10;

// Runs work on the server's tables, on a connection opened for it alone.
void onServer(const QString &uri, const std::function<void(RegisterStore &)> &work)
{
    const std::optional<RegisterAddress> address = RegisterAddress::parse(uri);
    if (!address)
        throw KestranoError(
            Messages::registerAddressInvalid(RegisterAddress::withoutUserInfo(uri)));
    const QString connection = QStringLiteral("register-command");
    QSqlDatabase db = address->addConnection(connection, connectSeconds);
    const auto close = qScopeGuard([&] {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    });
    address->open(db);
    RegisterStore store(db, RegisterStore::Kind::Shared, address->shown());
    work(store);
}

std::vector<QStringList> serverRows(const QString &uri)
{
    std::vector<QStringList> rows;
    onServer(uri, [&](RegisterStore &store) {
        store.prepare();
        rows = store.exportRows();
    });
    return rows;
}

std::vector<QStringList> journalRows(const QString &settingsFolder)
{
    // Nothing ever printed: the register is empty, and no journal is made.
    if (!QFileInfo::exists(PrintJournal::pathFor(settingsFolder)))
        return {};
    PrintJournal journal(settingsFolder);
    return RegisterStore(journal.database(), RegisterStore::Kind::Local, journal.path())
        .exportRows();
}

} // namespace

qint64 exportRegister(const Settings &settings, const QString &settingsFolder, const QString &path)
{
    // A device, a folder or a pipe of that name is no file to replace: root
    // exporting to /dev/null would otherwise put a file in the device's place.
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        throw KestranoError(Messages::registerExportFailed(path, Messages::notARegularFile()));
    std::vector<QStringList> lines = {RegisterStore::exportHeader()};
    std::vector<QStringList> rows = settings.registerUri().isEmpty()
                                        ? journalRows(settingsFolder)
                                        : serverRows(settings.registerUri());
    const qint64 count = qint64(rows.size());
    lines.insert(lines.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    const QString failure = saveFileAtomically(path, csvFile(lines));
    if (!failure.isEmpty())
        throw KestranoError(Messages::registerExportFailed(path, failure));
    return count;
}

QString initialiseRegister(const QString &uri)
{
    QString done;
    onServer(uri, [&](RegisterStore &store) {
        store.initialise();
        done = Messages::registerInitialised(store.name(), RegisterStore::schemaVersion,
                                             RegisterStore::deskRole());
    });
    return done;
}
