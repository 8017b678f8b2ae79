#include "register/RegisterAddress.h"

#include "common/KestranoError.h"
#include "common/Messages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {

// libpq's, weakest first.
const QStringList sslModes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                              QStringLiteral("prefer"),    QStringLiteral("require"),
                              QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// The modes that may send the register in clear text.
bool unencrypted(const QString &sslMode)
{
    return sslModes.indexOf(sslMode) < sslModes.indexOf(QStringLiteral("require"));
}

// A value of a libpq connection string: quoted, so that blanks are part of it.
QString connectionValue(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

} // namespace

std::optional<RegisterAddress> RegisterAddress::parse(const QString &uri)
{
    const QString text = uri.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.hasFragment() ||
        (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return std::nullopt;
    // A password with "/", "?" or "#" not percent-encoded ends the server's
    // part early: the URL would take part of the password for the server, its
    // port and the database. Its "@" tells (withoutUserInfo reads it so too).
    const qsizetype from = text.indexOf(QLatin1String("://")) + 3;
    if (from < 3)
        return std::nullopt;
    const QStringView userInfo =
        QStringView(text).mid(from, std::max<qsizetype>(text.lastIndexOf(u'@') - from, 0));
    if (std::any_of(userInfo.begin(), userInfo.end(),
                    [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; }))
        return std::nullopt;

    const QUrlQuery query(url);
    const auto item = [&query](const char *key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    RegisterAddress address;
    // As libpq does, what the query says comes before the URI's own parts.
    address.host = query.hasQueryItem(QStringLiteral("host")) ? item("host") : url.host();
    address.port = url.port(5432);
    address.user = url.userName(QUrl::FullyDecoded);
    address.password = query.hasQueryItem(QStringLiteral("password"))
                           ? item("password")
                           : url.password(QUrl::FullyDecoded);
    address.database = url.path(QUrl::FullyDecoded).mid(1);
    address.sslMode = item("sslmode");
    address.sslRootCert = item("sslrootcert");
    if (address.host.isEmpty() || address.database.isEmpty() || address.database.contains(u'/') ||
        address.port <= 0 || (!address.sslMode.isEmpty() && !sslModes.contains(address.sslMode)))
        return std::nullopt;
    return address;
}

QString RegisterAddress::shown() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString RegisterAddress::withoutUserInfo(const QString &uri)
{
    const qsizetype scheme = uri.indexOf(QLatin1String("://"));
    const qsizetype at = uri.lastIndexOf(u'@');
    const qsizetype from = scheme < 0 ? 0 : scheme + 3;
    QString shown = at < from ? uri : uri.left(from) + uri.mid(at + 1);
    static const QRegularExpression queryPassword(QStringLiteral("([?&]password=)[^&]*"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return shown.replace(queryPassword, QStringLiteral("\\1…"));
}

bool RegisterAddress::local() const
{
    return host.startsWith(u'/') ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString RegisterAddress::connectionSslMode() const
{
    if (local() || !sslMode.isEmpty())
        return sslMode;
    return QStringLiteral("verify-full");
}

QString RegisterAddress::refusal() const
{
    if (!local() && !sslMode.isEmpty() && unencrypted(sslMode))
        return Messages::registerNotEncrypted(sslMode);
    if (!sslRootCert.isEmpty()) {
        // Qt's driver makes every ";" of the options a blank.
        if (sslRootCert.contains(u';'))
            return Messages::rootCertificatePathUnusable(sslRootCert);
        if (!QFileInfo(sslRootCert).isFile())
            return Messages::rootCertificateMissing(sslRootCert);
    }
    return QString();
}

QSqlDatabase RegisterAddress::addConnection(const QString &name, int connectSeconds) const
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw KestranoError(Messages::registerDriverMissing(shown()));
    if (const QString refused = refusal(); !refused.isEmpty())
        throw KestranoError(Messages::registerUnreachable(shown(), refused));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host);
    db.setPort(port);
    db.setUserName(user);
    // No password at all, not an empty one: then libpq reads its password
    // file.
    if (!password.isEmpty())
        db.setPassword(password);
    db.setDatabaseName(database);
    // Qt's driver adds the options, each ";" made a blank, to the connection
    // string it gives PQconnectdb. Notices ("already exists, skipping") are
    // no news to anybody; a statement the server does not answer in time
    // ends with an error. A server or network that dies while data is on its
    // way is given up after tcp_user_timeout; an idle connection is probed
    // after keepalives_idle, a dead one known 3 × 5 s later.
    QStringList options = {
        QStringLiteral("connect_timeout=%1").arg(connectSeconds),
        QStringLiteral("application_name=kestrano"),
        QStringLiteral("tcp_user_timeout=10000"),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=10"),
        QStringLiteral("keepalives_interval=5"),
        QStringLiteral("keepalives_count=3"),
        QStringLiteral("options='-c client_min_messages=warning -c statement_timeout=15000'"),
    };
    if (const QString mode = connectionSslMode(); !mode.isEmpty())
        options.append(QStringLiteral("sslmode=") + mode);
    if (!sslRootCert.isEmpty())
        options.append(QStringLiteral("sslrootcert=") + connectionValue(sslRootCert));
    db.setConnectOptions(options.join(u';'));
    return db;
}

void RegisterAddress::open(QSqlDatabase &db) const
{
    // Checked again: the root certificate may have gone since.
    if (const QString refused = refusal(); !refused.isEmpty())
        throw KestranoError(Messages::registerUnreachable(shown(), refused));
    if (db.open())
        return;
    const QSqlError error = db.lastError();
    throw KestranoError(Messages::registerUnreachable(
        shown(), Messages::postgresReason(error.nativeErrorCode(), error.text())));
}
