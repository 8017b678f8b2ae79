#include "register/RegisterAddress.h"
#include "Strings.h"
#include "TempFolder.h"

#include <QUrl>
#include <gtest/gtest.h>

// The setting "register" read as libpq would read the URI, and what it asks
// of the connection: TLS to another machine, what the URI says to this one.

namespace {

const QString notEncrypted = u8s("服务器在另一台电脑上，连接必须加密，不能用 sslmode=");

TEST(RegisterAddress, ReadsTheUriAndTheEncryptionItAsks)
{
    const struct
    {
        const char *uri;
        const char *host;
        int port;
        const char *password;
        const char *database;
        const char *sslMode; // given to libpq; empty: none
        bool refused;
    } cases[] = {
        // Another machine: verified TLS unless the URI asks for less, never
        // none.
        {"postgresql://desk@db.agency.example:6543/kestrano", "db.agency.example", 6543, "",
         "kestrano", "verify-full", false},
        {"postgres://desk@10.0.0.5/kestrano?sslmode=require", "10.0.0.5", 5432, "", "kestrano",
         "require", false},
        {"postgresql://desk@10.0.0.5/kestrano?sslmode=verify-ca", "10.0.0.5", 5432, "", "kestrano",
         "verify-ca", false},
        {"postgresql://desk@10.0.0.5/kestrano?sslmode=disable", "10.0.0.5", 5432, "", "kestrano",
         "disable", true},
        {"postgresql://desk@10.0.0.5/kestrano?sslmode=allow", "10.0.0.5", 5432, "", "kestrano",
         "allow", true},
        {"postgresql://desk@127.0.0.2/kestrano?sslmode=prefer", "127.0.0.2", 5432, "", "kestrano",
         "prefer", true},
        // This machine: as the URI says, else libpq's default.
        {"postgresql://desk@127.0.0.1/kestrano", "127.0.0.1", 5432, "", "kestrano", "", false},
        {"postgresql://desk@LOCALHOST/kestrano?sslmode=disable", "localhost", 5432, "", "kestrano",
         "disable", false},
        {"postgresql://desk@[::1]:5433/kestrano?sslmode=prefer", "::1", 5433, "", "kestrano",
         "prefer", false},
        {"postgresql://desk@/kestrano?host=/run/postgresql", "/run/postgresql", 5432, "",
         "kestrano", "", false},
        {"postgresql://desk@db.agency.example/kestrano?host=%2Frun%2Fpostgresql&sslmode=disable",
         "/run/postgresql", 5432, "", "kestrano", "disable", false},
        // The password percent-encoded, in the query, or none at all.
        {"postgresql://desk:p%40ss%231%20%2F%25@db.agency.example/kestrano", "db.agency.example",
         5432, "p@ss#1 /%", "kestrano", "verify-full", false},
        {"postgresql://desk@db.agency.example/kestrano?password=s%26cret", "db.agency.example",
         5432, "s&cret", "kestrano", "verify-full", false},
        {"postgresql://desk:@db.agency.example/kestrano", "db.agency.example", 5432, "", "kestrano",
         "verify-full", false},
        // No such URI.
        {"mysql://db.agency.example/kestrano", nullptr, 0, "", "", "", false},
        {"postgresql://db.agency.example", nullptr, 0, "", "", "", false},
        {"postgresql://db.agency.example/a/b", nullptr, 0, "", "", "", false},
        {"postgresql://desk@db.agency.example/kestrano?sslmode=verify_full", nullptr, 0, "", "", "",
         false},
        {"postgresql://desk@db.agency.example/kestrano?sslmode=Require", nullptr, 0, "", "", "",
         false},
        {"postgresql://desk@db.agency.example/kestrano#main", nullptr, 0, "", "", "", false},
        // A password with "/", "?" or "#" not percent-encoded, which would
        // otherwise give the server "desk", port 4321 and a database "abc".
        {"postgresql://desk:4321/abc#@db.agency.example/kestrano", nullptr, 0, "", "", "", false},
        {"postgresql://desk:4321/abc@db.agency.example", nullptr, 0, "", "", "", false},
        {"postgresql://desk:4321?abc@db.agency.example/kestrano", nullptr, 0, "", "", "", false},
        {"postgresql://desk:4321/kestrano?abc@db.agency.example", nullptr, 0, "", "", "", false},
        {"postgresql://desk:p@ss@db.agency.example/kestrano", nullptr, 0, "", "", "", false},
        {"postgresql://desk:p ss@db.agency.example/kestrano", nullptr, 0, "", "", "", false},
        {"postgresql://desk:p%ss@db.agency.example/kestrano", nullptr, 0, "", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        const std::optional<RegisterAddress> address = RegisterAddress::parse(u8s(c.uri));
        ASSERT_EQ(address.has_value(), c.host != nullptr);
        if (!address)
            continue;
        EXPECT_EQ(address->host, u8s(c.host));
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->user, u8s("desk"));
        EXPECT_EQ(address->password, u8s(c.password));
        EXPECT_EQ(address->database, u8s(c.database));
        EXPECT_EQ(address->connectionSslMode(), u8s(c.sslMode));
        const QString refusal = address->refusal();
        if (c.refused) {
            EXPECT_TRUE(refusal.startsWith(notEncrypted + u8s(c.sslMode) + u8s("；")))
                << refusal.toStdString();
        } else {
            EXPECT_EQ(refusal, QString());
        }
    }
}

// The root certificate the URI names must be there; its path may hold
// blanks and quotes (percent-encoded), not ";", which Qt's driver cannot pass.
TEST(RegisterAddress, RefusesARootCertificateThatIsNotThere)
{
    TempFolder folder;
    folder.write(QStringLiteral("agency's ca.crt"), "-----BEGIN CERTIFICATE-----\n");
    const QString there = folder.file(QStringLiteral("agency's ca.crt"));
    const QString missing = folder.file(QStringLiteral("root.crt"));
    const QString base =
        QStringLiteral("postgresql://desk@db.agency.example/kestrano?sslrootcert=");
    const auto refusal = [&](const QString &path) {
        const std::optional<RegisterAddress> address =
            RegisterAddress::parse(base + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
        if (!address) {
            ADD_FAILURE() << "not read: " << path.toStdString();
            return QString();
        }
        EXPECT_EQ(address->sslRootCert, path);
        return address->refusal();
    };
    EXPECT_EQ(refusal(there), QString());
    EXPECT_EQ(refusal(missing), u8s("找不到根证书文件 %1（地址中的 sslrootcert）").arg(missing));
    EXPECT_EQ(refusal(folder.path()),
              u8s("找不到根证书文件 %1（地址中的 sslrootcert）").arg(folder.path()));
    EXPECT_EQ(refusal(QStringLiteral("/etc/a;b.crt")),
              u8s("根证书文件的路径 /etc/a;b.crt 含有分号，无法使用，请换一个路径"));
}

// A setting that is no URI is named without what may be its password.
TEST(RegisterAddress, NamesASettingWithoutItsUserAndPassword)
{
    const struct
    {
        const char *uri;
        const char *shown;
    } cases[] = {
        {"postgresql://desk1:pa#ss/w@rd@127.0.0.1:1/kestrano", "postgresql://127.0.0.1:1/kestrano"},
        {"postgresql://desk1:4321/abc#@db.agency.example/kestrano",
         "postgresql://db.agency.example/kestrano"},
        {"desk1:secret@db.agency.example/kestrano", "db.agency.example/kestrano"},
        {"postgresql://db.agency.example/kestrano?password=secret&sslmode=none",
         "postgresql://db.agency.example/kestrano?password=…&sslmode=none"},
        {"mysql://db.agency.example/kestrano", "mysql://db.agency.example/kestrano"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RegisterAddress::withoutUserInfo(u8s(c.uri)), u8s(c.shown)) << c.uri;
}

} // namespace
