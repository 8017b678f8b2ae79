#pragma once

#include <QString>
#include <exception>

class QFileDevice;

// Every sentence of the program that reaches the user in an error box, in
// Chinese, in one place for whoever words or translates them. Names (files,
// printers, hosts, libraries, codes) stand in them as they are; the reasons
// that the system, Qt or a library gives in English are told here again in
// Chinese, from their codes.
namespace Messages {

// Reasons, to stand after "：" in a sentence below.
QString systemReason(int error); // an errno value
// Why Qt could not open or read the file at path.
QString fileReason(const QFileDevice &file, const QString &path);
QString notARegularFile();
QString ownedByAnotherUser();
QString notRoots();
QString folderNotRoots(const QString &folder);
QString folderWritableByOthers(const QString &folder);
QString writableByOthers();
QString largerThan(const QString &size); // "1 MiB"
QString isALink();
QString readOnly();
QString lockFileNotRegular();
QString outOfMemory();
// Why an action ended before it was done: the reason a KestranoError gives,
// memory, or an internal error with its description.
QString actionUnfinished(const std::exception &error);
QString parentFolderUnmakeable();
QString notAFolder();
QString fileNotFound();
QString noPermission();
QString readOrWriteFailed();

// Settings.
QString settingsUnreadable(const QString &path, const QString &reason);
QString settingsUnwritable(const QString &path, const QString &reason);
QString administratorsSettingsIgnored(const QString &path, const QString &reason);
QString settingsFolderUnprepared(const QString &folder, const QString &reason);
// A value its setting does not allow, the setting named by its key in the
// file; minimum and maximum as declared, either end std::numeric_limits'
// when the setting has none there.
QString settingOutOfRange(const QString &key, int value, int minimum, int maximum);
QString settingTooLong(const QString &key, int most);
QString internalError(const QString &where, int line);

// Files.
QString cannotOpen(const QString &path, const QString &reason);
QString cannotRead(const QString &path, const QString &reason);

// Libraries loaded at their first use.
QString libraryMissing(const QString &library, const QString &neededFor);
QString libraryLacksFunction(const QString &library, const QString &function);
QString libraryTooOld(const QString &library, const QString &version, const QString &needed);
QString librarySetUpFailed(const QString &library, const QString &reason);

// Web pages.
QString pageTooLarge(const QString &size);
QString pageWithTooManyAttributes(int most);
QString pageNotHtml();
QString interfaceNotSupported();

// The network.
QString headerWithLineBreak(const QString &header);
QString networkNotStarted();
QString requestStillRunning();
QString answerTooLarge(const QString &url, const QString &size);
QString tooManyRedirects(const QString &host, int most);
QString httpError(const QString &host, int status);
QString redirectNotHttp(const QString &url);
QString redirectToPlainHttp(const QString &url);
QString redirectToPrivateAddress(const QString &url);
QString redirectToAnotherHost(const QString &url);
QString redirectToAnotherPort(const QString &url);
QString hostNotFound(const QString &host);
QString connectionRefused(const QString &host);
QString timedOut(const QString &host);
QString secureConnectionFailed(const QString &host);
QString connectionBroken(const QString &host);
QString networkFailed(const QString &host, int code);
QString captchaNotJpeg();

// Printing.
QString printerOrJobNotFound();
QString printingNotAllowed();
QString printSystemUnreachable();
QString printSystemError(int status);
QString printSystemHttpError(int status);
QString noJobNumber();
QString journalUnopenable(const QString &path, const QString &reason);
QString journalUnwritable(const QString &path, const QString &reason);
// A journal file that must not be written (a link, another user's...).
QString journalRefused(const QString &path, const QString &reason);
// Why the journal's database refused, from SQLite's result code.
QString databaseReason(int sqliteCode);
// The journal was written by a newer program (its layout's version).
QString journalTooNew(int version);

// The register of receipt numbers; server is "host:port/dbname", never the
// password.
QString registerAddressInvalid(const QString &uri);
QString registerDriverMissing(const QString &server);
QString registerUnreachable(const QString &server, const QString &reason);
QString registerRefused(const QString &server, const QString &reason);
// Why the PostgreSQL server refused, from its SQLSTATE and libpq's words.
QString postgresReason(const QString &sqlState, const QString &text);
// The server's register was made by a newer program (schema version).
QString registerTooNew(int version);
// The server has no register yet, or an older one, and this desk's account
// may not make it: the administrator makes it with --init-register.
QString registerNotInitialised();
// The administrator's --init-register has made or brought up the register.
QString registerInitialised(const QString &server, int version, const QString &deskRole);
QString registerInitUsage();
// The server keeps the row's key for another desk.
QString registerRowTaken(const QString &serialNumber);
QString stockRangeInvalid();
QString noRangeSelected();
QString periodBackwards();
QString stockRangeOverlaps(const QString &first, const QString &last);
QString registerExportFailed(const QString &path, const QString &reason);
// Why a register on another machine is not connected to: the URI asks for
// no encryption (sslmode disable, allow or prefer); its root certificate file
// (sslrootcert) is not there, or its path holds a ";".
QString registerNotEncrypted(const QString &sslMode);
QString rootCertificateMissing(const QString &path);
QString rootCertificatePathUnusable(const QString &path);
// A window's request to the register: the server did not answer it in time,
// or it ended otherwise (out of memory, an error of the program's own with
// what it says, if anything).
QString registerNoAnswer(const QString &server, int seconds);
QString registerRequestUnfinished(const QString &reason);
QString registerInternalError(const QString &what);

// A pasted ticket display: asked with the passenger and the ticket number
// on a line of their own, for several tickets may be pasted at once.
// Every coupon of the ticket is refunded or void: fill the receipt anyway?
QString ticketWithdrawnQuestion(const QString &passenger, const QString &ticketNumber);
// The ticket's display says its receipt was printed before: print anyway?
QString receiptPrintedQuestion(const QString &passenger, const QString &ticketNumber);

} // namespace Messages
