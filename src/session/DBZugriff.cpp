#include "session/DBZugriff.h"

#include "runtime/Uhr.h"
#include "runtime/Warten.h"
#include "session/Anmeldung.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/Protokoll.h"
#include "session/Rueckfrage.h"
#include "session/Sitzung.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace cacheapi {

namespace {
constexpr int kVersuche = 3;
const QString kTitel = QStringLiteral("Anmeldung an Caché");

struct Zustand {
    std::function<void()> endeBeobachter;
    std::function<void(const QString &)> befehlBeobachter;
    QPointer<QTimer> leerlauf;
    int leerlaufIntervall = LeerlaufIntervall;
    bool sanduhrAn = false; // set and reset, not stacked, as the original screen pointer was
    bool endet = false;
};

Zustand &zustand()
{
    static Zustand z;
    return z;
}

bool verbunden()
{
    const auto &f = Sitzungsdaten().CacheFactory;
    return f && f->IsConnected();
}

// A value inside a server command: digits stand as they are, anything else
// becomes a quoted literal with its quotes doubled, so no text of the
// settings or the command line can add a command of its own.
QString serverWert(const QString &wert, bool immerQuoten)
{
    if (IstZiffernfolge(wert) && !immerQuoten) {
        return wert;
    }
    QString w = wert;
    w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

void sende(objectdb::DbClassObject &fenster, const QString &befehl)
{
    if (zustand().befehlBeobachter) {
        zustand().befehlBeobachter(befehl);
    }
    fenster.Xecute(befehl);
}
} // namespace

QTimer *Leerlauf()
{
    auto &z = zustand();
    if (!z.leerlauf) {
        z.leerlauf = new QTimer(QCoreApplication::instance());
        z.leerlauf->setObjectName(QStringLiteral("Lock"));
        z.leerlauf->setInterval(z.leerlaufIntervall);
        QObject::connect(z.leerlauf, &QTimer::timeout, z.leerlauf, [] { Trennen(); });
    }
    return z.leerlauf;
}

void setzeLeerlaufIntervallFuerTests(int millisekunden)
{
    zustand().leerlaufIntervall = millisekunden;
    Leerlauf()->setInterval(millisekunden);
}

QString SitzungsBefehl()
{
    const auto &s = Sitzungsdaten();
    return QStringLiteral("S FIRMA=") + serverWert(s.Firma, false) + QStringLiteral(",FIL=")
        + serverWert(s.Filiale, false) + QStringLiteral(",PERSONAL=") + serverWert(s.Personalcode, true);
}

void DBBeginn(bool sanduhr)
{
    if (sanduhr && !zustand().sanduhrAn) {
        rueckfrage().Sanduhr(true);
        zustand().sanduhrAn = true;
    }
    // The connection is made inside the bracket being opened (reconnecting
    // after an idle disconnect), not in a bracket of its own.
    Verbinden();
    Leerlauf()->stop();
}

void DBEnde(bool cursorZuruecksetzen)
{
    if (cursorZuruecksetzen && zustand().sanduhrAn) {
        rueckfrage().Sanduhr(false);
        zustand().sanduhrAn = false;
    }
    // The idle count starts again from now, once no outer bracket is open.
    if (DBKlammer::offene() == 0) {
        Leerlauf()->start();
    }
}

void Trennen()
{
    Leerlauf()->stop();
    try {
        if (verbunden()) {
            Sitzungsdaten().CacheFactory->Disconnect();
        }
    } catch (const objectdb::DbError &e) {
        // A connection that is already gone needs no disconnect.
        globalVelmarisk::Protokoll(QStringLiteral("cacheapi.Trennen"), QStringLiteral("Trennen fehlgeschlagen"),
                                   e.Beschreibung());
    }
}

void Verbinden()
{
    auto &s = Sitzungsdaten();
    if (zustand().endet) {
        throw ProgrammEnde();
    }
    if (verbunden()) {
        return;
    }
    bool erfolg = false;
    for (int k = 1; k <= kVersuche && !erfolg; ++k) {
        s.CacheFactory = std::make_shared<objectdb::Factory>();
        erfolg = s.CacheFactory->Connect(s.Verbindung) && s.CacheFactory->IsConnected();
        if (erfolg || k == kVersuche) {
            break;
        }
        rueckfrage().Melden(
            QStringLiteral("Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\n"
                           "Wenn die Verbindungseinstellung korrekt ist sind wahrscheinlich keine Lizenzen frei.\r\n"
                           "Noch %1 Verbindungsversuche bis zum Abbruch.")
                .arg(kVersuche - k),
            Symbol::Keines, kTitel);
        rueckfrage().ServerdialogZeigen();
        if (zustand().endet) {
            throw ProgrammEnde();
        }
        // Settings saved in the dialog count for the next attempt.
        s.Verbindung = Verbindungstext(s.ServerAdresse, s.ServerPort);
        Warten(100);
    }
    if (!erfolg) {
        rueckfrage().Melden(QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch"),
                            Symbol::Ausrufezeichen, kTitel);
        rueckfrage().DialogeVerbergen(false);
        s.BenutzerKennung.clear();
        Trennen();
        AnmeldungAbbrechen();
        throw ProgrammEnde();
    }
    auto fenster = s.CacheFactory->ClassObject(QStringLiteral("TL.Windows"));
    sende(*fenster, SitzungsBefehl());
    sende(*fenster, QStringLiteral("D ^%XTT"));
    ObjektSchliessen(fenster);
}

void Warten(int hundertstel, int *vergangeneSekunden)
{
    const auto sekunden = [] { return runtime::Zeit().msecsSinceStartOfDay() / 1000.0; };
    const double start = sekunden();
    double jetzt = start;
    while (jetzt < start + hundertstel / 100.0 && jetzt + 0.01 > start) {
        runtime::DoEvents();
        runtime::Warten(10);
        jetzt = sekunden();
    }
    if (vergangeneSekunden) {
        *vergangeneSekunden = static_cast<int>(std::lround(jetzt - start));
    }
}

void ProgrammBeenden()
{
    auto &z = zustand();
    if (z.endet) {
        return;
    }
    z.endet = true;
    rueckfrage().FensterEntladen();
    globalVelmarisk::ProgrammverlaufEntladen();
    if (z.endeBeobachter) {
        z.endeBeobachter();
    }
    // Every running event loop ends once its handler returns; before the
    // main loop runs, main sees ProgrammEndet() and returns.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
    }
}

bool ProgrammEndet() { return zustand().endet; }

void setzeProgrammEndeBeobachter(std::function<void()> beobachter) { zustand().endeBeobachter = std::move(beobachter); }
void ProgrammEndeZuruecksetzen() { zustand().endet = false; }
void setzeSitzungsbefehlBeobachter(std::function<void(const QString &)> beobachter)
{
    zustand().befehlBeobachter = std::move(beobachter);
}

} // namespace cacheapi
