#include "faxclient/FaxSpool.h"
#include "NachrichtJson.h"
#include "faxclient/FaxError.h"

#include "runtime/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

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

// A message directory is complete when its record is valid, belongs where it
// lies and every document it names is there.
std::optional<NachrichtDaten> leseNachricht(const QString &dir, const QString &benutzer, Ordner ordner, qint32 id,
                                            QString &fehler)
{
    if (QFileInfo(dir).isSymLink() || QFileInfo(PfadVerbinden(dir, NachrichtDatei)).isSymLink()) {
        fehler = QStringLiteral("das Nachrichtenverzeichnis oder sein Eintrag ist ein Verweis");
        return std::nullopt;
    }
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
    QStringList dateien;
    for (const auto &a : n->attachments) {
        dateien << a.file;
    }
    for (const auto &e : n->recipients) {
        if (!e.coverFile.isEmpty()) {
            dateien << e.coverFile;
        }
    }
    for (const QString &d : dateien) {
        const QFileInfo info(PfadVerbinden(dir, d));
        // The spool writes plain files only; a link could point anywhere.
        if (info.isSymLink()) {
            fehler = QStringLiteral("Dokument %1 ist ein Verweis").arg(d);
            return std::nullopt;
        }
        if (!info.isFile()) {
            fehler = QStringLiteral("Dokument %1 fehlt").arg(d);
            return std::nullopt;
        }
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
    static const QRegularExpression nummer(QStringLiteral("^[0-9]{10}$"));
    QList<NachrichtDaten> liste;
    const QDir dir(ordnerVerzeichnis(benutzer, ordner));
    const QStringList eintraege = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : eintraege) {
        QString fehler;
        std::optional<NachrichtDaten> n;
        if (nummer.match(e).hasMatch()) {
            n = leseNachricht(dir.filePath(e), benutzer, ordner, e.toInt(), fehler);
        } else {
            fehler = QStringLiteral("kein Nachrichtenverzeichnis");
        }
        if (n) {
            liste.append(*n);
            continue;
        }
        qCWarning(lcFaxSpool, "Faxserver-Spool: Nachricht %s ist beschädigt und wird übersprungen: %s",
                  qUtf8Printable(dir.filePath(e)), qUtf8Printable(fehler));
        if (beschaedigt) {
            beschaedigt->append(dir.filePath(e) + QStringLiteral(": ") + fehler);
        }
    }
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
