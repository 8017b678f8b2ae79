#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where the shared register lives: the setting "register", a PostgreSQL
// connection URI "postgresql://user[:password]@host[:port]/dbname" with, as
// libpq reads them, the query's "sslmode" and "sslrootcert", "password", and
// "host" (a Unix socket folder: "postgresql://user@/dbname?host=/run/postgresql").
// A server on another machine is reached with TLS, its certificate verified
// unless the URI asks for less.
struct RegisterAddress
{
    QString host;
    int port = 5432;
    QString user;
    // Empty: libpq looks in its password file (~/.pgpass, or PGPASSFILE).
    QString password;
    QString database;
    QString sslMode;     // as the URI's "sslmode" asks, else empty
    QString sslRootCert; // the URI's "sslrootcert": the CA file, else empty

    // Nothing when the text is no such URI.
    static std::optional<RegisterAddress> parse(const QString &uri);

    // "host:port/dbname", as messages name the server: never the password.
    QString shown() const;
    // The setting as written, less its user and password: for naming a
    // setting that is no such URI (a password with "#", "/" or "@" not
    // percent-encoded, say) without showing the password. Everything from
    // "://" to the last "@" goes, and the value of a "password" in the query.
    static QString withoutUserInfo(const QString &uri);

    // The server is this machine: a Unix socket folder, localhost, 127.0.0.1
    // or ::1. Anything else is another machine, reached over the network.
    bool local() const;
    // The sslmode libpq is given: for another machine verify-full unless the
    // URI says require or verify-ca; for this machine what the URI says
    // (empty: libpq's default).
    QString connectionSslMode() const;
    // Why no connection may be tried, in Chinese (the URI asks another
    // machine for no encryption, its root certificate file is not there);
    // empty when one may.
    QString refusal() const;

    // A new connection of Qt's PostgreSQL driver under that name, not yet
    // opened; an attempt to connect gives up after connectSeconds, and a
    // server or network that dies later is noticed within half a minute.
    // Raises KestranoError when the driver is not installed or no connection
    // may be tried (refusal).
    QSqlDatabase addConnection(const QString &name, int connectSeconds) const;
    // Opens a connection made by addConnection; raises KestranoError naming
    // the server and, in Chinese, why it could not be reached.
    void open(QSqlDatabase &db) const;
};
