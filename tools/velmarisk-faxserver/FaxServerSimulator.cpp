/*
 * Carries out the simulated server's actions on a fax spool. Every action except creating a spool
 * opens it through a readability check. Transmission renders each recipient's cover page to TIFF
 * first, outside the spool's change callback. The record is then updated inside that callback, but
 * only if it is still queued. Receiving stores one new Inbox message with a single TIFF
 * attachment, and listing gathers both folders of the chosen users, sorted by number.
 */
#include "FaxServerSimulator.h"
#include "Deckblatt.h"
#include "FaxTiff.h"

#include "faxclient/FaxError.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"

#include <QFileInfo>

#include <stdexcept>

namespace faxserver {

using namespace faxclient;
using runtime::PfadVerbinden;

namespace {
Spool geoeffnet(const QString &server)
{
    Spool spool(SpoolVerzeichnis(server));
    // Every function below opens the spool here, so an unreadable spool stops the action before
    // anything is rendered or changed.
    spool.pruefeLesbar(server);
    return spool;
}

// Maps the result to the job state: 1 stays 1, 2 stays 2, and every other result (3 to 53) becomes
// 3.
int statusFuer(int ergebnis)
{
    switch (ergebnis) {
    case 1:
        return 1; // "Erledigt"
    case 2:
        return 2; // "Erledigt (Benutzerabbruch)"
    default:
        return 3; // "Erledigt (Fehler)"
    }
}

int anhangSeiten(const Spool &spool, const NachrichtDaten &n)
{
    int seiten = 0;
    for (const AnhangDaten &a : n.attachments) {
        // An attachment whose page count comes back as 0 or less still counts as one page. For
        // example, a 3-page TIFF plus such a file gives 4.
        const int s = TiffSeiten(PfadVerbinden(spool.nachrichtVerzeichnis(n.owner, n.ordner, n.id), a.file));
        seiten += s > 0 ? s : 1;
    }
    return seiten;
}

// Renders outside the lock; the record is changed only if it is still queued.
bool uebertragen(Spool &spool, const NachrichtDaten &n, int ergebnis)
{
    // A single timestamp serves both the cover pages and every recipient's transmission time.
    const QDateTime jetzt = runtime::Jetzt();
    QList<QByteArray> deckblaetter;
    int deckblattSeiten = 0;
    if (n.coverPage) {
        for (const EmpfaengerDaten &e : n.recipients) {
            const QList<QImage> seiten =
                DeckblattRendern({e.name, e.name2, e.faxNumber, n.sender, n.subject, jetzt, n.body});
            // Cover pages enter the page count once, with the length of the first recipient's
            // cover.
            if (deckblaetter.isEmpty()) {
                deckblattSeiten = int(seiten.size());
            }
            deckblaetter.append(FaxTiff(seiten));
        }
    }
    const int seiten = deckblattSeiten + anhangSeiten(spool, n);
    bool getan = false;
    spool.aendern(n.owner, n.ordner, n.id, [&](NachrichtDaten &m, const QString &dir) {
        // The record is re-read inside the change callback. A message that left state 0 since it
        // was listed is left alone, and getan stays false, so its number is not reported.
        if (m.status != 0) {
            return;
        }
        for (qsizetype i = 0; i < m.recipients.size(); ++i) {
            EmpfaengerDaten &e = m.recipients[i];
            // Recipient i gets cover i. Without a cover page, deckblaetter is empty and no file is
            // written.
            if (i < deckblaetter.size()) {
                // Cover file names are 1-based: the first recipient gets "deckblatt-1.tif".
                const QString name = QStringLiteral("deckblatt-%1.tif").arg(i + 1);
                Spool::dateiSchreiben(PfadVerbinden(dir, name), deckblaetter.at(i));
                e.coverFile = name;
            }
            e.transmissionStatus = ergebnis;
            e.transmissionTime = jetzt;
        }
        m.status = statusFuer(ergebnis);
        m.pageCount = seiten;
        getan = true;
    });
    return getan;
}
} // namespace

QString ServerAnlegen(const QString &server, const QStringList &benutzer)
{
    Spool spool = Spool::anlegen(SpoolVerzeichnis(server));
    if (!benutzer.isEmpty()) {
        spool.benutzerHinzufuegen(benutzer);
    }
    return spool.verzeichnis();
}

void BenutzerHinzufuegen(const QString &server, const QStringList &benutzer)
{
    geoeffnet(server).benutzerHinzufuegen(benutzer);
}

QList<qint32> Uebertragen(const QString &server, const Uebertragung &u)
{
    // The result is checked before the spool is opened, so a bad value fails without touching the
    // spool.
    if (u.ergebnis < 1 || u.ergebnis > 53) {
        throw std::invalid_argument(
            QStringLiteral("Ungültiges Ergebnis %1 (erlaubt sind 1 bis 53).").arg(u.ergebnis).toStdString());
    }
    Spool spool = geoeffnet(server);
    const QDateTime jetzt = runtime::Jetzt();
    QList<qint32> erledigt;
    for (const QString &benutzer : spool.benutzer()) {
        for (const NachrichtDaten &n : spool.nachrichten(benutzer, Ordner::Gesendet)) {
            // Only messages in state 0 are transmitted, and only the given number when one is set.
            if ((u.id && n.id != *u.id) || n.status != 0) {
                continue;
            }
            // A message without a valid submission time is never held back by the minimum age.
            if (u.mindestAlterSekunden > 0 && n.submitted.isValid()
                && n.submitted.secsTo(jetzt) < u.mindestAlterSekunden) {
                continue;
            }
            if (uebertragen(spool, n, u.ergebnis)) {
                erledigt.append(n.id);
            }
        }
    }
    // Asking for one number and transmitting nothing is an error. Without a number, an empty list
    // is a normal result.
    if (u.id && erledigt.isEmpty()) {
        throw FaxError(Fehler::NachrichtUnbekannt,
                       QStringLiteral("Die Nachricht Nr. %1 wartet nicht auf das Senden.").arg(*u.id));
    }
    return erledigt;
}

qint32 Empfangen(const QString &server, const Empfang &e)
{
    Spool spool = geoeffnet(server);
    const QString benutzer = spool.benutzerFinden(e.benutzer);
    if (benutzer.isEmpty()) {
        throw FaxError(Fehler::UnbekannterBenutzer,
                       QStringLiteral("Der Benutzer \u201E%1\u201C ist am Faxserver \u201E%2\u201C nicht bekannt.")
                           .arg(e.benutzer, server));
    }
    // The user is checked before the result, so an unknown user is reported first. Receiving
    // accepts 0, which transmitting does not.
    if (e.ergebnis < 0 || e.ergebnis > 53) {
        throw std::invalid_argument(
            QStringLiteral("Ungültiges Ergebnis %1 (erlaubt sind 0 bis 53).").arg(e.ergebnis).toStdString());
    }
    QList<QImage> seiten;
    // A file's pages are converted to fax pages. Without a file, a test fax is made, and a page
    // count of 0 or less gives one page.
    if (!e.datei.isEmpty()) {
        for (const QImage &b : BildSeitenLesen(e.datei)) {
            seiten.append(AlsFaxSeite(b));
        }
    } else {
        const QString text = e.text.isEmpty() ? QStringLiteral("Testfax von %1").arg(e.absender) : e.text;
        seiten = TestfaxRendern(text, std::max(1, e.seiten));
    }
    const QDateTime jetzt = runtime::Jetzt();
    NachrichtDaten n;
    n.owner = benutzer;
    n.ordner = Ordner::Eingang;
    n.sender = e.absender;
    // A received fax is stored as done (state 1) and unread. Its only recipient is the user who
    // receives it.
    n.status = 1;
    n.unread = true;
    n.pageCount = int(seiten.size());
    n.submitted = jetzt;
    n.recipients.append(EmpfaengerDaten{benutzer, QString(), QString(), jetzt, e.ergebnis, QString()});
    n.attachments.append(AnhangDaten{QStringLiteral("anhang-1.tif"), QStringLiteral("tif")});
    spool.einstellen(n, {NeueDatei{QStringLiteral("anhang-1.tif"), FaxTiff(seiten)}});
    return n.id;
}

QList<NachrichtDaten> Auflisten(const QString &server, const QString &benutzer, QStringList *beschaedigt)
{
    Spool spool = geoeffnet(server);
    QStringList namen = spool.benutzer();
    // An unknown user gives an empty list, not an error.
    if (!benutzer.isEmpty()) {
        const QString gefunden = spool.benutzerFinden(benutzer);
        namen = gefunden.isEmpty() ? QStringList() : QStringList{gefunden};
    }
    QList<NachrichtDaten> liste;
    for (const QString &name : namen) {
        for (Ordner o : {Ordner::Gesendet, Ordner::Eingang}) {
            liste.append(spool.nachrichten(name, o, beschaedigt));
        }
    }
    // Sorting by number merges the messages of every user and both folders into one order.
    std::sort(liste.begin(), liste.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    return liste;
}

} // namespace faxserver
