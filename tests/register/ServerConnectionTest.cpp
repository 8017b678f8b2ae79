#include "FileMode.h"
#include "PrivatePostgres.h"
#include "ProgramFolder.h"
#include "Strings.h"
#include "TempFolder.h"
#include "common/KestranoError.h"
#include "print/PrintJournal.h"
#include "register/Register.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// How the program reaches the register's server, against the private one:
// at 127.0.0.1 it is this machine; at 127.0.0.2 another one, which speaks
// TLS with a certificate from the run's own CA (KESTRANO_TEST_REGISTER_TLS,
// KESTRANO_TEST_REGISTER_CA). A role there needs a password
// (KESTRANO_TEST_REGISTER_USER, KESTRANO_TEST_REGISTER_PASSWORD).

namespace {

#define REQUIRE_PRIVATE_TLS()                                                                      \
    REQUIRE_PRIVATE_POSTGRES();                                                                    \
    if (qEnvironmentVariableIsEmpty("KESTRANO_TEST_REGISTER_TLS"))                                 \
    FAIL() << "the private PostgreSQL server speaks no TLS: run through "                          \
              "scripts/with-private-postgres"

QString environment(const char *name)
{
    return qEnvironmentVariable(name);
}

// "?sslrootcert=" and the path, as a URI writes it.
QString rootCertificate(const QString &path)
{
    return QStringLiteral("?sslrootcert=") +
           QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

int serverPort()
{
    return RegisterAddress::parse(environment("KESTRANO_TEST_REGISTER"))->port;
}

// A connection made and opened as the program makes them; closed at the end.
class Connection
{
public:
    explicit Connection(const QString &uri)
        : m_name(QStringLiteral("test-connection-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        const std::optional<RegisterAddress> address = RegisterAddress::parse(uri);
        if (!address) {
            ADD_FAILURE() << "not a register address: " << uri.toStdString();
            return;
        }
        try {
            QSqlDatabase db = address->addConnection(m_name, 10);
            address->open(db);
        } catch (const KestranoError &error) {
            m_error = error.message();
        }
    }
    ~Connection()
    {
        if (QSqlDatabase::contains(m_name)) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }
    }

    // Why it could not be opened; empty when open.
    const QString &error() const { return m_error; }
    // The first value the statement gives.
    QString value(const QString &statement) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement) || !query.next()) {
            ADD_FAILURE() << query.lastError().text().toStdString();
            return QString();
        }
        return query.value(0).toString();
    }

private:
    QString m_name;
    QString m_error;
};

const QString usesTls = QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()");

// A server on 127.0.0.2 that answers libpq's request for TLS (and for GSS
// encryption) with "N", as a server without TLS does; on a thread of its own,
// for libpq waits for it on this one.
class ServerWithoutTls
{
public:
    ServerWithoutTls()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(0x7F000002);
        socklen_t size = sizeof address;
        const bool listening =
            m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
            ::listen(m_socket, 4) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &size) == 0;
        EXPECT_TRUE(listening);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    return;
                char request[8];
                while (::recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                    ::send(client, "N", 1, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~ServerWithoutTls()
    {
        ::shutdown(m_socket, SHUT_RDWR); // ends the wait in accept
        m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// libpq finds no root certificate but the one a URI names: PGSSLROOTCERT
// names a file that is not there, not ~/.postgresql/root.crt.
class ServerConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rootCertificate = qgetenv("PGSSLROOTCERT");
        m_hadRootCertificate = qEnvironmentVariableIsSet("PGSSLROOTCERT");
        qputenv("PGSSLROOTCERT", QFile::encodeName(m_folder.file(QStringLiteral("none.crt"))));
    }
    void TearDown() override
    {
        if (m_hadRootCertificate)
            qputenv("PGSSLROOTCERT", m_rootCertificate);
        else
            qunsetenv("PGSSLROOTCERT");
    }

    TempFolder m_folder;

private:
    QByteArray m_rootCertificate;
    bool m_hadRootCertificate = false;
};

} // namespace

// Another machine is reached over TLS, its certificate verified against the
// URI's root certificate unless the URI says sslmode=require; this machine as
// the URI says.
TEST_F(ServerConnection, AnotherMachineIsReachedOverTls)
{
    REQUIRE_PRIVATE_TLS();
    const QString remote = environment("KESTRANO_TEST_REGISTER_TLS");
    const QString local = environment("KESTRANO_TEST_REGISTER");
    const QString ca = environment("KESTRANO_TEST_REGISTER_CA");
    // A root certificate whose path holds a blank and a quote.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("agency's certificates")));
    const QString copied = m_folder.file(QStringLiteral("agency's certificates/root ca.crt"));
    ASSERT_TRUE(QFile::copy(ca, copied));

    const struct
    {
        QString uri;
        const char *tls;
    } cases[] = {
        {remote + rootCertificate(ca), "true"},
        {remote + rootCertificate(copied) + QStringLiteral("&sslmode=verify-ca"), "true"},
        {remote + QStringLiteral("?sslmode=require"), "true"},
        {local, nullptr}, // libpq's default: whichever the server offers
        {local + QStringLiteral("?sslmode=disable"), "false"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        const Connection connection(c.uri);
        ASSERT_EQ(connection.error(), QString());
        const QString tls = connection.value(usesTls);
        if (c.tls) {
            EXPECT_EQ(tls, QString::fromLatin1(c.tls));
        }
    }
}

// A TLS connection that fails says why in Chinese, never in libpq's words.
TEST_F(ServerConnection, AFailedTlsConnectionSaysWhyInChinese)
{
    REQUIRE_PRIVATE_TLS();
    const QString remote = environment("KESTRANO_TEST_REGISTER_TLS");
    const QString ca = environment("KESTRANO_TEST_REGISTER_CA");
    const QString missing = m_folder.file(QStringLiteral("ca.crt"));
    const ServerWithoutTls withoutTls;
    const struct
    {
        const char *what;
        QString uri;
        QString reason;
    } cases[] = {
        {"no root certificate", remote, u8s("服务器证书无法验证：没有可用的根证书")},
        {"another CA's root certificate",
         remote + rootCertificate(QStringLiteral(KESTRANO_OTHER_CA)), u8s("服务器证书无法验证")},
        // The certificate is for 127.0.0.2 and localhost.
        {"another name",
         environment("KESTRANO_TEST_REGISTER") + rootCertificate(ca) +
             QStringLiteral("&sslmode=verify-full"),
         u8s("服务器证书与主机名不符")},
        {"a server without TLS",
         QStringLiteral("postgresql://postgres@127.0.0.2:%1/kestrano").arg(withoutTls.port()) +
             rootCertificate(ca),
         u8s("服务器不支持加密连接")},
        {"a root certificate that is not there", remote + rootCertificate(missing),
         u8s("找不到根证书文件 %1（地址中的 sslrootcert）").arg(missing)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Connection connection(c.uri);
        EXPECT_EQ(
            connection.error(),
            u8s("无法连接登记服务器 %1：%2").arg(RegisterAddress::parse(c.uri)->shown(), c.reason));
    }
}

// Another machine asked for no encryption, or for it only if the server
// likes, is refused before any connection: the server itself would take one.
TEST_F(ServerConnection, AnotherMachineWithoutEncryptionIsRefused)
{
    REQUIRE_PRIVATE_TLS();
    const int port = serverPort();
    for (const char *mode : {"disable", "allow", "prefer"}) {
        SCOPED_TRACE(mode);
        const Connection connection(
            QStringLiteral("postgresql://postgres:Zq7x9k@127.0.0.2:%1/kestrano?sslmode=%2")
                .arg(port)
                .arg(QString::fromLatin1(mode)));
        EXPECT_EQ(
            connection.error(),
            u8s("无法连接登记服务器 127.0.0.2:%1/kestrano：服务器在另一台电脑上，连接必须加密，"
                "不能用 sslmode=%2；请在地址中写 sslmode=require 或更严格的 "
                "sslmode=verify-ca、sslmode=verify-full（不写时为 verify-full）")
                .arg(port)
                .arg(QString::fromLatin1(mode)));
    }

    const QString name = QStringLiteral("test-unencrypted");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.2"));
        db.setPort(port);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("kestrano"));
        db.setConnectOptions(QStringLiteral("sslmode=disable"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Every connection tells a dead server or network within half a minute:
// data unacknowledged for long (tcp_user_timeout), an idle connection probed
// (keepalives). The options reach the very sockets.
TEST_F(ServerConnection, EveryConnectionNoticesADeadPeerWithinHalfAMinute)
{
    REQUIRE_PRIVATE_TLS();
    const Connection local(environment("KESTRANO_TEST_REGISTER"));
    const Connection remote(environment("KESTRANO_TEST_REGISTER_TLS") +
                            rootCertificate(environment("KESTRANO_TEST_REGISTER_CA")));
    ASSERT_EQ(local.error(), QString());
    ASSERT_EQ(remote.error(), QString());

    const auto option = [](int socket, int level, int name) {
        int value = -1;
        socklen_t size = sizeof value;
        return ::getsockopt(socket, level, name, &value, &size) == 0 ? value : -1;
    };
    int sockets = 0;
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &descriptor : descriptors) {
        const int socket = descriptor.toInt();
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &size) != 0 ||
            peer.ss_family != AF_INET ||
            ntohs(reinterpret_cast<const sockaddr_in &>(peer).sin_port) != serverPort())
            continue;
        ++sockets;
        SCOPED_TRACE(descriptor.toStdString());
        EXPECT_EQ(option(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
        const int idle = option(socket, IPPROTO_TCP, TCP_KEEPIDLE);
        const int interval = option(socket, IPPROTO_TCP, TCP_KEEPINTVL);
        const int probes = option(socket, IPPROTO_TCP, TCP_KEEPCNT);
        EXPECT_GT(idle, 0);
        EXPECT_GT(interval, 0);
        EXPECT_GT(probes, 0);
        EXPECT_LE(idle + interval * probes, 30);
        const int unacknowledged = option(socket, IPPROTO_TCP, TCP_USER_TIMEOUT);
        EXPECT_GT(unacknowledged, 0);
        EXPECT_LE(unacknowledged, 30000);
    }
    EXPECT_GE(sockets, 2);
    EXPECT_EQ(local.value(QStringLiteral("SHOW statement_timeout")), QStringLiteral("15s"));
}

// With no password in the URI, libpq's password file gives it (PGPASSFILE,
// readable by its owner only); a password in the URI is percent-encoded.
TEST_F(ServerConnection, APasswordComesFromThePasswordFileOrTheUri)
{
    REQUIRE_PRIVATE_TLS();
    const QString user = environment("KESTRANO_TEST_REGISTER_USER");
    const QString password = environment("KESTRANO_TEST_REGISTER_PASSWORD");
    ASSERT_FALSE(user.isEmpty());
    const QString base = newRegisterDatabase();
    const QString database = base.mid(base.lastIndexOf(u'/') + 1);
    RegisterDatabase(base).column(
        QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, user));
    const int port = serverPort();
    const QString server = QStringLiteral("127.0.0.1:%1/%2").arg(port).arg(database);
    const QByteArray line =
        QStringLiteral("127.0.0.1:%1:%2:%3:%4\n").arg(port).arg(database, user, password).toUtf8();
    m_folder.write(QStringLiteral("pgpass"), line);
    ASSERT_TRUE(QFile::setPermissions(m_folder.file(QStringLiteral("pgpass")),
                                      QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(modeOf(m_folder.file(QStringLiteral("pgpass"))), mode_t(0600));
    m_folder.write(QStringLiteral("pgpass-for-all"), line);
    QFile::setPermissions(m_folder.file(QStringLiteral("pgpass-for-all")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                              QFile::ReadOther);
    const QString withoutPassword =
        QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(port).arg(database);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
    const QString withPassword = QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
                                     .arg(user, encoded, QString::number(port), database);
    const QString overTls = QStringLiteral("postgresql://%1:%2@127.0.0.2:%3/%4")
                                .arg(user, encoded, QString::number(port), database) +
                            rootCertificate(environment("KESTRANO_TEST_REGISTER_CA"));

    const QString requiresPassword = u8s("无法连接登记服务器 %1：服务器要求密码").arg(server);
    const struct
    {
        const char *what;
        QString uri;
        const char *passwordFile;
        QString failure; // empty: exported
    } cases[] = {
        {"the password file", withoutPassword, "pgpass", QString()},
        {"no password file", withoutPassword, "missing", requiresPassword},
        {"a password file others may read", withoutPassword, "pgpass-for-all", requiresPassword},
        {"the password in the URI", withPassword, "missing", QString()},
        {"the password in the URI, over TLS", overTls, "missing", QString()},
    };
    TempFolder out;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder program;
        program.setRegister(c.uri);
        const QString csv = out.file(QStringLiteral("register.csv"));
        QFile::remove(csv);
        const CommandRun run = program.exportTo(
            {csv},
            {{QStringLiteral("PGPASSFILE"), m_folder.file(QString::fromLatin1(c.passwordFile))}});
        if (c.failure.isEmpty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(out.exists(QStringLiteral("register.csv")));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            // libpq itself warns of a password file others may read.
            EXPECT_TRUE(run.err.contains(c.failure)) << run.err.toStdString();
        }
        EXPECT_FALSE(run.err.contains(password)) << run.err.toStdString();
    }
}

// Whatever the setting holds, no message, name or status shows its user or
// password: a password with "#", "%", " ", "@" or "/" not percent-encoded
// makes it no URI, named without them; a URI refused shows only the server.
TEST_F(ServerConnection, NoTextShowsTheUserOrPassword)
{
    REQUIRE_PRIVATE_TLS();
    const QString server = QStringLiteral("127.0.0.2:%1").arg(serverPort());
    const QStringList secrets = {QStringLiteral("deskuser9"), QStringLiteral("Zq7"),
                                 QStringLiteral("x9k")};
    const QString uris[] = {
        QStringLiteral("postgresql://deskuser9:Zq7#x9k@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:Zq7%x9k@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:Zq7 x9k@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:Zq7@x9k@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:Zq7/x9k@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:4321/Zq7x9k#@%1/kestrano"),
        QStringLiteral("postgresql://deskuser9:4321/Zq7x9k@%1"),
        QStringLiteral("postgresql://deskuser9:4321/Zq7?x9k@%1"),
        QStringLiteral("postgresql://deskuser9:Zq7x9k@%1/kestrano?sslmode=disable"),
        QStringLiteral("postgresql://%1/kestrano?password=Zq7x9k&sslmode=none"),
        QStringLiteral("postgresql://%1/kestrano?sslmode=prefer&password=Zq7x9k"),
    };
    for (const QString &pattern : uris) {
        const QString uri = pattern.arg(server);
        SCOPED_TRACE(uri.toStdString());
        QStringList shown = {RegisterAddress::withoutUserInfo(uri)};
        if (const std::optional<RegisterAddress> address = RegisterAddress::parse(uri))
            shown.append(address->shown());
        {
            TempFolder folder;
            PrintJournal journal(folder.path());
            Register shared([&]() -> PrintJournal & { return journal; }, folder.path(),
                            QStringLiteral("柜台A"), uri);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shared.statusText().isEmpty(); }, 20000));
            shown.append({shared.name(), shared.unavailableReason()});
        }
        ProgramFolder program;
        program.setRegister(uri);
        TempFolder out;
        const CommandRun run = program.exportTo({out.file(QStringLiteral("register.csv"))});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(server)) << run.err.toStdString();
        shown.append(run.err);
        for (const QString &text : shown) {
            for (const QString &secret : secrets)
                EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        }
    }
}
