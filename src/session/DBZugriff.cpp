#include "session/DBZugriff.h"

#include "forms/DialogHook.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "runtime/Uhr.h"
#include "runtime/Warten.h"
#include "session/DBHilfen.h"
#include "session/FMPass.h"
#include "session/FMServer.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace cacheapi {

namespace {
constexpr int kVersuche = 3;
const QString kTitel = QStringLiteral("Anmeldung an Caché");

std::function<void()> &endeHook()
{
    static std::function<void()> hook;
    return hook;
}
std::function<void(const QString &)> &befehlBeobachter()
{
    static std::function<void(const QString &)> b;
    return b;
}

// The pointer is set and reset, not stacked, as the original screen pointer was.
bool &sanduhrAn()
{
    static bool an = false;
    return an;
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
    bool nurZiffern = !wert.isEmpty();
    for (const QChar c : wert) {
        nurZiffern = nurZiffern && c.isDigit() && c.unicode() < 128;
    }
    if (nurZiffern && !immerQuoten) {
        return wert;
    }
    QString w = wert;
    w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

void sende(objectdb::DbClassObject &fenster, const QString &befehl)
{
    if (befehlBeobachter()) {
        befehlBeobachter()(befehl);
    }
    fenster.Xecute(befehl);
}
} // namespace

QString SitzungsBefehl()
{
    const auto &s = Sitzungsdaten();
    return QStringLiteral("S FIRMA=") + serverWert(s.Firma, false) + QStringLiteral(",FIL=") + serverWert(s.Filiale, false)
           + QStringLiteral(",PERSONAL=") + serverWert(s.Personalcode, true);
}

void DBBeginn(bool sanduhr)
{
    if (sanduhr && !sanduhrAn()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sanduhrAn() = true;
    }
    Verbinden();
    FMServerForm().Lock()->stop();
}

void DBEnde(bool cursorZuruecksetzen)
{
    if (cursorZuruecksetzen && sanduhrAn()) {
        QApplication::restoreOverrideCursor();
        sanduhrAn() = false;
    }
    FMServerForm().Lock()->start(); // the idle count starts again from now
}

void Trennen()
{
    FMServerForm().Lock()->stop();
    try {
        if (verbunden()) {
            Sitzungsdaten().CacheFactory->Disconnect();
        }
    } catch (const objectdb::DbError &) {
        // a connection that is already gone needs no disconnect
    }
}

void Verbinden()
{
    auto &s = Sitzungsdaten();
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
        runtime::MsgBox(QStringLiteral("Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\n"
                                       "Wenn die Verbindungseinstellung korrekt ist sind wahrscheinlich keine Lizenzen frei.\r\n"
                                       "Noch %1 Verbindungsversuche bis zum Abbruch.")
                            .arg(kVersuche - k),
                        runtime::vbOKOnly, kTitel);
        runtime::ZeigeModal(FMServerForm());
        // Settings saved in the dialog count for the next attempt.
        s.Verbindung = Verbindungstext(s.ServerAdresse, s.ServerPort);
        Warten(100);
    }
    if (!erfolg) {
        runtime::MsgBox(QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch"), runtime::vbExclamation, kTitel);
        FMServerForm().hide();
        s.BenutzerKennung.clear();
        Trennen();
        FMPassForm().BUAusst_Click();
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
    // From the last opened to the first; hidden windows are loaded too and
    // each gets its own close handling.
    const QList<QPointer<QWidget>> fenster = [] {
        QList<QPointer<QWidget>> l;
        for (QWidget *w : runtime::FensterInOeffnungsfolge()) {
            l.append(w);
        }
        return l;
    }();
    for (qsizetype i = fenster.size() - 1; i >= 0; --i) {
        if (QWidget *w = fenster.at(i); w && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            w->close();
        }
    }
    FormulareEntladen();
    globalVelmarisk::ProgrammverlaufEntladen();
    if (endeHook()) {
        endeHook()();
        throw ProgrammEnde{};
    }
    std::exit(0);
}

void setzeProgrammEndeHook(std::function<void()> hook) { endeHook() = std::move(hook); }
void setzeSitzungsbefehlBeobachter(std::function<void(const QString &)> beobachter) { befehlBeobachter() = std::move(beobachter); }

} // namespace cacheapi
