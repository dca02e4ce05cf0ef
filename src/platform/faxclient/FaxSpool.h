#pragma once
// The fax server's store: one spool directory per server, shared by every
// program instance and the server simulator. Metadata is JSON, documents are
// files. Every change is a rename of a completely written file or directory,
// so a reader never sees half a message; message numbers are handed out
// under the spool's lock. Layout and rules: docs/faxclient.md.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcFaxSpool)

namespace faxclient {

// The shared switchboard account; every server knows it.
inline const QString Vermittlung = QStringLiteral("vermittlung");

enum class Ordner { Gesendet, Eingang };
// "Sent Items" / "Inbox", the names callers match.
QString OrdnerName(Ordner ordner);

// Where the spools live: $VELMARISK_FAXSPOOL, else <data folder>/faxserver.
QString SpoolWurzel();
// The spool directory of a server name: an absolute path is taken as it is,
// any other name must be one plain path component below SpoolWurzel().
// Throws FaxError(ServerNichtErreichbar) for a name that is neither.
QString SpoolVerzeichnis(const QString &server);

struct EmpfaengerDaten {
    QString name;
    QString name2;
    QString faxNumber;
    QDateTime transmissionTime; // invalid until transmitted
    int transmissionStatus = 0;
    QString coverFile; // file in the message directory, "" until rendered
};

struct AnhangDaten {
    QString file;     // file in the message directory
    QString fileType; // extension without the point, may be ""
};

struct ProfilDaten {
    QString name;
    bool isDefault = false;
};

struct NachrichtDaten {
    qint32 id = 0;
    QString owner;
    Ordner ordner = Ordner::Gesendet;
    QString subject;
    QString body;
    std::optional<QString> profile;
    QString sender;
    int status = 0;
    bool unread = false;
    int pageCount = 0;
    QDateTime submitted;
    bool coverPage = false; // the message has (or will get) a cover page
    QList<EmpfaengerDaten> recipients;
    QList<AnhangDaten> attachments;
};

// A new file of a message being queued.
struct NeueDatei {
    QString name; // plain file name inside the message directory
    QByteArray inhalt;
};

// Holds the spool's lock (the lock file <spool>/lock) for its lifetime.
// A lock left by a crashed process is taken over; one held by a live
// process is waited for at most wartezeitMs, then SpoolSchreibfehler.
class SpoolSperre
{
public:
    static constexpr int StandardWartezeitMs = 10000;
    explicit SpoolSperre(const QString &spool, int wartezeitMs = StandardWartezeitMs);
    SpoolSperre(const SpoolSperre &) = delete;
    SpoolSperre &operator=(const SpoolSperre &) = delete;

private:
    QLockFile m_sperre;
};

class Spool
{
public:
    explicit Spool(QString verzeichnis);

    const QString &verzeichnis() const { return m_dir; }

    // Creates an empty spool (switchboard account, profile "Standard" as
    // default); an existing spool is left as it is.
    static Spool anlegen(const QString &verzeichnis);

    // Throws FaxError(ServerNichtErreichbar) unless the spool can be read.
    void pruefeLesbar(const QString &server) const;

    QStringList benutzer() const;
    // The stored form of a user name ("" when the server does not know it).
    QString benutzerFinden(const QString &name) const;
    // User names are letters, digits, ".", "_" and "-"; stored in lower case.
    void benutzerHinzufuegen(const QStringList &namen);

    QList<ProfilDaten> profile() const;

    // The readable messages of a folder in number order; a damaged message
    // directory is reported (warning, and in beschaedigt) and skipped.
    QList<NachrichtDaten> nachrichten(const QString &benutzer, Ordner ordner, QStringList *beschaedigt = nullptr) const;
    // The same, each message shared (unchanged) with the records the spool
    // keeps for the next listing.
    QList<std::shared_ptr<const NachrichtDaten>> nachrichtenGeteilt(const QString &benutzer, Ordner ordner,
                                                                    QStringList *beschaedigt = nullptr) const;
    std::optional<NachrichtDaten> nachricht(const QString &benutzer, qint32 id) const;
    QString nachrichtVerzeichnis(const QString &benutzer, Ordner ordner, qint32 id) const;

    // Queues a complete message: files first, then a number under the lock,
    // then one rename makes it visible. Sets daten.id. Throws
    // FaxError(SpoolSchreibfehler) when the spool cannot be written.
    void einstellen(NachrichtDaten &daten, const QList<NeueDatei> &dateien);

    // Read-modify-write of one message under the lock. aenderung may write
    // further files into the directory (atomically) before the record is
    // replaced. Throws FaxError when the message is gone or damaged.
    void aendern(const QString &benutzer, Ordner ordner, qint32 id,
                 const std::function<void(NachrichtDaten &, const QString &verzeichnis)> &aenderung);

    // Writes a file atomically (temporary file, rename). Throws FaxError(DateiFehler).
    static void dateiSchreiben(const QString &pfad, const QByteArray &inhalt);

private:
    QString benutzerDatei() const;
    QString ordnerVerzeichnis(const QString &benutzer, Ordner ordner) const;
    qint32 naechsteNummer();

    QString m_dir;
};

} // namespace faxclient
