#include "session/Anmeldung.h"

#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/FMPass.h"
#include "session/FMServer.h"
#include "session/Konvertierung.h"
#include "session/Passwortschutz.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"

#include <QLineEdit>
#include <QWidget>

#include <optional>

namespace cacheapi {

namespace {
const QString kAnwendung = QStringLiteral("Cache Login");
const QString kAbschnitt = QStringLiteral("Login");

// The session of the last accepted log-in, put back when a user change is refused.
std::optional<SitzungsdatenTyp> &letzteAnmeldung()
{
    static std::optional<SitzungsdatenTyp> a;
    return a;
}

bool istZahl(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok && !text.isEmpty();
}

void dialogFelderSetzen()
{
    const auto &s = Sitzungsdaten();
    FMServer &server = FMServerForm();
    server.BFIRMA()->setText(s.Firma);
    server.BFIL()->setText(s.Filiale);
    server.BSERVERIP()->setText(s.ServerAdresse);
    server.BPORT()->setText(s.ServerPort);
    server.BNAMESPACE()->setText(s.ServerNamespace);
    FMPassForm().BUSER()->setText(s.Personalcode);
}
} // namespace

void LoginDatenLesen()
{
    auto &s = Sitzungsdaten();
    const settings::Einstellungen e;
    const auto lies = [&](const char *schluessel, const QString &vorgabe) {
        return e.GetSetting(kAnwendung, kAbschnitt, QString::fromLatin1(schluessel), vorgabe);
    };
    s.Firma = lies("Firma", QStringLiteral("1"));
    s.Filiale = lies("Filiale", QStringLiteral("0"));
    s.ServerAdresse = lies("Server", StandardServer());
    s.ServerPort = lies("Port", QStringLiteral("1973"));
    s.ServerNamespace = lies("Namespace", QStringLiteral("TOLVAR"));
    s.Personalcode = lies("Name", QString());
    QLineEdit *passwort = FMPassForm().BPASSWORT();
    s.Passwort = passwort->text();
    if (!s.AnmeldeFehler) {
        // After a broken-off log-in the password typed into the dialog stays.
        s.Passwort = PasswortAusEinstellung(lies("Passwort", QString()));
        passwort->setText(s.Passwort);
    }
    dialogFelderSetzen();
}

void LoginDatenErmitteln()
{
    auto &s = Sitzungsdaten();
    const QString zeile = Befehlszeile();
    if (!zeile.isEmpty() && istZahl(Piece(zeile, QStringLiteral(" "), 1)) && !s.PasswortFalsch && !s.AnmeldeFehler) {
        const auto feld = [&](int n, const QString &vorgabe) { return Piece(zeile, QStringLiteral(" "), n, vorgabe); };
        s.Firma = feld(1, QString());
        s.Filiale = feld(2, QString());
        s.Personalcode = feld(3, QString());
        s.Passwort = feld(4, QString());
        s.ServerAdresse = feld(5, StandardServer());
        s.ServerPort = feld(6, QStringLiteral("1972"));
        s.ServerNamespace = feld(7, QStringLiteral("TOLVAR"));
        dialogFelderSetzen();
    } else {
        LoginDatenLesen();
        if (s.Passwort.isEmpty() || s.AnmeldeFehler || s.PasswortFalsch || s.Personalcode.isEmpty()) {
            FMPass &dialog = FMPassForm();
            if (!dialog.isVisible()) {
                runtime::ZeigeModal(dialog);
            }
            LoginDatenLesen();
        }
    }
    s.Verbindung = Verbindungstext(s.ServerAdresse, s.ServerPort);
}

bool Anmelden()
{
    auto &s = Sitzungsdaten();
    bool ergebnis = false;
    QString schritt = QStringLiteral("Verbindungsaufbau");
    s.BenutzerKennung.clear();
    LoginDatenErmitteln();
    try {
        DBBeginn(false);
        schritt = QStringLiteral("Anmeldung mit nicht existierendem Personalcode");
        auto edv = s.CacheFactory->OpenId(QStringLiteral("TL.ParPersEdv"), s.Firma + QStringLiteral("||") + s.Personalcode);
        // The stored password is a hash: the typed one is checked against it.
        if (!edv->PasswortPruefen(s.Passwort) || edv->Get(QStringLiteral("AKTIV")).toString() != QLatin1String("J")) {
            ObjektSchliessen(edv);
            runtime::MsgBox(QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv."), runtime::vbInformation,
                            QStringLiteral("Anmeldung an Caché."));
            s.PasswortFalsch = true;
            TextMarkieren(FMPassForm().BPASSWORT(), true);
        } else {
            s.PersonalName = edv->LogicalToODBC(QStringLiteral("PNAME"), edv->Get(QStringLiteral("PNAME")));
            s.BenutzerKennung = s.Personalcode + QLatin1Char('|') + s.PersonalName;
            const QString abteilung = edv->Get(QStringLiteral("ABTNR")).toString();
            s.Durchwahl = edv->Get(QStringLiteral("DW")).toString();

            schritt = QStringLiteral("Abteilungsermittlung");
            auto abt = s.CacheFactory->OpenId(QStringLiteral("TL.ParPersAbt"), s.Firma + QStringLiteral("||") + abteilung);
            s.AbteilungBez = abt->LogicalToODBC(QStringLiteral("abtbez"), abt->Get(QStringLiteral("abtbez")));
            ObjektSchliessen(abt);

            schritt = QStringLiteral("PersBasis Nummern");
            auto basis = s.CacheFactory->OpenId(QStringLiteral("TL.PersBasis"),
                                                s.Firma + QStringLiteral("||") + edv->Get(QStringLiteral("PNR")).toString());
            s.FaxDurchwahl = basis->Get(QStringLiteral("Fax")).toString();
            s.EMailName = basis->LogicalToODBC(QStringLiteral("email"), basis->Get(QStringLiteral("email")));
            ObjektSchliessen(basis);
            ObjektSchliessen(edv);

            schritt = QStringLiteral("Firma Filiale Personal Setzen");
            auto fenster = s.CacheFactory->ClassObject(QStringLiteral("TL.Windows"));
            fenster->Xecute(SitzungsBefehl());
            ObjektSchliessen(fenster);

            s.PasswortFalsch = false;
            ergebnis = true;
            letzteAnmeldung() = s;
            letzteAnmeldung()->CacheFactory.reset(); // the factory is the session's, not a value to put back
        }
    } catch (const objectdb::DbError &e) {
        s.PasswortFalsch = true;
        s.AnmeldeFehler = true;
        CacheFehler(e, schritt);
        return false;
    }
    DBEnde(false);
    FMPassForm().hide();
    FMServerForm().hide();
    return ergebnis;
}

QString Hauptfenstertitel()
{
    const auto &s = Sitzungsdaten();
    return QStringLiteral("TOLVAR Velmarisk") + QString(14, QLatin1Char(' ')) + QStringLiteral("Firma: ") + s.Firma
           + QString(5, QLatin1Char(' ')) + QStringLiteral("Filiale: ") + s.Filiale + QString(5, QLatin1Char(' '))
           + QStringLiteral("Benutzer: ") + s.PersonalName;
}

void Benutzerwechsel(QWidget &hauptfenster)
{
    Trennen();
    if (Anmelden()) {
        hauptfenster.setWindowTitle(Hauptfenstertitel());
        return;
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
        FMPassForm().BUSER()->setText(s.Personalcode);
    }
    Trennen();
}

} // namespace cacheapi
