#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where the shared register lives: the setting "register", a PostgreSQL
// connection URI "postgresql://user[:password]@host[:port]/dbname".
struct RegisterAddress
{
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    QString sslMode; // as the URI's "sslmode" asks, else libpq's default

    // Nothing when the text is no such URI.
    static std::optional<RegisterAddress> parse(const QString &uri);

    // "host:port/dbname", as messages name the server: never the password.
    QString shown() const;
    // The setting as written, less its user and password: for naming a
    // setting that is no such URI (a password with "#", "/" or "@" not
    // percent-encoded, say) without showing the password. Everything from
    // "://" to the last "@" goes.
    static QString withoutUserInfo(const QString &uri);

    // A new connection of Qt's PostgreSQL driver under that name, not yet
    // opened; an attempt to connect gives up after connectSeconds. Raises
    // KestranoError when the driver is not installed.
    QSqlDatabase addConnection(const QString &name, int connectSeconds) const;
    // Opens a connection made by addConnection; raises KestranoError naming
    // the server and, in Chinese, why it could not be reached.
    void open(QSqlDatabase &db) const;
};
