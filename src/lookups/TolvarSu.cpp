/*
 * Holds the module state and entry points of the supplier, customer and article searches. Each row
 * table, the article count and each chosen number is a function-local static, created on first use
 * and shared by the dialogs and their callers. The search functions clear the chosen number, show
 * the dialog modally over the active window and return whatever the dialog left in that number.
 * The loaders pass the call on to the matching dialog only while it is open.
 */
#include "lookups/TolvarSu.h"

#include "forms/DialogHook.h"
#include "lookups/FMArtsu.h"
#include "lookups/FMKontoSuche.h"
#include "session/Konvertierung.h"

#include <QApplication>

namespace TolvarSu {

namespace {

template<class Dialog>
QString suchen(QString &auswahl)
{
    // Clearing first means a dialog closed without a choice returns an empty number, not the one
    // chosen last time.
    auswahl.clear();
    Dialog dialog(QApplication::activeWindow());
    runtime::ZeigeModal(dialog);
    return auswahl;
}

} // namespace

KontoTabelle &LieferantenZeilen()
{
    static KontoTabelle t;
    return t;
}

KontoTabelle &KundenZeilen()
{
    static KontoTabelle t;
    return t;
}

ArtikelTabelle &ArtikelZeilen()
{
    static ArtikelTabelle t;
    return t;
}

qint16 &ArtikelAnzahl()
{
    static qint16 n = 0;
    return n;
}

QString &LieferantNrAuswahl()
{
    static QString s;
    return s;
}

QString &KundenNrAuswahl()
{
    static QString s;
    return s;
}

QString &ArtikelNrAuswahl()
{
    static QString s;
    return s;
}

QString LieferantenSuche() { return suchen<FMLnrsu>(LieferantNrAuswahl()); }
QString KundenSuche() { return suchen<FMKnrsu>(KundenNrAuswahl()); }
QString ArtikelSuche() { return suchen<FMArtsu>(ArtikelNrAuswahl()); }

void LieferantenListeLaden()
{
    if (FMKontoSuche *d = FMKontoSuche::offen(QStringLiteral("FMLnrsu")))
        d->ListeLaden();
}

void KundenListeLaden()
{
    if (FMKontoSuche *d = FMKontoSuche::offen(QStringLiteral("FMKnrsu")))
        d->ListeLaden();
}

void ArtikelListeLaden()
{
    if (FMArtsu *d = FMArtsu::offen())
        d->ListeLaden();
}

KontoZeile LieferantSatzBilden(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                               const QString &strasse)
{
    return {nr, kbez, name, plz, strasse};
}

KontoZeile KundeSatzBilden(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                           const QString &strasse)
{
    return {nr, kbez, name, plz, strasse};
}

ArtikelZeile ArtikelSatzLesen(const QString &satz)
{
    const QString t = QStringLiteral("`");
    return {cacheapi::Piece(satz, t, 1), cacheapi::Piece(satz, t, 2), cacheapi::Piece(satz, t, 3)};
}

QString Suchform(const QString &begriff)
{
    // The conversion comes first and the cut second, so the 18-character limit applies to the
    // converted text.
    return cacheapi::Umwandeln(begriff, QStringLiteral("TOLVARSUCHE"), true).left(18);
}

} // namespace TolvarSu
