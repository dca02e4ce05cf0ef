/*
 * Logs the process user on to the fax server, replacing any existing session. The first error
 * found is carried in an Ausgang; a number of 0 means success. An unknown user gets one retry with
 * the switchboard account. Any remaining error shows a box and leaves FaxSitzung empty.
 */
#include "session/FaxAnmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session/Rueckfrage.h"

#include "faxclient/FaxSpool.h"
#include "runtime/Pfade.h"

namespace globalVelmarisk {

namespace {
const QString Teil = QStringLiteral("AnmeldenAmFaxserver");

struct Ausgang {
    int nummer = 0;
    QString beschreibung;
};

Ausgang anmelden(faxclient::FaxSession &sitzung, const QString &benutzer)
{
    try {
        sitzung.Logon(ParFaxServer, benutzer, QString());
        return {};
    } catch (const faxclient::FaxError &e) {
        return {e.Nummer(), e.Beschreibung()};
    }
}

// As the number appears in the box: a blank in place of the sign when it is
// not negative.
QString nummerMitVorzeichen(int nummer)
{
    // For example, 5 gives " 5" and -3 gives "-3".
    return nummer < 0 ? QString::number(nummer) : QLatin1Char(' ') + QString::number(nummer);
}
} // namespace

void AnmeldenAmFaxserver()
{
    // The mark is set first and stays set whatever the outcome below.
    FaxPruefungOffen = true;
    if (FaxSitzung) {
        try {
            FaxSitzung->Logoff();
        } catch (const faxclient::FaxError &e) {
            // The old session is released all the same.
            Protokoll(Teil, QStringLiteral("Abmeldung fehlgeschlagen"), e.Beschreibung());
        }
        FaxSitzung.reset();
    }

    // A default Ausgang has number 0, which counts as success in the checks below.
    Ausgang ausgang;
    try {
        FaxSitzung = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
    } catch (const faxclient::FaxError &e) {
        Protokoll(Teil, QStringLiteral("Faxsitzung nicht angelegt"), e.Beschreibung());
        ausgang = {e.Nummer(), e.Beschreibung()};
    }
    const QString benutzer = runtime::Benutzername();
    // If the session could not be created, ausgang keeps the creation error and no log-on is
    // tried.
    if (FaxSitzung) {
        ausgang = anmelden(*FaxSitzung, benutzer);
    }
    Protokoll(Teil, QStringLiteral("Faxuser"), benutzer);

    if (FaxSitzung && ausgang.nummer == faxclient::Fehler::UnbekannterBenutzer) {
        // The retry's result replaces the first error, so only a failed retry reaches the box
        // below.
        ausgang = anmelden(*FaxSitzung, faxclient::Vermittlung);
        Protokoll(Teil, QStringLiteral("Faxuserungültig ->"), QStringLiteral("Vermittlung"));
        FaxAlsVermittlung = true;
    }

    if (ausgang.nummer != 0) {
        cacheapi::rueckfrage().Melden(QStringLiteral("FaxAnmeldeFehler #") + nummerMitVorzeichen(ausgang.nummer)
                                          + QStringLiteral(" Beschreibung: ") + ausgang.beschreibung,
                                      cacheapi::Symbol::Kritisch, QStringLiteral("FaxAnmeldung!"));
        Protokoll(Teil, QStringLiteral("FaxAnmeldefehler"), ausgang.beschreibung);
        // The session object is dropped on any error, including one from the switchboard retry,
        // while FaxAlsVermittlung stays set.
        FaxSitzung.reset();
    }
    // This entry is written on every path; after a failure it carries the error number and
    // description.
    Protokoll(Teil, QStringLiteral("Erfolgreich"),
              QString::number(ausgang.nummer) + QLatin1Char(' ') + ausgang.beschreibung);
}

} // namespace globalVelmarisk
