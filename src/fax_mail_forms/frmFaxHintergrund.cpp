#include "fax_mail_forms/frmFaxHintergrund.h"

#include "fax_mail/FacSysParameter.h"
#include "faxclient/FaxSession.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "forms/TwipsGeometrie.h"
#include "lookups/frmMatch.h"
#include "runtime/Deutsch.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/KTWStandard.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "widgets/Steuerelement.h"
#include "widgets/ctList.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using globalVelmarisk::Protokoll;
using runtime::PfadVerbinden;

namespace {

const QString kGesendet = QStringLiteral("Sent Items");
const QString kEingang = QStringLiteral("Inbox");
const QString kTagAbgleich = QStringLiteral("frmFaxHintergrung.GetSentMessages");
const QString kTagNochmal = QStringLiteral("frmFaxHintergrund.FaxNochmalSenden");
const QString kTagPruefung = QStringLiteral("frmFaxHintergrund.Sendeüberpfüfung");
const QString kTagEmpfang = QStringLiteral("frmFaxHintergrund.Empfangsüberprüfung");
const QString CRLF = QStringLiteral("\r\n");

struct Einrichtung {
    QPointer<QWidget> hauptfenster;
    QPointer<QTimer> mailTimer;
    int timerAus = 0; // nesting of MailTimerAus
};

Einrichtung &einrichtung()
{
    static Einrichtung e;
    return e;
}

std::unique_ptr<frmFaxHintergrund> &fenster()
{
    static std::unique_ptr<frmFaxHintergrund> f;
    return f;
}

// Error text of a failed step for the log.
QString fehlerText(const runtime::Laufzeitfehler &e)
{
    return QString::number(e.Nummer()) + QStringLiteral(" ") + e.Beschreibung();
}

void HauptfensterWiederherstellen()
{
    if (QWidget *w = einrichtung().hauptfenster; w && w->isMinimized()) {
        w->showNormal();
    }
}

// Opens a saved fax with the program registered for TIFF files. A viewer
// that cannot be started is told and logged; the fax is handled all the same.
void FaxAnzeigen(const QString &pfad)
{
    try {
        KTWStandard::AnwendungAufrufen(pfad, QStringLiteral("tif"), true);
    } catch (const runtime::Laufzeitfehler &e) {
        Protokoll(QStringLiteral("frmFaxHintergrund"), QStringLiteral("Betrachter nicht gestartet"), fehlerText(e));
        runtime::MsgBox(QStringLiteral("Das Fax kann nicht angezeigt werden.") + CRLF + QStringLiteral("Fehler #")
                            + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                        runtime::vbCritical, QStringLiteral("Fax erhalten!"));
    }
}

// The sub-folders of the fax session's root folder with that name.
QList<faxclient::FaxFolder> Unterordner(const QString &name)
{
    QList<faxclient::FaxFolder> ordner;
    const faxclient::FaxFolders alle = globalVelmarisk::FaxSitzung->RootFolder().SubFolders();
    for (int i = 1; i <= alle.Count(); ++i) {
        if (alle.Item(i).Name() == name) {
            ordner.append(alle.Item(i));
        }
    }
    return ordner;
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up and the mail timer

void FaxFensterEinrichten(QWidget *hauptfenster, QTimer *mailTimer)
{
    einrichtung().hauptfenster = hauptfenster;
    einrichtung().mailTimer = mailTimer;
}

QWidget *FaxHauptfenster() { return einrichtung().hauptfenster; }

MailTimerAus::MailTimerAus()
{
    if (einrichtung().timerAus++ == 0 && einrichtung().mailTimer) {
        einrichtung().mailTimer->stop();
    }
}

MailTimerAus::~MailTimerAus()
{
    if (--einrichtung().timerAus == 0 && einrichtung().mailTimer) {
        einrichtung().mailTimer->start();
    }
}

frmFaxHintergrund &frmFaxHintergrundForm()
{
    if (!fenster()) {
        fenster() = std::make_unique<frmFaxHintergrund>();
        // Goes before the application object, never after it.
        qAddPostRoutine([] { fenster().reset(); });
    }
    return *fenster();
}

bool frmFaxHintergrundGeladen() { return fenster() != nullptr; }

// ---------------------------------------------------------------------------
// The window

frmFaxHintergrund::frmFaxHintergrund()
{
    setObjectName(QStringLiteral("frmFaxHintergrund"));
    setWindowTitle(QStringLiteral("Empfangene Dokumente"));
    runtime::setzeTwipsGeometrie(this, {0, 0, 6900, 4600});
    m_lblNachrichten = widgets::Steuerelement<QLabel>(this, QStringLiteral("Label1"), {120, 60, 3000, 255},
                                                      QStringLiteral("Nachrichten"));
    m_lstMsgs = widgets::Steuerelement<widgets::ctList>(this, QStringLiteral("lstMsgs"), {120, 330, 6600, 3800});
    m_lstMsgs->setColumns(5);
    const QStringList titel{QString(), QStringLiteral("Von"), QStringLiteral("Datum"), QStringLiteral("[S]"),
                            QStringLiteral("Fax Status")};
    const int breiten[] = {330, 2300, 2250, 450, 1300};
    for (int i = 0; i < titel.size(); ++i) {
        m_lstMsgs->setColumnTitle(i + 1, titel.at(i));
        m_lstMsgs->setColumnWidthTwips(i + 1, breiten[i]);
    }
    connect(m_lstMsgs, &widgets::ctList::DblClick, this, &frmFaxHintergrund::lstMsgs_DblClick);
}

frmFaxHintergrund::~frmFaxHintergrund() = default;

QString frmFaxHintergrund::Personalcode() const { return cacheapi::Sitzungsdaten().Personalcode; }

void frmFaxHintergrund::done(int ergebnis)
{
    Form_Unload();
    m_lstMsgs->Clear();
    QDialog::done(ergebnis);
}

void frmFaxHintergrund::Form_Unload()
{
    if (ZurBearbeitung) {
        return;
    }
    FaxPruefung::DateienLoeschen(FaxPruefung::Arbeitsverzeichnis(), QStringLiteral("image") + Personalcode());
}

// ---------------------------------------------------------------------------
// Send check

void frmFaxHintergrund::Sendeueberpruefung()
{
    const MailTimerAus timerAus;
    m_arbeitsverzeichnis = FaxPruefung::Arbeitsverzeichnis();
    if (!m_arbeitsverzeichnis.isEmpty()) {
        QDir().mkpath(m_arbeitsverzeichnis);
    }
    try {
        const QList<faxclient::FaxFolder> gesendet = Unterordner(kGesendet);
        m_aktuellerOrdner = kGesendet;

        m_faxTabelle = {FaxPruefung::FaxZeile()};
        try {
            const auto zeilen = FaxPruefung::OffeneFaxeLesen(cacheapi::Sitzungsdaten().Firma, Personalcode());
            if (!zeilen.isEmpty()) {
                m_faxTabelle = zeilen;
                m_letzteZeile = QString::number(zeilen.size() - 1);
            }
        } catch (const objectdb::DbError &e) {
            Protokoll(kTagPruefung, QStringLiteral("Offene Faxe nicht lesbar"), fehlerText(e));
            m_faxTabelle = {FaxPruefung::FaxZeile()};
        }

        if (!m_faxTabelle.first().id.isEmpty() && !gesendet.isEmpty()) {
            GetSentMessages(gesendet.first());
        }
    } catch (const faxclient::FaxError &e) {
        Protokoll(kTagPruefung, QStringLiteral("Faxserver nicht lesbar"), fehlerText(e));
    }
    FaxPruefung::DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("image") + Personalcode());
}

void frmFaxHintergrund::GetSentMessages(const faxclient::FaxFolder &ordner)
{
    const faxclient::FaxMessages nachrichten = ordner.Messages();
    const QHash<qint64, int> index = FaxPruefung::NachrichtenIndex(nachrichten);
    const int letzte = m_letzteZeile.toInt();
    // A copy: a check started while a box of this one is open refills the table.
    const QList<FaxPruefung::FaxZeile> tabelle = m_faxTabelle;
    const QString letzteZeile = m_letzteZeile;
    for (int i = 0; i <= letzte && i < tabelle.size(); ++i) {
        const FaxPruefung::FaxZeile &zeile = tabelle.at(i);
        const std::optional<qint64> nummer = FaxPruefung::NachrichtenNummer(zeile.faxid);
        if (!nummer) {
            Protokoll(kTagAbgleich, QStringLiteral("Faxkennung zu kurz, Zeile übersprungen"), zeile.faxid);
            continue;
        }
        const auto treffer = index.constFind(*nummer);
        if (treffer == index.constEnd()) {
            continue;
        }
        try {
            const faxclient::FaxMessage nachricht = nachrichten.Item(*treffer);
            if (FaxPruefung::Pruefen(nachricht) == FaxPruefung::Befund::Gescheitert) {
                FehlgeschlagenBehandeln(i, zeile, letzteZeile, nachricht);
            }
        } catch (const runtime::Laufzeitfehler &e) {
            // A fax library or archive error of one record: the others still get checked.
            Protokoll(kTagAbgleich, QStringLiteral("Fehler bei Nachricht ") + QString::number(*nummer), fehlerText(e));
        }
    }
}

void frmFaxHintergrund::FehlgeschlagenBehandeln(int i, const FaxPruefung::FaxZeile &zeile, const QString &letzteZeile,
                                                faxclient::FaxMessage nachricht)
{
    const qint64 nummer = nachricht.Id();
    const QString code = Personalcode();

    Gespeichert gespeichert;
    AnhaengeSpeichern(nachricht, QString(), &gespeichert);
    const faxclient::FaxRecipient empfaenger = nachricht.Recipients().Item(1);
    FaxPruefung::DatumZeit wann = FaxPruefung::Aufteilen(FaxPruefung::ZeitText(empfaenger.TransmissionTime()));
    if (wann.zeit.isEmpty()) {
        wann.zeit = QStringLiteral("0:0:0");
    }

    if (runtime::MsgBox(FaxPruefung::FehlerFrage(zeile, nummer), runtime::vbYesNo,
                        QStringLiteral("Fehler beim Faxsenden!"))
        == runtime::vbYes) {
        try {
            FaxNochmalSenden(nummer, zeile);
        } catch (const runtime::Laufzeitfehler &e) {
            Protokoll(kTagNochmal, QStringLiteral("Fehler"), fehlerText(e));
            runtime::MsgBox(QStringLiteral("Das Fax konnte nicht erneut gesendet werden.") + CRLF
                                + QStringLiteral("Fehler #") + QString::number(e.Nummer())
                                + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                            runtime::vbCritical, QStringLiteral("Fax nochmal senden"));
        }
    }

    // A registration the archive refused waits in the outbox; the record
    // is settled all the same, so the failure is not reported twice.
    const auto registrieren = [&](const globalVelmarisk::ArchivDokument &d) {
        try {
            globalVelmarisk::SetDokument(d);
        } catch (const objectdb::DbError &e) {
            Protokoll(kTagAbgleich, QStringLiteral("Archivübergabe Fehler ") + d.Dateiname, fehlerText(e));
        }
    };
    // Only what was saved is registered; the first of it is the main document.
    if (gespeichert.deckblatt) {
        Protokoll(kTagAbgleich,
                  QStringLiteral("Gesendete Nachricht in Archivsystem übernehmen Nachricht ") + QString::number(i)
                      + QStringLiteral(" von"),
                  letzteZeile);
        registrieren(FaxPruefung::GescheitertesDokument(
            zeile, nummer, wann, QStringLiteral("image") + code + QStringLiteral("_C"), true, true));
    }
    for (const int k : std::as_const(gespeichert.anhaenge)) {
        registrieren(FaxPruefung::GescheitertesDokument(
            zeile, nummer, wann, QStringLiteral("image") + code + QStringLiteral("_") + QString::number(k), false,
            !gespeichert.deckblatt && k == gespeichert.anhaenge.first()));
    }

    try {
        cacheapi::DBBeginn(false);
        auto fax = cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Faxe"), zeile.id);
        try {
            fax->sys_DeleteId(zeile.id);
        } catch (const objectdb::DbError &e) {
            // Deleting is best effort: the next check finds the record again.
            Protokoll(kTagAbgleich, QStringLiteral("Faxsatz nicht gelöscht ") + zeile.id, fehlerText(e));
        }
        cacheapi::ObjektSchliessen(fax);
        cacheapi::DBEnde(false);
    } catch (const objectdb::DbError &e) {
        Protokoll(kTagAbgleich, QStringLiteral("Faxsatz nicht geöffnet ") + zeile.id, fehlerText(e));
        cacheapi::DBEnde(false);
    }

    if (letzteZeile == QLatin1String("0")) {
        globalVelmarisk::FaxPruefungOffen = false;
    }
}

int frmFaxHintergrund::AnhaengeSpeichern(const faxclient::FaxMessage &nachricht, const QString &suffix,
                                         Gespeichert *gespeichert)
{
    const QString basis = PfadVerbinden(m_arbeitsverzeichnis, QStringLiteral("image") + Personalcode() + suffix);
    const faxclient::FaxAttachments anhaenge = nachricht.Attachments();
    const bool eingang = m_aktuellerOrdner == kEingang;
    const int anzahl = eingang ? std::min(anhaenge.Count(), 1) : anhaenge.Count();
    Gespeichert ergebnis;
    QStringList fehler;
    // A document that cannot be written is left out and told; it is not
    // counted, so nothing refers to a file that is not there.
    const auto speichern = [&](const QString &pfad, const std::function<void()> &schreiben) {
        try {
            schreiben();
            return true;
        } catch (const faxclient::FaxError &e) {
            Protokoll(QStringLiteral("frmFaxHintergrund.AnhaengeSpeichern"),
                      QStringLiteral("Dokument nicht gespeichert"), pfad + QStringLiteral(": ") + fehlerText(e));
            fehler << pfad + QStringLiteral(": ") + e.Beschreibung();
            return false;
        }
    };
    for (int k = 1; k <= anzahl; ++k) {
        const QString pfad = eingang ? basis : basis + QStringLiteral("_") + QString::number(k);
        if (speichern(pfad, [&] { anhaenge.Item(k).SaveToFile(pfad); })) {
            ergebnis.anhaenge << k;
        }
    }
    if (!eingang && nachricht.DocumentCount() != anhaenge.Count() && nachricht.RecipientCount() >= 1) {
        const QString pfad = basis + QStringLiteral("_C");
        ergebnis.deckblatt = speichern(pfad, [&] { nachricht.Recipients().Item(1).SaveCoverPage(pfad); });
    }
    // A received fax is about to be shown and archived: the user is told.
    // A failed sent fax is told by its own question; its log names the rest.
    if (eingang && !fehler.isEmpty()) {
        runtime::MsgBox(QStringLiteral("Das Fax Nr. ") + QString::number(nachricht.Id())
                            + QStringLiteral(" konnte nicht gespeichert werden:") + CRLF + fehler.join(CRLF) + CRLF
                            + QStringLiteral("Das Fax bleibt ungelesen."),
                        runtime::vbCritical, QStringLiteral("Faxdokumente speichern"));
    }
    if (gespeichert) {
        *gespeichert = ergebnis;
    }
    return int(ergebnis.anhaenge.size());
}

void frmFaxHintergrund::FaxNochmalSenden(qint64 nummer, const FaxPruefung::FaxZeile &zeile)
{
    const QString code = Personalcode();
    const QString nr = QString::number(nummer);

    const faxclient::FaxMessage alt = globalVelmarisk::FaxSitzung->MessageById(qint32(nummer));
    faxclient::FaxMessage neu = globalVelmarisk::FaxSitzung->NewMessage();
    Protokoll(kTagNochmal, QStringLiteral("Texte übernehmen"), nr);

    neu.setProfile(alt.Profile());
    neu.setSubject(alt.Subject());
    neu.setBody(alt.Body());

    faxclient::FaxRecipient empfaenger = neu.Recipients().Add();
    const faxclient::FaxRecipient altEmpfaenger = alt.Recipients().Item(1);
    empfaenger.setName(altEmpfaenger.Name());
    empfaenger.setName2(altEmpfaenger.Name2());
    const QString altNummer = altEmpfaenger.FaxNumber();
    empfaenger.setFaxNumber(runtime::InputBox(QStringLiteral("Bitte Faxnummer bestätigen. Alt:") + altNummer,
                                              QStringLiteral("Faxnummerbestätigung"), altNummer));

    const faxclient::FaxAttachments anhaenge = alt.Attachments();
    for (int k = 1; k <= anhaenge.Count(); ++k) {
        const QString kopie = PfadVerbinden(m_arbeitsverzeichnis, QStringLiteral("old") + code + QString::number(k));
        try {
            anhaenge.Item(k).SaveToFile(kopie);
        } catch (const faxclient::FaxError &e) {
            // Attaching below reports what is missing.
            Protokoll(kTagNochmal, QStringLiteral("Anhang nicht gespeichert ") + kopie, fehlerText(e));
        }
        cacheapi::Warten(100);
        try {
            neu.Attachments().Add(kopie, 0, 0);
            cacheapi::Warten(100);
        } catch (const faxclient::FaxError &e) {
            if (e.Nummer() != 0) {
                runtime::MsgBox(
                    QStringLiteral("Fehler beim übernehmen des Anhanges! Dokument wird nicht vollständig gesendet!"),
                    runtime::vbCritical, QStringLiteral("Fax nochmal senden"));
            }
            Protokoll(kTagNochmal, QStringLiteral("Fehler beim Anhang übernehmen"), fehlerText(e));
            break;
        }
    }

    Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung"), nr);
    bool gesendet = false;
    try {
        neu.Send();
        gesendet = true;
        Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung übernommen"), nr);
    } catch (const faxclient::FaxError &e) {
        Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung Fehler ") + nr, e.Beschreibung());
        runtime::MsgBox(QStringLiteral("Fehler #") + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ")
                            + e.Beschreibung(),
                        runtime::vbCritical);
    }

    FaxPruefung::DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("old") + code);
    if (!gesendet) {
        // Nothing went out: no registration as sent, no record to check.
        return;
    }

    const QString neueFaxid = runtime::Heute().toString(QStringLiteral("yyyyMMdd")) + QString::number(neu.Id());
    Protokoll(kTagNochmal, QStringLiteral("Archivübergabe"), neueFaxid);
    try {
        globalVelmarisk::SetDokument(FaxPruefung::NeuGesendetesDokument(zeile, neueFaxid));
    } catch (const objectdb::DbError &e) {
        // kept in the archive outbox; the new record below still goes in
        Protokoll(kTagNochmal, QStringLiteral("Archivübergabe Fehler"), fehlerText(e));
    }

    try {
        cacheapi::DBBeginn(false);
        auto fax = cacheapi::Sitzungsdaten().CacheFactory->New(QStringLiteral("FTL.Faxe"));
        fax->Set(QStringLiteral("faxid"), neueFaxid);
        fax->Set(QStringLiteral("FIRMA"), cacheapi::Sitzungsdaten().Firma);
        fax->Set(QStringLiteral("pers"), zeile.pers);
        fax->Set(QStringLiteral("KKR"), zeile.KKR);
        fax->Set(QStringLiteral("Konto"), zeile.Konto);
        fax->Set(QStringLiteral("Suchbegriff"), zeile.Suchbegriff);
        fax->Set(QStringLiteral("Text"), zeile.Text);
        fax->Set(QStringLiteral("LinkBelArt"), zeile.LinkBelArt);
        fax->Set(QStringLiteral("LinkBelNr"), zeile.LinkBelNr);
        fax->Set(QStringLiteral("LinkBelDat"), zeile.LinkBelDat);
        fax->Set(QStringLiteral("Baust"), zeile.Baust);
        fax->sys_Save();
        cacheapi::ObjektSchliessen(fax);
        cacheapi::DBEnde(false);
        Protokoll(kTagNochmal, QStringLiteral("Archivübergabe"), QStringLiteral("abgeschlossen"));
    } catch (const objectdb::DbError &e) {
        Protokoll(kTagNochmal, QStringLiteral("Archivübergabe Fehler"), e.Beschreibung());
        cacheapi::CacheFehler(e, QStringLiteral("FaxHintergrund Zwischenspeicher erstellen für FaxNochmalSenden"));
    }
}

// ---------------------------------------------------------------------------
// Receive check

void frmFaxHintergrund::Empfangsueberpruefung(bool &Intern)
{
    const MailTimerAus timerAus;
    m_arbeitsverzeichnis = ZurBearbeitung ? runtime::TempVerzeichnis() : FaxPruefung::Arbeitsverzeichnis();
    if (!m_arbeitsverzeichnis.isEmpty()) {
        QDir().mkpath(m_arbeitsverzeichnis);
    }
    m_aktuellerOrdner = kEingang;
    try {
        for (const faxclient::FaxFolder &ordner : Unterordner(kEingang)) {
            GetRecivedMessgeses(ordner, Intern);
        }
    } catch (const runtime::Laufzeitfehler &e) {
        Protokoll(kTagEmpfang, QStringLiteral("Fehler bei der Empfangsüberprüfung"), fehlerText(e));
    }
    if (!ZurBearbeitung) {
        FaxPruefung::DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("image") + Personalcode());
    }
}

void frmFaxHintergrund::GetRecivedMessgeses(const faxclient::FaxFolder &ordner, bool &Intern)
{
    const faxclient::FaxMessages nachrichten = ordner.Messages();
    int ungelesen = 0;
    int position = 0;
    for (int l = 1; l <= nachrichten.Count(); ++l) {
        if (nachrichten.Item(l).Unread()) {
            ++ungelesen;
            position = l;
        }
    }
    const int u = Intern || ZurBearbeitung ? 2 : ungelesen;
    if (u == 0) {
        return;
    }
    if (u == 1) {
        EinzelnesFax(globalVelmarisk::FaxSitzung->MessageById(nachrichten.Item(position).Id()), position);
    } else {
        FaxListe(nachrichten, u, Intern);
    }
}

void frmFaxHintergrund::EinzelnesFax(const faxclient::FaxMessage &nachricht, int position)
{
    Protokoll(QStringLiteral("frmFaxHintergrund"),
              QStringLiteral("Empfangene Nachrichten in Archivsystem übernhemen überrüfe"), QString::number(position));
    if (AnhaengeSpeichern(nachricht, QString()) == 0 && nachricht.Attachments().Count() > 0) {
        // Nothing to show or archive: the fax stays unread for the next check.
        return;
    }
    const QString datei = QStringLiteral("image") + Personalcode();

    HauptfensterWiederherstellen();
    runtime::MsgBox(QStringLiteral("Sie haben ein Fax von ") + nachricht.Sender() + QStringLiteral(" erhalten.") + CRLF
                        + QStringLiteral("Das verbundene Betrachtungsprogamm wird geöffnet.") + CRLF
                        + QStringLiteral("Bitte geben Sie in das Abfrageformular die Dokumentinformationen ein um "
                                         "das Fax in der Archivdatenbank zu speichern."),
                    runtime::vbInformation + runtime::vbOKOnly, QStringLiteral("Fax erhalten!"));
    FaxAnzeigen(PfadVerbinden(m_arbeitsverzeichnis, datei));
    if (runtime::MsgBox(QStringLiteral("Soll das Dokument in das Archiv übernommen werden?"), runtime::vbYesNo,
                        QStringLiteral("Übernahme in das Archiv"))
        == runtime::vbYes) {
        Archivieren(nachricht, datei, false);
    }
    faxclient::FaxMessage gelesen = nachricht;
    gelesen.setUnread(false);
}

void frmFaxHintergrund::FaxListe(const faxclient::FaxMessages &nachrichten, int ungelesen, bool Intern)
{
    m_lstMsgs->Clear();
    int r = 0;
    for (int l = 1; l <= nachrichten.Count(); ++l) {
        const faxclient::FaxMessage n = nachrichten.Item(l);
        if (m_aktuellerOrdner == kEingang && (n.Unread() || ZurBearbeitung)) {
            const QDateTime zeit = n.RecipientCount() >= 1 ? n.Recipients().Item(1).TransmissionTime() : QDateTime();
            const int zeile = m_lstMsgs->AddItem(QStringList{QString(), n.Sender(), FaxPruefung::ZeitText(zeit),
                                                             QString::number(n.PageCount()),
                                                             FacSysParameter::StatusText(n.Status())});
            m_lstMsgs->setItemData(zeile, n.Id());
            m_lstMsgs->setItemSortKey(zeile, FaxPruefung::Seriennummer(zeit));
            if (n.Attachments().Count() >= 1) {
                m_lstMsgs->setCellPicture(zeile, 1, r % 2 == 0 ? 6 : 4);
            }
            ++r;
        }
        if (!ZurBearbeitung) {
            Protokoll(QStringLiteral("frmFaxHintergrund.GetRecivedMessgeses"),
                      QStringLiteral("Empfangene Nachricht in Archivsystem überprüfe (Ungelesene) ")
                          + QString::number(ungelesen),
                      QString::number(l));
        }
    }
    m_lstMsgs->setSortColumn(3);
    m_lstMsgs->setSortOrder(1);
    m_lstMsgs->setSorted(true);
    m_lstMsgs->Sort();
    HauptfensterWiederherstellen();

    if (!Intern && !ZurBearbeitung) {
        runtime::MsgBox(QStringLiteral("Sie haben mehrere Faxe erhalten.") + CRLF
                            + QStringLiteral("Bitte wählen Sie mit Doppelclick das zu bearbeitende Fax aus und ") + CRLF
                            + QStringLiteral("geben Sie in das Abfrageformular die Dokumentinformationen ein um das "
                                             "Fax in der Archivdatenbank zu speichern."),
                        runtime::vbInformation + runtime::vbOKOnly, QStringLiteral("Fax erhalten!"));
    }
    if (!ZurBearbeitung) {
        if (QWidget *haupt = einrichtung().hauptfenster; haupt && !isVisible()) {
            move(haupt->mapToGlobal(QPoint(60, 80)));
        }
        show();
        raise();
    }
}

void frmFaxHintergrund::lstMsgs_DblClick(int zeile)
{
    if (zeile < 0 || zeile >= m_lstMsgs->ListCount()) {
        return;
    }
    // The hourglass on this window only: the boxes below keep the arrow.
    setCursor(Qt::WaitCursor);
    try {
        const faxclient::FaxMessage nachricht =
            globalVelmarisk::FaxSitzung->MessageById(qint32(m_lstMsgs->ItemData(zeile)));
        NR = QString::number(zeile);
        if (AnhaengeSpeichern(nachricht, NR) == 0 && nachricht.Attachments().Count() > 0) {
            // Nothing to show, hand over or archive: the list stays, the fax unread.
            unsetCursor();
            return;
        }
        const QString datei = QStringLiteral("image") + Personalcode() + NR;
        FaxAnzeigen(PfadVerbinden(m_arbeitsverzeichnis, datei));

        if (ZurBearbeitung) {
            if (runtime::MsgBox(QStringLiteral("Soll diese Dokument zur bearbeitung übernommern werden?"),
                                runtime::vbYesNo, QStringLiteral("Übernahmen zur Bearbeitung"))
                == runtime::vbYes) {
                unsetCursor();
                done(QDialog::Accepted);
            }
            unsetCursor();
            return;
        }
        if (runtime::MsgBox(QStringLiteral("Soll das Dokument in das Archiv übernommen weren?"), runtime::vbYesNo,
                            QStringLiteral("Übernahme in das Archiv"))
            == runtime::vbYes) {
            Archivieren(nachricht, datei, true);
        }
        done(QDialog::Accepted);
        faxclient::FaxMessage gelesen = nachricht;
        gelesen.setUnread(false);
        bool intern = true;
        Empfangsueberpruefung(intern);
        unsetCursor();
    } catch (const runtime::Laufzeitfehler &e) {
        unsetCursor();
        Protokoll(QStringLiteral("frmFaxHintergrund.lstMsgs_DblClick"), QStringLiteral("Fehler"), fehlerText(e));
        runtime::MsgBox(QStringLiteral("Das Fax konnte nicht geöffnet werden.") + CRLF + QStringLiteral("Fehler #")
                            + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                        runtime::vbCritical, QStringLiteral("Empfangene Dokumente"));
    }
}

void frmFaxHintergrund::Archivieren(const faxclient::FaxMessage &nachricht, const QString &dateiname, bool datumAlsText)
{
    const faxclient::FaxRecipient empfaenger = nachricht.Recipients().Item(1);
    const FaxPruefung::DatumZeit wann = FaxPruefung::Aufteilen(FaxPruefung::ZeitText(empfaenger.TransmissionTime()));
    const QString status = empfaenger.TransmissionStatus() == 1 ? QStringLiteral("5") : QStringLiteral("3");

    frmMatch &dialog = frmMatchForm();
    dialog.fr_KontoKreis()->setVisible(true);
    runtime::ZeigeModal(dialog);
    FaxPruefung::Belegverknuepfung link;
    link.KKR = dialog.KontoKreis();
    link.Konto = dialog.Konto();
    link.Suchbegriff = dialog.Suchbegriff();
    link.LinkBelArt = dialog.LinkBelArt();
    link.LinkBelNr = dialog.LinkBelNr();
    if (datumAlsText) {
        link.LinkBelDat = dialog.LinkBelDatText();
    } else {
        const QDate datum = dialog.LinkBelDat();
        link.LinkBelDat = datum.isValid() ? runtime::KurzesDatum(datum) : QString();
    }
    link.PERSONAL = Personalcode();
    link.Baust = dialog.Baust();
    try {
        globalVelmarisk::SetDokument(FaxPruefung::EmpfangenesDokument(nachricht.Id(), wann, status, dateiname, link));
    } catch (const objectdb::DbError &e) {
        Protokoll(QStringLiteral("frmFaxHintergrund"), QStringLiteral("Archivübergabe Fehler"), fehlerText(e));
    }
    dialog.fr_KontoKreis()->setVisible(false);
    frmMatchEntladen();
}
