#include "faxclient/FaxSpool.h"
#include "NachrichtJson.h"
#include "faxclient/FaxError.h"

#include "runtime/Pfade.h"
#include "runtime/Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcFaxSpool, "velmarisk.faxclient")

namespace faxclient {

using runtime::PfadVerbinden;

namespace {
const QString ServerDatei = QStringLiteral("server.json");
const QString ProfilDatei = QStringLiteral("profiles.json");
const QString ZaehlerDatei = QStringLiteral("counter");
const QString NachrichtDatei = QStringLiteral("message.json");

QString ordnerKurz(Ordner o) { return o == Ordner::Eingang ? QStringLiteral("inbox") : QStringLiteral("sent"); }

QString nummerText(qint32 id) { return QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0')); }

std::optional<QJsonObject> leseJson(const QString &pfad, QString &fehler)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = f.errorString();
        return std::nullopt;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        fehler = pe.error != QJsonParseError::NoError ? pe.errorString() : QStringLiteral("kein JSON-Objekt");
        return std::nullopt;
    }
    return doc.object();
}

void schreibeJson(const QString &pfad, const QJsonObject &o)
{
    Spool::dateiSchreiben(pfad, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

[[noreturn]] void schreibfehler(const QString &was)
{
    throw FaxError(Fehler::SpoolSchreibfehler,
                   QStringLiteral("Der Faxserver kann die Daten nicht speichern: %1").arg(was));
}

void pfadAnlegen(const QString &pfad)
{
    if (!QDir().mkpath(pfad)) {
        schreibfehler(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden.").arg(pfad));
    }
}

// An open directory, for looking at its entries by name.
class Verzeichnis
{
public:
    explicit Verzeichnis(const QString &pfad)
        : m_fd(::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {}
    ~Verzeichnis()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Verzeichnis(const Verzeichnis &) = delete;
    Verzeichnis &operator=(const Verzeichnis &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A message directory is named by its number, ten digits.
bool nachrichtenName(const QByteArray &name)
{
    return name.size() == 10 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The directories of a folder (entries that are directories or lead to
// one) in name order: a message directory by its number, anything else by
// its name. Numbers sort as their names do and need no string each, which
// keeps a listing of tens of thousands of messages small and its sort cheap.
struct Ordnerinhalt {
    struct Eintrag {
        qint32 nummer = -1; // a message directory's number
        qint32 sonst = -1;  // else the position of its name in sonstige
    };
    std::vector<Eintrag> eintraege;
    QList<QByteArray> sonstige;

    QByteArray name(const Eintrag &e) const
    {
        return e.sonst >= 0 ? sonstige.at(e.sonst) : nummerText(e.nummer).toLatin1();
    }
};

Ordnerinhalt unterverzeichnisse(const Verzeichnis &dir)
{
    Ordnerinhalt inhalt;
    if (dir.fd() < 0) {
        return inhalt;
    }
    DIR *d = ::fdopendir(::dup(dir.fd()));
    if (!d) {
        return inhalt;
    }
    std::vector<qint32> nummern;
    while (const dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) {
            continue;
        }
        struct stat st {};
        if (e->d_type != DT_DIR
            && ((e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) || ::fstatat(dir.fd(), e->d_name, &st, 0) != 0
                || !S_ISDIR(st.st_mode))) {
            continue;
        }
        const QByteArray name = QByteArray::fromRawData(e->d_name, qsizetype(std::strlen(e->d_name)));
        bool ok = false;
        const qint32 nummer = nachrichtenName(name) ? name.toInt(&ok) : -1;
        if (ok && nummer >= 0) {
            nummern.push_back(nummer);
        } else {
            inhalt.sonstige.append(QByteArray(e->d_name));
        }
    }
    ::closedir(d);
    std::sort(nummern.begin(), nummern.end());
    std::sort(inhalt.sonstige.begin(), inhalt.sonstige.end());
    // Both lists merged in name order; without other names (the rule) no
    // number is written out.
    inhalt.eintraege.reserve(nummern.size() + size_t(inhalt.sonstige.size()));
    qint32 s = 0;
    for (const qint32 n : nummern) {
        if (s < inhalt.sonstige.size()) {
            const QByteArray text = nummerText(n).toLatin1();
            while (s < inhalt.sonstige.size() && inhalt.sonstige.at(s) < text) {
                inhalt.eintraege.push_back({-1, s++});
            }
        }
        inhalt.eintraege.push_back({n, -1});
    }
    while (s < inhalt.sonstige.size()) {
        inhalt.eintraege.push_back({-1, s++});
    }
    return inhalt;
}

// The state of a record file: a file replaced (the spool writes by rename)
// or rewritten has another one.
struct Stempel {
    dev_t geraet = 0;
    ino_t inode = 0;
    off_t groesse = 0;
    qint64 geaendert = 0; // ns
    qint64 statusGeaendert = 0;
    bool operator==(const Stempel &) const = default;
};

// How long a change may go unseen by a stamp: file times advance by the
// kernel's clock tick, not by the nanosecond.
constexpr qint64 FrischNs = 1'000'000'000;

qint64 jetztNs() { return runtime::Jetzt().toMSecsSinceEpoch() * 1000000; }

Stempel stempel(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The records of a folder as last read, by directory path: a folder listed
// again reads only the records whose files changed, so a check over
// thousands of faxes does not parse them all at every timer tick. A message
// is taken again as it was only while neither its record nor its directory
// changed: a document removed, added or replaced by a link changes the
// directory, so its documents need no look of their own. Kept in number
// order, as the folder is listed, so a listing walks them alongside instead
// of looking each one up.
struct Lesepuffer {
    struct Eintrag {
        qint32 id = 0;
        Stempel verzeichnis;
        Stempel stempel;
        std::shared_ptr<const NachrichtDaten> daten;
    };
    QMutex mutex;
    QHash<QString, std::vector<Eintrag>> ordner;
};

Lesepuffer &lesepuffer()
{
    static Lesepuffer p;
    return p;
}

// Every document the record names is a plain file in the message's
// directory (the entry name of the folder).
bool dokumenteVorhanden(const Verzeichnis &ordner, const QByteArray &eintrag, const NachrichtDaten &n, QString &fehler)
{
    QStringList dateien;
    for (const auto &a : n.attachments) {
        dateien << a.file;
    }
    for (const auto &e : n.recipients) {
        if (!e.coverFile.isEmpty()) {
            dateien << e.coverFile;
        }
    }
    for (const QString &d : std::as_const(dateien)) {
        struct stat st {};
        const QByteArray pfad = eintrag + '/' + QFile::encodeName(d);
        const bool da = ::fstatat(ordner.fd(), pfad.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        // The spool writes plain files only; a link could point anywhere.
        if (da && S_ISLNK(st.st_mode)) {
            fehler = QStringLiteral("Dokument %1 ist ein Verweis").arg(d);
            return false;
        }
        if (!da || !S_ISREG(st.st_mode)) {
            fehler = QStringLiteral("Dokument %1 fehlt").arg(d);
            return false;
        }
    }
    return true;
}

// A message's record, valid and belonging where it lies.
std::optional<NachrichtDaten> leseEintrag(const QString &dir, const QString &benutzer, Ordner ordner, qint32 id,
                                          QString &fehler)
{
    const auto o = leseJson(PfadVerbinden(dir, NachrichtDatei), fehler);
    if (!o) {
        return std::nullopt;
    }
    auto n = json::zuNachricht(*o, fehler);
    if (!n) {
        return std::nullopt;
    }
    if (n->id != id || n->owner != benutzer || n->ordner != ordner) {
        fehler = QStringLiteral("Nummer, Besitzer oder Ordner passen nicht zum Verzeichnis");
        return std::nullopt;
    }
    return n;
}

// What a look at a message directory found: the directory's own state and
// its record's (all zero when it is not there), neither followed when it is
// a link. Only the stamps are kept: a folder of tens of thousands of
// messages keeps them all at once.
struct Blick {
    Stempel verzeichnis;
    Stempel datei;
    bool verweis = false; // the directory or its record is a link
};

// eintrag: the directory's name, NUL-terminated; datei: its name with
// "/message.json".
Blick blicken(const Verzeichnis &ordner, const char *eintrag, const char *datei)
{
    Blick b;
    struct stat st {};
    if (::fstatat(ordner.fd(), eintrag, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        b.verzeichnis = stempel(st);
        b.verweis = S_ISLNK(st.st_mode);
    }
    if (::fstatat(ordner.fd(), datei, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        b.datei = stempel(st);
        b.verweis = b.verweis || S_ISLNK(st.st_mode);
    }
    return b;
}

constexpr char NachrichtDateiName[] = "message.json";

Blick blicken(const Verzeichnis &ordner, const QByteArray &eintrag)
{
    const QByteArray datei = eintrag + '/' + NachrichtDateiName;
    return blicken(ordner, eintrag.constData(), datei.constData());
}

// The looks at every message directory of a folder. Each costs two system
// calls; a folder of thousands of messages shares them among a few threads,
// which take the next piece as they finish one: a thread that the machine
// holds back does fewer, and the others do not wait for it.
std::vector<Blick> blicken(const Verzeichnis &ordner, const Ordnerinhalt &inhalt)
{
    constexpr qsizetype ProFaden = 1024;
    constexpr qsizetype Stueck = 256;
    const auto anzahl = qsizetype(inhalt.eintraege.size());
    std::vector<Blick> blicke(inhalt.eintraege.size());
    std::atomic<qsizetype> naechstes{0};
    const auto arbeiten = [&] {
        // A message directory's paths are written in place, without a string each.
        char eintrag[16];
        char datei[16 + sizeof(NachrichtDateiName)];
        for (qsizetype von = naechstes.fetch_add(Stueck); von < anzahl; von = naechstes.fetch_add(Stueck)) {
            for (qsizetype i = von; i < std::min(anzahl, von + Stueck); ++i) {
                const Ordnerinhalt::Eintrag &e = inhalt.eintraege[size_t(i)];
                if (e.sonst >= 0) {
                    continue; // names no message; nothing to look at
                }
                std::snprintf(eintrag, sizeof eintrag, "%010d", int(e.nummer));
                std::snprintf(datei, sizeof datei, "%010d/%s", int(e.nummer), NachrichtDateiName);
                blicke[size_t(i)] = blicken(ordner, eintrag, datei);
            }
        }
    };
    const qsizetype faeden =
        std::min<qsizetype>({anzahl / ProFaden, 4, std::max(1, int(std::thread::hardware_concurrency()))});
    {
        std::vector<std::jthread> helfer;
        for (qsizetype f = 1; f < faeden; ++f) {
            helfer.emplace_back(arbeiten);
        }
        arbeiten();
    }
    return blicke;
}

// Neither the message directory nor its record is a link.
bool keinVerweis(const Blick &b, QString &fehler)
{
    if (b.verweis) {
        fehler = QStringLiteral("das Nachrichtenverzeichnis oder sein Eintrag ist ein Verweis");
        return false;
    }
    return true;
}

// A message directory is complete when its record is valid, belongs where it
// lies and every document it names is there.
std::optional<NachrichtDaten> leseNachricht(const QString &dir, const QString &benutzer, Ordner ordner, qint32 id,
                                            QString &fehler)
{
    const QFileInfo info(dir);
    const Verzeichnis oben(info.path());
    const QByteArray eintrag = QFile::encodeName(info.fileName());
    if (!keinVerweis(blicken(oben, eintrag), fehler)) {
        return std::nullopt;
    }
    auto n = leseEintrag(dir, benutzer, ordner, id, fehler);
    if (!n || !dokumenteVorhanden(oben, eintrag, *n, fehler)) {
        return std::nullopt;
    }
    return n;
}

} // namespace

QString OrdnerName(Ordner ordner)
{
    return ordner == Ordner::Eingang ? QStringLiteral("Inbox") : QStringLiteral("Sent Items");
}

QString SpoolWurzel()
{
    const QString wurzel = qEnvironmentVariable("VELMARISK_FAXSPOOL");
    if (!wurzel.isEmpty()) {
        return wurzel;
    }
    return PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("faxserver"));
}

QString SpoolVerzeichnis(const QString &server)
{
    if (server.startsWith(QLatin1Char('/'))) {
        return QDir::cleanPath(server);
    }
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!einfach.match(server).hasMatch()) {
        throw FaxError(
            Fehler::ServerNichtErreichbar,
            QStringLiteral("Der Faxserver \u201E%1\u201C ist nicht erreichbar: ungültiger Servername.").arg(server));
    }
    return PfadVerbinden(SpoolWurzel(), server);
}

// ---------------------------------------------------------------------------

SpoolSperre::SpoolSperre(const QString &spool, int wartezeitMs)
    : m_sperre(PfadVerbinden(spool, QStringLiteral("lock")))
{
    if (m_sperre.tryLock(wartezeitMs)) {
        return;
    }
    switch (m_sperre.error()) {
    case QLockFile::LockFailedError:
        schreibfehler(
            QStringLiteral("Der Spool ist seit %1 s von einem anderen Programm gesperrt.").arg(wartezeitMs / 1000.0));
    case QLockFile::PermissionError:
        schreibfehler(QStringLiteral("Sperrdatei in %1 kann nicht angelegt werden.").arg(spool));
    default:
        schreibfehler(QStringLiteral("Sperre nicht verfügbar."));
    }
}

// ---------------------------------------------------------------------------

Spool::Spool(QString verzeichnis)
    : m_dir(std::move(verzeichnis))
{}

Spool Spool::anlegen(const QString &verzeichnis)
{
    Spool s(verzeichnis);
    pfadAnlegen(PfadVerbinden(verzeichnis, QStringLiteral("tmp")));
    pfadAnlegen(PfadVerbinden(verzeichnis, QStringLiteral("mailboxes")));
    SpoolSperre sperre(verzeichnis);
    if (!QFileInfo::exists(PfadVerbinden(verzeichnis, ProfilDatei))) {
        schreibeJson(PfadVerbinden(verzeichnis, ProfilDatei),
                     QJsonObject{{"profiles", QJsonArray{QJsonObject{{"name", "Standard"}, {"default", true}}}}});
    }
    if (!QFileInfo::exists(s.benutzerDatei())) {
        schreibeJson(s.benutzerDatei(), QJsonObject{{"users", QJsonArray{Vermittlung}}});
    }
    for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
        pfadAnlegen(s.ordnerVerzeichnis(Vermittlung, o));
    }
    // Written last: a spool counts as existing once this file is there.
    if (!QFileInfo::exists(PfadVerbinden(verzeichnis, ServerDatei))) {
        schreibeJson(PfadVerbinden(verzeichnis, ServerDatei), QJsonObject{{"format", 1}});
    }
    return s;
}

void Spool::pruefeLesbar(const QString &server) const
{
    QString fehler;
    const auto o = leseJson(PfadVerbinden(m_dir, ServerDatei), fehler);
    if (!o || o->value("format").toInt() != 1) {
        throw FaxError(
            Fehler::ServerNichtErreichbar,
            QStringLiteral(
                "Der Faxserver \u201E%1\u201C ist nicht erreichbar (Spool-Verzeichnis %2 fehlt oder ist nicht lesbar).")
                .arg(server, m_dir));
    }
}

QString Spool::benutzerDatei() const { return PfadVerbinden(m_dir, QStringLiteral("users.json")); }

QString Spool::ordnerVerzeichnis(const QString &benutzer, Ordner ordner) const
{
    return PfadVerbinden(PfadVerbinden(PfadVerbinden(m_dir, QStringLiteral("mailboxes")), benutzer),
                         ordnerKurz(ordner));
}

QString Spool::nachrichtVerzeichnis(const QString &benutzer, Ordner ordner, qint32 id) const
{
    return PfadVerbinden(ordnerVerzeichnis(benutzer, ordner), nummerText(id));
}

QStringList Spool::benutzer() const
{
    QString fehler;
    QStringList namen{Vermittlung};
    if (const auto o = leseJson(benutzerDatei(), fehler)) {
        for (const auto &v : o->value("users").toArray()) {
            const QString n = v.toString();
            if (!n.isEmpty() && !namen.contains(n)) {
                namen << n;
            }
        }
    }
    return namen;
}

QString Spool::benutzerFinden(const QString &name) const
{
    const QString gesucht = name.toLower();
    const QStringList namen = benutzer();
    return namen.contains(gesucht) ? gesucht : QString();
}

void Spool::benutzerHinzufuegen(const QStringList &namen)
{
    static const QRegularExpression gueltig(QStringLiteral("^[a-z0-9][a-z0-9._-]*$"));
    QStringList neu;
    for (const QString &n : namen) {
        const QString klein = n.toLower();
        if (!gueltig.match(klein).hasMatch()) {
            schreibfehler(QStringLiteral("ungültiger Benutzername \u201E%1\u201C.").arg(n));
        }
        neu << klein;
    }
    SpoolSperre sperre(m_dir);
    QStringList alle = benutzer();
    for (const QString &n : neu) {
        for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
            pfadAnlegen(ordnerVerzeichnis(n, o));
        }
        if (!alle.contains(n)) {
            alle << n;
        }
    }
    schreibeJson(benutzerDatei(), QJsonObject{{"users", QJsonArray::fromStringList(alle)}});
}

QList<ProfilDaten> Spool::profile() const
{
    QString fehler;
    QList<ProfilDaten> liste;
    if (const auto o = leseJson(PfadVerbinden(m_dir, ProfilDatei), fehler)) {
        for (const auto &v : o->value("profiles").toArray()) {
            const QJsonObject p = v.toObject();
            liste.append({p.value("name").toString(), p.value("default").toBool()});
        }
    }
    return liste;
}

QList<NachrichtDaten> Spool::nachrichten(const QString &benutzer, Ordner ordner, QStringList *beschaedigt) const
{
    QList<NachrichtDaten> liste;
    const auto geteilt = nachrichtenGeteilt(benutzer, ordner, beschaedigt);
    liste.reserve(geteilt.size());
    for (const auto &n : geteilt) {
        liste.append(*n);
    }
    return liste;
}

QList<std::shared_ptr<const NachrichtDaten>> Spool::nachrichtenGeteilt(const QString &benutzer, Ordner ordner,
                                                                       QStringList *beschaedigt) const
{
    QList<std::shared_ptr<const NachrichtDaten>> liste;
    const QDir dir(ordnerVerzeichnis(benutzer, ordner));
    const Verzeichnis ordnerFd(dir.path());
    const Ordnerinhalt inhalt = unterverzeichnisse(ordnerFd);
    liste.reserve(qsizetype(inhalt.eintraege.size()));
    Lesepuffer &puffer = lesepuffer();
    // The records read last time, in number order; what this listing takes
    // over moves (not copies) into the new list.
    std::vector<Lesepuffer::Eintrag> bisher;
    {
        const QMutexLocker sperre(&puffer.mutex);
        bisher = puffer.ordner.take(dir.path());
    }
    std::vector<Lesepuffer::Eintrag> behalten;
    behalten.reserve(inhalt.eintraege.size());
    auto naechster = bisher.begin();
    // A change within the file system's clock tick may leave a stamp as it
    // was: what changed in the last seconds is read again next time.
    const qint64 frisch = jetztNs() - FrischNs;
    const auto alt = [&](const Stempel &s) { return s.geaendert < frisch && s.statusGeaendert < frisch; };
    const std::vector<Blick> blicke = blicken(ordnerFd, inhalt);
    for (size_t i = 0; i < inhalt.eintraege.size(); ++i) {
        const Ordnerinhalt::Eintrag &e = inhalt.eintraege[i];
        QString fehler;
        std::optional<NachrichtDaten> n;
        const auto pfad = [&] {
            return e.sonst >= 0 ? dir.filePath(QFile::decodeName(inhalt.sonstige.at(e.sonst)))
                                : dir.filePath(nummerText(e.nummer));
        };
        if (e.sonst >= 0) {
            // Only a number in ten digits names a message directory.
            fehler = QStringLiteral("kein Nachrichtenverzeichnis");
        } else if (keinVerweis(blicke[i], fehler)) {
            const qint32 id = e.nummer;
            const Stempel &s = blicke[i].datei;
            const Stempel &ds = blicke[i].verzeichnis;
            while (naechster != bisher.end() && naechster->id < id) {
                ++naechster;
            }
            if (s.inode != 0 && naechster != bisher.end() && naechster->id == id && naechster->stempel == s
                && naechster->verzeichnis == ds) {
                liste.append(naechster->daten);
                behalten.push_back(std::move(*naechster));
                continue;
            }
            n = leseEintrag(pfad(), benutzer, ordner, id, fehler);
            if (n && !dokumenteVorhanden(ordnerFd, inhalt.name(e), *n, fehler)) {
                n.reset();
            }
            if (n) {
                auto gelesen = std::make_shared<const NachrichtDaten>(std::move(*n));
                if (s.inode != 0 && alt(s) && alt(ds)) {
                    behalten.push_back({id, ds, s, gelesen});
                }
                liste.append(std::move(gelesen));
                continue;
            }
        }
        qCWarning(lcFaxSpool, "Faxserver-Spool: Nachricht %s ist beschädigt und wird übersprungen: %s",
                  qUtf8Printable(pfad()), qUtf8Printable(fehler));
        if (beschaedigt) {
            beschaedigt->append(pfad() + QStringLiteral(": ") + fehler);
        }
    }
    // What this listing did not take over is gone, changed or damaged.
    const QMutexLocker sperre(&puffer.mutex);
    puffer.ordner.insert(dir.path(), std::move(behalten));
    return liste;
}

std::optional<NachrichtDaten> Spool::nachricht(const QString &benutzer, qint32 id) const
{
    if (id <= 0) {
        return std::nullopt;
    }
    for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
        const QString dir = nachrichtVerzeichnis(benutzer, o, id);
        if (!QFileInfo(dir).isDir()) {
            continue;
        }
        QString fehler;
        if (auto n = leseNachricht(dir, benutzer, o, id, fehler)) {
            return n;
        }
        qCWarning(lcFaxSpool, "Faxserver-Spool: Nachricht %s ist beschädigt: %s", qUtf8Printable(dir),
                  qUtf8Printable(fehler));
    }
    return std::nullopt;
}

qint32 Spool::naechsteNummer()
{
    const QString pfad = PfadVerbinden(m_dir, ZaehlerDatei);
    qint64 letzte = 0;
    QFile f(pfad);
    bool ok = false;
    if (f.open(QIODevice::ReadOnly)) {
        letzte = f.readAll().trimmed().toLongLong(&ok);
    }
    const QDir boxen(PfadVerbinden(m_dir, QStringLiteral("mailboxes")));
    const QStringList postfaecher = boxen.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const auto vergeben = [&](qint64 id) {
        for (const QString &b : postfaecher) {
            for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
                if (QFileInfo::exists(nachrichtVerzeichnis(b, o, qint32(id)))) {
                    return true;
                }
            }
        }
        return false;
    };
    // No usable counter, or one left behind (restored from a backup, edited):
    // never hand out a number that is already taken, go above the highest.
    if (!ok || letzte < 0 || (letzte < std::numeric_limits<qint32>::max() && vergeben(letzte + 1))) {
        letzte = 0;
        for (const QString &b : postfaecher) {
            for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
                for (const QString &e : QDir(ordnerVerzeichnis(b, o)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    letzte = std::max(letzte, e.toLongLong());
                }
            }
        }
    }
    if (letzte >= std::numeric_limits<qint32>::max()) {
        schreibfehler(QStringLiteral("keine freie Nachrichtennummer mehr."));
    }
    const qint32 neu = qint32(letzte + 1);
    dateiSchreiben(pfad, QByteArray::number(neu) + '\n');
    return neu;
}

void Spool::einstellen(NachrichtDaten &daten, const QList<NeueDatei> &dateien)
{
    pfadAnlegen(PfadVerbinden(m_dir, QStringLiteral("tmp")));
    QTemporaryDir bau(PfadVerbinden(m_dir, QStringLiteral("tmp/neu-XXXXXX")));
    if (!bau.isValid()) {
        schreibfehler(QStringLiteral("Arbeitsverzeichnis in %1 kann nicht angelegt werden.").arg(m_dir));
    }
    try {
        for (const NeueDatei &d : dateien) {
            dateiSchreiben(bau.filePath(d.name), d.inhalt);
        }
        SpoolSperre sperre(m_dir);
        NachrichtDaten n = daten;
        n.id = naechsteNummer();
        schreibeJson(bau.filePath(NachrichtDatei), json::ausNachricht(n));
        const QString ziel = nachrichtVerzeichnis(n.owner, n.ordner, n.id);
        pfadAnlegen(ordnerVerzeichnis(n.owner, n.ordner));
        if (::rename(QFile::encodeName(bau.path()).constData(), QFile::encodeName(ziel).constData()) != 0) {
            schreibfehler(QStringLiteral("%1 (%2)").arg(ziel, QString::fromLocal8Bit(strerror(errno))));
        }
        bau.setAutoRemove(false);
        daten.id = n.id;
    } catch (const FaxError &e) {
        if (e.Nummer() == Fehler::SpoolSchreibfehler) {
            throw;
        }
        schreibfehler(e.Beschreibung());
    }
}

void Spool::aendern(const QString &benutzer, Ordner ordner, qint32 id,
                    const std::function<void(NachrichtDaten &, const QString &)> &aenderung)
{
    SpoolSperre sperre(m_dir);
    const QString dir = nachrichtVerzeichnis(benutzer, ordner, id);
    QString fehler;
    auto n = leseNachricht(dir, benutzer, ordner, id, fehler);
    if (!n) {
        throw FaxError(
            Fehler::NachrichtUnbekannt,
            QStringLiteral("Die Nachricht Nr. %1 ist am Faxserver nicht (mehr) lesbar: %2").arg(id).arg(fehler));
    }
    aenderung(*n, dir);
    schreibeJson(PfadVerbinden(dir, NachrichtDatei), json::ausNachricht(*n));
}

void Spool::dateiSchreiben(const QString &pfad, const QByteArray &inhalt)
{
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit()) {
        throw FaxError(Fehler::DateiFehler,
                       QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, f.errorString()));
    }
}

} // namespace faxclient
