// The fax server menu: the folder browser, the manual send and receive
// checks, a new log-on.

#include "main_window/FMStart.h"

#include "fax_mail_forms/frmFaxHintergrund.h"
#include "fax_mail_forms/frmFaxServer.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "session/FaxAnmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"

#include <QTimer>

using globalVelmarisk::Protokoll;

QTimer *FMStart::Timer1() const { return ui->Timer1; }

void FMStart::M_FaxServer_Click(int Index)
{
    const QString tag = QStringLiteral("fmstart.m_faxserver_click");
    // Without a fax session only the new log-on runs; every other entry just logs "Nicht
    // angemeldet".
    if (!globalVelmarisk::FaxSitzung && Index != FMStartMenue::FaxErneutAnmelden) {
        Protokoll(tag, QStringLiteral("Faxe"), QStringLiteral("Nicht angemeldet"));
        return;
    }
    switch (Index) {
    case FMStartMenue::FaxeAnzeigen:
        Protokoll(tag, QStringLiteral("Faxe anzeigen"), QString());
        // The browser sets the pointer back once it has listed the folder.
        setCursor(Qt::WaitCursor);
        frmFaxServerZeigen(this);
        break;
    case FMStartMenue::SendestatusPruefen:
        // As relay (FaxAlsVermittlung) the send check is skipped, but the timer is still started
        // below.
        if (!globalVelmarisk::FaxAlsVermittlung) {
            // The timer is stopped so its tick cannot start a check while the manual one runs.
            ui->Timer1->stop();
            // A manual check never changes the pending-check mark.
            const bool offen = globalVelmarisk::FaxPruefungOffen;
            Protokoll(tag, QStringLiteral("Fax sendeüberprüfung"), QString());
            frmFaxHintergrundForm().Sendeueberpruefung();
            globalVelmarisk::FaxPruefungOffen = offen;
        }
        ui->Timer1->start();
        break;
    case FMStartMenue::EmpfangPruefen:
        // As relay the receive check returns at once and leaves the timer as it was.
        if (globalVelmarisk::FaxAlsVermittlung) {
            break;
        }
        ui->Timer1->stop();
        Protokoll(tag, QStringLiteral("Fax empfangsüberprüfung"), QString());
        // While the background form's list is marked for processing, no receive check runs, but
        // the timer is restarted all the same. The flag is passed by reference and not read
        // afterwards.
        if (!frmFaxHintergrundForm().ZurBearbeitung) {
            bool intern = false;
            frmFaxHintergrundForm().Empfangsueberpruefung(intern);
        }
        ui->Timer1->start();
        break;
    case FMStartMenue::FaxErneutAnmelden:
        Protokoll(tag, QStringLiteral("Fax erneut Anmelden"), QString());
        globalVelmarisk::AnmeldenAmFaxserver();
        break;
    default:
        break;
    }
}
