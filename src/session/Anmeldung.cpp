#include "session/Anmeldung.h"

#include "objectdb/Datenbestand.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Konvertierung.h"
#include "session/Passwortschutz.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace cacheapi {

namespace {
const QString kAnwendung = QStringLiteral("Cache Login");
const QString kAbschnitt = QStringLiteral("Login");

// The session of the last accepted log-in (without its password), put back
// when a user change is refused.
std::optional<SitzungsdatenTyp> &letzteAnmeldung()
{
    static std::optional<SitzungsdatenTyp> a;
    return a;
}

Anmeldefelder sitzungsfelder()
{
    const auto &s = Sitzungsdaten();
    return {s.Firma, s.Filiale, s.Personalcode, s.Passwort, s.ServerAdresse, s.ServerPort, s.ServerNamespace};
}

// The log-in data of a command line that carries them: seven fields at
// single blanks, an empty field counting as missing.
Anmeldefelder befehlszeilenfelder(const QString &zeile)
{
    const auto feld = [&](int n, const QString &vorgabe) { return Piece(zeile, QStringLiteral(" "), n, vorgabe); };
    return {feld(1, QString()),
            feld(2, QString()),
            feld(3, QString()),
            feld(4, QString()),
            feld(5, StandardServer()),
            feld(6, QStringLiteral("1972")),
            feld(7, QStringLiteral("TOLVAR"))};
}

// The log-in data of the settings, the stored password made readable.
Anmeldefelder gespeicherteFelder()
{
    const settings::Einstellungen e;
    const auto lies = [&](const char *schluessel, const QString &vorgabe) {
        return e.GetSetting(kAnwendung, kAbschnitt, QString::fromLatin1(schluessel), vorgabe);
    };
    return {lies("Firma", QStringLiteral("1")),
            lies("Filiale", QStringLiteral("0")),
            lies("Name", QString()),
            PasswortAusEinstellung(lies("Passwort", QString())),
            lies("Server", StandardServer()),
            lies("Port", QStringLiteral("1973")),
            lies("Namespace", QStringLiteral("TOLVAR"))};
}

// Overwrites the clear text before the string lets it go.
void vergessen(QString &passwort)
{
    passwort.fill(QChar(0));
    passwort.clear();
}
} // namespace

bool IstZiffernfolge(const QString &text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

bool IstAnmeldezeile(const QString &zeile)
{
    return !zeile.isEmpty() && IstZiffernfolge(Piece(zeile, QStringLiteral(" "), 1));
}

void LoginDatenLesen()
{
    auto &s = Sitzungsdaten();
    Anmeldefelder f = gespeicherteFelder();
    s.Firma = f.Firma;
    s.Filiale = f.Filiale;
    s.ServerAdresse = f.Server;
    s.ServerPort = f.Port;
    s.ServerNamespace = f.Namespace;
    s.Personalcode = f.Personalcode;
    // After a broken-off log-in the password typed into the dialog stays.
    s.Passwort = rueckfrage().Felder().Passwort;
    if (!s.AnmeldeFehler) {
        s.Passwort = f.Passwort;
    }
    vergessen(f.Passwort);
    rueckfrage().FelderZeigen(sitzungsfelder(), !s.AnmeldeFehler);
}

void LoginDatenErmitteln()
{
    auto &s = Sitzungsdaten();
    const QString zeile = Befehlszeile();
    if (IstAnmeldezeile(zeile) && !s.PasswortFalsch && !s.AnmeldeFehler) {
        const Anmeldefelder f = befehlszeilenfelder(zeile);
        s.Firma = f.Firma;
        s.Filiale = f.Filiale;
        s.Personalcode = f.Personalcode;
        s.Passwort = f.Passwort;
        s.ServerAdresse = f.Server;
        s.ServerPort = f.Port;
        s.ServerNamespace = f.Namespace;
        rueckfrage().FelderZeigen(sitzungsfelder(), false);
    } else {
        LoginDatenLesen();
        if (s.Passwort.isEmpty() || s.AnmeldeFehler || s.PasswortFalsch || s.Personalcode.isEmpty()) {
            if (rueckfrage().AnmeldungErfragen()) {
                LoginDatenLesen();
            }
        }
    }
    s.Verbindung = Verbindungstext(s.ServerAdresse, s.ServerPort);
}

namespace {
// A check started from main's arguments, before the application object.
bool &vorbereitet()
{
    static bool ja = false;
    return ja;
}

bool vorziehen(const QString &zeile)
{
    const auto &s = Sitzungsdaten();
    if (s.PasswortFalsch || s.AnmeldeFehler || !s.BenutzerKennung.isEmpty()) {
        return false;
    }
    Anmeldefelder f = IstAnmeldezeile(zeile) ? befehlszeilenfelder(zeile) : gespeicherteFelder();
    // Without a user or a password the log-in asks first.
    const bool ohneDialog = !f.Passwort.isEmpty() && !f.Personalcode.isEmpty();
    if (ohneDialog) {
        objectdb::PasswortVorpruefen(Verbindungstext(f.Server, f.Port), f.Firma, f.Personalcode, f.Passwort);
    }
    vergessen(f.Passwort);
    return ohneDialog;
}
} // namespace

bool PasswortpruefungVorbereiten(int argc, char **argv)
{
    QStringList argumente;
    for (int i = 1; i < argc; ++i) {
        argumente << QString::fromLocal8Bit(argv[i]);
        // Qt's options leave the command line only in the application object.
        if (argumente.last().startsWith(QLatin1Char('-'))) {
            return false;
        }
    }
    vorbereitet() = vorziehen(argumente.join(QLatin1Char(' ')));
    return vorbereitet();
}

bool PasswortpruefungVorziehen()
{
    if (std::exchange(vorbereitet(), false)) {
        return true;
    }
    return vorziehen(Befehlszeile());
}

bool Anmelden()
{
    auto &s = Sitzungsdaten();
    bool ergebnis = false;
    QString schritt = QStringLiteral("Verbindungsaufbau");
    s.BenutzerKennung.clear();
    LoginDatenErmitteln();
    if (ProgrammEndet()) {
        vergessen(s.Passwort);
        return false;
    }
    try {
        DBKlammer klammer;
        schritt = QStringLiteral("Anmeldung mit nicht existierendem Personalcode");
        auto edv = klammer.halten(
            s.CacheFactory->OpenId(QStringLiteral("TL.ParPersEdv"), s.Firma + QStringLiteral("||") + s.Personalcode));
        // The stored password is a hash: the typed one is checked against it
        // and not kept afterwards (a reconnect needs only the connect string).
        const bool passt = edv->PasswortPruefen(s.Passwort);
        vergessen(s.Passwort);
        if (!passt || edv->Get(QStringLiteral("AKTIV")).toString() != QLatin1String("J")) {
            klammer.schliessen(edv);
            rueckfrage().Melden(QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv."), Symbol::Information,
                                QStringLiteral("Anmeldung an Caché."));
            s.PasswortFalsch = true;
            rueckfrage().PasswortMarkieren();
        } else {
            s.PersonalName = edv->LogicalToODBC(QStringLiteral("PNAME"), edv->Get(QStringLiteral("PNAME")));
            s.BenutzerKennung = s.Personalcode + QLatin1Char('|') + s.PersonalName;
            const QString abteilung = edv->Get(QStringLiteral("ABTNR")).toString();
            s.Durchwahl = edv->Get(QStringLiteral("DW")).toString();

            schritt = QStringLiteral("Abteilungsermittlung");
            auto abt = klammer.halten(
                s.CacheFactory->OpenId(QStringLiteral("TL.ParPersAbt"), s.Firma + QStringLiteral("||") + abteilung));
            s.AbteilungBez = abt->LogicalToODBC(QStringLiteral("abtbez"), abt->Get(QStringLiteral("abtbez")));
            klammer.schliessen(abt);

            schritt = QStringLiteral("PersBasis Nummern");
            auto basis = klammer.halten(
                s.CacheFactory->OpenId(QStringLiteral("TL.PersBasis"),
                                       s.Firma + QStringLiteral("||") + edv->Get(QStringLiteral("PNR")).toString()));
            s.FaxDurchwahl = basis->Get(QStringLiteral("Fax")).toString();
            s.EMailName = basis->LogicalToODBC(QStringLiteral("email"), basis->Get(QStringLiteral("email")));
            klammer.schliessen(basis);
            klammer.schliessen(edv);

            schritt = QStringLiteral("Firma Filiale Personal Setzen");
            auto fenster = klammer.halten(s.CacheFactory->ClassObject(QStringLiteral("TL.Windows")));
            fenster->Xecute(SitzungsBefehl());
            klammer.schliessen(fenster);

            s.PasswortFalsch = false;
            ergebnis = true;
            letzteAnmeldung() = s;
            letzteAnmeldung()->CacheFactory.reset(); // the factory is the session's, not a value to put back
        }
    } catch (const objectdb::DbError &e) {
        vergessen(s.Passwort);
        s.PasswortFalsch = true;
        s.AnmeldeFehler = true;
        CacheFehler(e, schritt);
        return false;
    } catch (const ProgrammEnde &) {
        // No connection after three attempts: the program is ending, which
        // the caller's loop sees in ProgrammEndet().
        vergessen(s.Passwort);
        s.PasswortFalsch = true;
        s.AnmeldeFehler = true;
        return false;
    }
    rueckfrage().DialogeVerbergen(true);
    return ergebnis;
}

void AnmeldungSichern(const Anmeldefelder &f)
{
    settings::Einstellungen e;
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Firma"), f.Firma);
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Filiale"), f.Filiale);
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Name"), f.Personalcode);
    if (!Sitzungsdaten().AnmeldeFehler) {
        e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Passwort"), PasswortFuerEinstellung(f.Passwort));
    }
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Server"), f.Server);
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Port"), f.Port);
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Namespace"), f.Namespace);
}

void ServerEinstellungenSichern()
{
    // No guard: no bracket of this step is open; the end only closes the
    // access the dialog interrupted before the session is dropped.
    DBEnde(false);
    Trennen();
    AnmeldungSichern(rueckfrage().Felder());
    LoginDatenLesen();
}

void AnmeldungAbbrechen()
{
    Sitzungsdaten().BenutzerKennung.clear();
    ProgrammBeenden();
}

QString Hauptfenstertitel()
{
    const auto &s = Sitzungsdaten();
    return QStringLiteral("TOLVAR Velmarisk") + QString(14, QLatin1Char(' ')) + QStringLiteral("Firma: ") + s.Firma
        + QString(5, QLatin1Char(' ')) + QStringLiteral("Filiale: ") + s.Filiale + QString(5, QLatin1Char(' '))
        + QStringLiteral("Benutzer: ") + s.PersonalName;
}

bool Benutzerwechsel()
{
    Trennen();
    if (Anmelden()) {
        return true;
    }
    // The refused user does not take over: everything other windows read goes
    // back to the accepted user, and the next access connects as that user.
    if (const auto &a = letzteAnmeldung()) {
        auto &s = Sitzungsdaten();
        SitzungsdatenTyp zurueck = *a;
        zurueck.CacheFactory = s.CacheFactory;
        zurueck.AnmeldeFehler = s.AnmeldeFehler;
        zurueck.PasswortFalsch = s.PasswortFalsch;
        s = zurueck;
        rueckfrage().BenutzerZeigen(s.Personalcode);
    }
    Trennen();
    return false;
}

} // namespace cacheapi
