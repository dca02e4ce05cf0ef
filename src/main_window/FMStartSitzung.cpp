// Start-up and shut-down of the main window: log-in, parameters, fax log-on,
// restoring the last choices, and what leaving the program cleans up.
#include "main_window/FMStart.h"

#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailboxMenue.h"
#include "faxclient/FaxError.h"
#include "forms/Fensterhilfen.h"
#include "korrespondenz/Nachlieferung.h"
#include "main_window/Arbeitsdateien.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "main_window/FileOpenQuelle.h"
#include "main_window/Splash.h"
#include "main_window/TXEinstellen.h"
#include "objectdb/Datenbestand.h"
#include "runtime/Deutsch.h"
#include "runtime/Pfade.h"
#include "session/Anmeldung.h"
#include "session/Archiv.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/FaxAnmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Konvertierung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session_forms/Anmeldeformulare.h"
#include "session_forms/FMPass.h"
#include "settings/Einstellungen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using globalVelmarisk::Protokoll;

namespace {

// Defaults of the server names and the mail domain when the database has
// none: the company's communication and mail servers.
const QString kKommunikationsServer = QStringLiteral("kommserver");
// The default for EXServer only; the mail and fax servers default to the communication server
// instead.
const QString kMailServer = QStringLiteral("mailserver");
// The domain default is not passed through AtDurchUnterstrich, so its '@' is kept.
const QString kMailDomain = QStringLiteral("@brennholm.example");

// Reads one parameter of the "FTL" application, falling back to the given default, and converts
// the result to a string.
QString AnwendungsParameter(const QString &schluessel, const QString &vorgabe, bool roh = false)
{
    return cacheapi::LeseParameter(QStringLiteral("FTL"), schluessel, false, vorgabe, roh).toString();
}

// Replaces every '@' with '_'. The string is taken by value, so the caller's copy is unchanged.
QString AtDurchUnterstrich(QString text) { return text.replace(QLatin1Char('@'), QLatin1Char('_')); }

// Centimetres with decimal comma to twips; a value that is no number gives the default.
double ZentimeterInTwips(const QString &schluessel, const QString &vorgabe)
{
    bool ok = false;
    // Example: the default "29,7" parses with a decimal comma to 29.7 cm, which is then multiplied
    // by TwipsProCm. A stored value such as "abc" fails to parse, so the default text is parsed in
    // its place.
    double cm = runtime::ZahlAusText(AnwendungsParameter(schluessel, vorgabe), &ok);
    if (!ok) {
        cm = runtime::ZahlAusText(vorgabe);
    }
    return cm * runtime::TwipsProCm;
}

// A whole number read from a setting; the default when it is none or out of range.
int GanzeZahlImBereich(const QString &text, int vorgabe, int von, int bis)
{
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok);
    // Example: " 3 " trims to 3, which lies outside the Art range 0..2, so the default 0 is
    // returned. Empty or non-numeric text also gives the default.
    return ok && wert >= von && wert <= bis ? wert : vorgabe;
}

void WarteStatusZeigen(hauptfenster::Splash *splash, const QString &text)
{
    splash->Status(text);
    // Processing events lets the wait window repaint between long steps, while excluding user
    // input keeps clicks and keys from reaching the window meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// Returns false right after the log-in when the program is ending. Otherwise it runs the start-up
// steps in order, with a wait window showing each step, and returns true unless the program began
// ending meanwhile. Parameters are loaded before the fax log-on and before the stored choices are
// restored.
bool FMStart::Form_Load()
{
    m_ddeQuelle->Starten();
    if (Anmeldeformulare *formulare = Anmeldeformulare::Aktuelle()) {
        formulare->setzeHauptfenster(this);
    }

    // A wait window shown while the password was checked ahead goes before
    // a refusal's box, and before the log-in asks again.
    if (m_splash->isVisible() && objectdb::PasswortVorpruefungPasst() != true) {
        m_splash->hide();
    }
    auto &sitzung = cacheapi::Sitzungsdaten();
    bool angemeldet = false;
    // Each attempt first clears AnmeldeFehler. Every failure hides the wait window so the next
    // prompt is not covered. The loop ends only on success or when the program is ending.
    do {
        sitzung.AnmeldeFehler = false;
        angemeldet = cacheapi::Anmelden();
        if (!angemeldet) {
            m_splash->hide();
        }
    } while (!angemeldet && !cacheapi::ProgrammEndet());
    if (cacheapi::ProgrammEndet()) {
        return false;
    }

    setWindowTitle(cacheapi::Hauptfenstertitel());

    m_splash->show();
    m_splash->repaint();

    WarteStatusZeigen(m_splash, QStringLiteral("Laden der Parameter"));
    Protokoll(QStringLiteral("fmstart.form_load"), QStringLiteral("Laden der Parameter"), QString());
    Startparameter();

    WarteStatusZeigen(m_splash, QStringLiteral("Am Faxserver anmelden"));
    Protokoll(QStringLiteral("fmstart.form_load"), QStringLiteral("Am Faxserver anmelden"), QString());
    globalVelmarisk::AnmeldenAmFaxserver();

    WarteStatusZeigen(m_splash, QStringLiteral("Einstellungen"));
    Protokoll(QStringLiteral("fmstart.formload"), QStringLiteral("Einstellungen"), QStringLiteral("default"));
    // The stored Art must be a whole number from 0 to 2; anything else gives 0. The option is
    // ticked and its click handler is also called directly, so the handler's effects apply to the
    // restored choice.
    const int art = GanzeZahlImBereich(settings::GetSetting(QStringLiteral("Velmarisk"), QStringLiteral("Environment"),
                                                            QStringLiteral("Art"), QStringLiteral("0")),
                                       0, 0, 2);
    ui->o_Art[art]->setChecked(true);
    o_Art_Click(art);
    // The same pattern for KontoKreis, with the range limited to 0..1.
    const int kreis =
        GanzeZahlImBereich(settings::GetSetting(QStringLiteral("Velmarisk"), QStringLiteral("Environment"),
                                                QStringLiteral("KontoKreis"), QStringLiteral("0")),
                           0, 0, 1);
    ui->o_KontoKreis[kreis]->setChecked(true);
    o_KontoKreis_Click(kreis);
    runtime::setzeLeft(ui->fr_Adresse[1], 120);
    runtime::setzeLeft(ui->fr_Adresse[2], 120);

    WarteStatusZeigen(m_splash, QStringLiteral("Auslesen der zu benachrichtigenden User"));
    // Fills the presence submenu, whose entries mUser later collects.
    MailProgrammAufruf::MailboxMenueAufbauen(*ui->mAnwesenheit);

    WarteStatusZeigen(m_splash, QStringLiteral("Refresh"));
    Protokoll(QStringLiteral("fmstart.form_load"), QStringLiteral("Anzeige"), QStringLiteral("refresh"));
    m_splash->hide();

    // The window starts with the address frames and the panel hidden.
    ui->cmdBausteine->setChecked(true);
    cmdBausteine_Click();

    auto &werte = globalVelmarisk::Werte();
    // EXServer defaults to the mail server name, whereas MailServer in Startparameter defaults to
    // the communication server.
    werte.ParEXServer = AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("EXServer"), kMailServer));
    werte.ParMailVorsp = AnwendungsParameter(QStringLiteral("MailVorsp"), QStringLiteral("i:\\gui"), true);
    werte.AnmeldefehlerGemeldet = false;

    // The editor is linked to its button bar, ruler and status bar before the first Form_Resize.
    ui->RTXT->setButtonBarHandle(ui->TXButtonBar1);
    ui->RTXT->setRulerHandle(ui->TXRuler1);
    ui->RTXT->setStatusBarHandle(ui->TXStatusBar1);

    Form_Resize();

    const QString zeile = cacheapi::Befehlszeile();
    // Only a command line that is neither empty nor a log-in line starts the archive timer. Its
    // tick then opens the archive file for editing.
    if (!zeile.isEmpty() && !cacheapi::IstAnmeldezeile(zeile)) {
        ui->TimerArchivFileLaden->start();
    }
    // Pieces held back for want of a zip file and registrations the archive
    // refused last time, once the window is up.
    QTimer::singleShot(0, this, [] {
        // A zero-delay single shot runs once control is back in the event loop, so these
        // deliveries happen after Form_Load has returned.
        nachlieferung::Nachliefern(QStringLiteral("fmstart.form_load"));
        globalVelmarisk::ArchivAusgangSenden();
    });
    // Set before the final check, so the window counts as loaded even when the program is already
    // ending.
    m_geladen = true;
    return !cacheapi::ProgrammEndet();
}

// The order matters. The page size is read before SeiteEinrichten uses it, and the company fields
// and PersonalFilter are set before the closing txtArtErmitteln, whose queries use them.
void FMStart::Startparameter()
{
    Protokoll(QStringLiteral("Startparameter"), QStringLiteral("Parameter"), QStringLiteral("Laden"));
    auto &werte = globalVelmarisk::Werte();
    globalVelmarisk::ParFaxServer =
        AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("FaxServer"), kKommunikationsServer));
    werte.ParMailServer = AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("MailServer"), kKommunikationsServer));
    bool ok = false;
    // A port that is not a number falls back to 25.
    werte.ParMailSPort = AnwendungsParameter(QStringLiteral("MailSPort"), QStringLiteral("25")).trimmed().toLong(&ok);
    if (!ok) {
        werte.ParMailSPort = 25;
    }
    werte.ParDomain = AnwendungsParameter(QStringLiteral("Domain"), kMailDomain);
    werte.ParDirPsFile = AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("DirPsFile"), QString(), true));
    werte.ParDirPdfFile = AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("DirPdfFile"), QString(), true));
    werte.ParDirDeckbl =
        AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("DirDeckbl"), QStringLiteral("i:\\gui\\install"), true));
    werte.ParDirScan =
        AtDurchUnterstrich(AnwendungsParameter(QStringLiteral("DirScan"), QStringLiteral("i:\\scan\\"), true));

    // Page size of the main and the off-screen editor, height first.
    m_seitenHoehe = ZentimeterInTwips(QStringLiteral("Page_H"), QStringLiteral("29,7"));
    m_seitenBreite = ZentimeterInTwips(QStringLiteral("Page_W"), QStringLiteral("21"));
    // Needs both page sizes read first.
    SeiteEinrichten();
    werte.RandOben = ZentimeterInTwips(QStringLiteral("M_Top"), QStringLiteral("2,5"));
    werte.RandUnten = ZentimeterInTwips(QStringLiteral("M_Bottom"), QStringLiteral("2,5"));
    werte.RandLinks = ZentimeterInTwips(QStringLiteral("M_Left"), QStringLiteral("2,5"));
    werte.RandRechts = ZentimeterInTwips(QStringLiteral("M_Right"), QStringLiteral("1,5"));

    MenueTexteSetzen();

    const auto &sitzung = cacheapi::Sitzungsdaten();
    ui->txtFirma[0]->setText(sitzung.Firma);
    ui->txtFirma[1]->setText(sitzung.Firma);
    ui->txtPersonal[0]->setText(QStringLiteral("ALLE"));
    ui->txtPersonal[1]->setText(sitzung.Personalcode);
    // This filter goes into every panel-list query; "ALLE" is the value the first personnel field
    // shows as well.
    werte.PersonalFilter = QStringLiteral("ALLE");
    m_panelTab = 1;

    // The fax switch and the first mail switch default to "J", the second mail switch to "N".
    SchalterAnwenden(AnwendungsParameter(QStringLiteral("FAX_JN"), QStringLiteral("J")),
                     AnwendungsParameter(QStringLiteral("MAILS_JN"), QStringLiteral("J")),
                     AnwendungsParameter(QStringLiteral("MAILE_JN"), QStringLiteral("N")));

    werte.FokusAufTextbox = false;
    // The interval in milliseconds must lie between 1 and 65535; otherwise it is 60000. Example: a
    // stored 120000 is out of range, so 60000 is used. The default 60000 itself lies within the
    // range.
    ui->Timer1->setInterval(
        GanzeZahlImBereich(settings::GetSetting(QStringLiteral("Mail Benachrichtigung"), QStringLiteral("Timer"),
                                                QStringLiteral("Timer1"), QStringLiteral("60000")),
                           60000, 1, 65535));
    txtArtErmitteln();
}

void FMStart::TimerArchivFileLaden_Timer()
{
    // The timer is stopped first, so the archive file is opened once per start.
    ui->TimerArchivFileLaden->stop();
    M_edit_Click(FMStartMenue::ArchivfileBearbeiten);
}

// Runs in this order: fax log-off, database disconnect, factory release, deletion of work files,
// ending the DDE source, and finally ending the program.
void FMStart::Form_Unload()
{
    // Unloading: the closing of all windows at the end asks nothing more.
    m_entladen = true;
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung Fax"), QString());
    if (globalVelmarisk::FaxSitzung) {
        try {
            // A failed log-off is only logged, and the session is still reset afterwards.
            globalVelmarisk::FaxSitzung->Logoff();
        } catch (const faxclient::FaxError &e) {
            // The session is dropped either way.
            Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung Fax fehlgeschlagen"),
                      e.Beschreibung());
        }
        globalVelmarisk::FaxSitzung.reset();
    }
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung Tolvar"), QString());
    cacheapi::Trennen();
    // The factory goes now, while the database driver is still there; at
    // the process's end it would be released after the driver.
    cacheapi::Sitzungsdaten().CacheFactory.reset();
    // Deletes the work files using the PDF directory, the user's personnel code and the temporary
    // directory.
    Arbeitsdateien::Loeschen(globalVelmarisk::Werte().ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode,
                             runtime::TempVerzeichnis());
    m_ddeQuelle->Beenden();
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung GUI"), QString());
    cacheapi::ProgrammBeenden();
}

void FMStart::mLogin_Click()
{
    // Without log-in forms the menu entry does nothing.
    Anmeldeformulare *formulare = Anmeldeformulare::Aktuelle();
    if (!formulare) {
        return;
    }
    FMPass &dialog = formulare->Anmeldedialog();
    // Shown without modality and owned by the window, so the main window stays usable while the
    // dialog is open.
    dialog.setModal(false);
    runtime::ImBesitzZeigen(&dialog, this);
}

void FMStart::M_Format_Click(int Index)
{
    // Any index other than the three format entries is ignored.
    switch (Index) {
    case FMStartMenue::Zeichen:
        ui->RTXT->FontDialog();
        break;
    case FMStartMenue::Absatz:
        ui->RTXT->ParagraphDialog();
        break;
    case FMStartMenue::Tabstopp:
        ui->RTXT->TabDialog();
        break;
    default:
        break;
    }
}

void FMStart::EditorEinstellen(bool bildBearbeiten, bool kopfUndFuss)
{
    globalVelmarisk::TXEinstellen(*this, bildBearbeiten, kopfUndFuss);
}

void FMStart::SeiteEinrichten()
{
    // The main editor and the off-screen editor get the same page height and width, so both lay
    // out pages alike.
    for (textcontrol::TextControl *ed : {ui->RTXT, ui->DummyTxt}) {
        ed->setPageHeight(m_seitenHoehe);
        ed->setPageWidth(m_seitenBreite);
    }
}
