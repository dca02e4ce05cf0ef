// The look-up's special parameter fields (date controls, choice lists,
// search buttons), its activation and the conversions of list cells.
#include "lookups/frmLookup.h"

#include "lookups/Codetabellen.h"
#include "lookups/TolvarSu.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Konvertierung.h"
#include "session/Sitzung.h"
#include "widgets/MaskEdit.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>

namespace {

// True for parameter fields 0, 3 and 6. Form_Activate lets a date control or choice list take the
// place of a text field only when its setting names one of these three.
bool ersteSpalte(int feld) { return feld == 0 || feld == 3 || feld == 6; }

// Adds entries to an editable choice list without touching its text.
void eintraegeAnhaengen(QComboBox *liste, const QStringList &eintraege)
{
    // Adding to an empty list makes the first added entry current, which would overwrite the typed
    // text. The text is therefore saved before and put back after.
    const QString text = liste->currentText();
    liste->addItems(eintraege);
    liste->setEditText(text);
}

} // namespace

void frmLookup::Form_Activate()
{
    // Cancel keeps the focus unless a later step gives it to a visible parameter field or to a
    // special control.
    m_cancel->setFocus();
    m_datum[1]->setValue(QDate(2000, 1, 1));
    m_datum[1]->setDateText(QString());
    // Going 6, 3, 0 leaves the focus on the lowest-numbered visible field of the three, e.g. field
    // 0 when all are shown.
    for (int i : {6, 3, 0})
        if (!m_txt[i]->isHidden())
            m_txt[i]->setFocus();
    // A date control or choice list set for field 0, 3 or 6 hides that text field and takes the
    // focus. With several, the highest setting number k wins, since it comes last.
    for (int k = 1; k <= 3; ++k) {
        if (const int i = datumParameter(k); ersteSpalte(i)) {
            m_txt[i]->hide();
            m_datum[k - 1]->setFocus();
        }
        if (const int i = cmbParameter(k); ersteSpalte(i)) {
            m_txt[i]->hide();
            m_cmb[k - 1]->setFocus();
        }
    }
    // Activation can happen again; the flag fills the choice lists only the first time, so their
    // entries are not appended twice.
    if (!m_listenGefuellt) {
        m_listenGefuellt = true;
        ParameterlistenFuellen();
    }
}

// Settings without a choice parameter are skipped. For the rest, the kind either has fixed entries
// from Codetabellen or names a database query, run with the firm as first parameter, whose rows
// become "code text" entries.
void frmLookup::ParameterlistenFuellen()
{
    auto &s = cacheapi::Sitzungsdaten();
    for (int k = 1; k <= 3; ++k) {
        if (cmbParameter(k) == -1)
            continue;
        const int art = cmbTyp(k);
        Codetabellen::Datenbankliste db;
        if (!Codetabellen::DatenbanklisteVon(art, db)) {
            eintraegeAnhaengen(m_cmb[k - 1], Codetabellen::Eintraege(art));
            continue;
        }
        try {
            cacheapi::DBKlammer klammer;
            auto rs = klammer.halten(s.CacheFactory->ResultSet(db.klasse, db.abfrage));
            rs->Execute({s.Firma, QString()});
            QStringList eintraege;
            const auto tolvar = [&rs](int spalte) {
                return cacheapi::Umwandeln(rs->GetData(spalte).toString(), QStringLiteral("TOLVAR"), false);
            };
            while (rs->Next())
                eintraege << tolvar(db.spalteCode) + QLatin1Char(' ') + tolvar(db.spalteText);
            // The bracket ends as soon as all rows are read, before the entries go into the list.
            klammer.ende();
            eintraegeAnhaengen(m_cmb[k - 1], eintraege);
        } catch (const objectdb::DbError &e) {
            cacheapi::CacheFehler(e,
                                  QStringLiteral("Lookup ") + db.schritt
                                      + QStringLiteral(" Parameterauswahlliste Type #") + QString::number(art));
            return; // the lists of the following settings stay empty
        }
    }
}

void frmLookup::KontenVorladen(const QList<QStringList> &seite)
{
    auto &s = cacheapi::Sitzungsdaten();
    // The previous page's accounts are dropped first, so FeldUmwandeln never finds one from an
    // older page.
    m_vorgeladen.clear();
    QStringList ids;
    for (int k = 1; k <= 3; ++k) {
        const int art = umwandlungsTyp(k);
        const int v = umwandlungsFeld(k);
        if ((art != 11 && art != 12) || v < 1)
            continue;
        // Visible column v is result column c (the identifier column left out).
        const int c = m_idSpalte > 0 && v >= m_idSpalte ? v + 1 : v;
        // Example: with the identifier in result column 2, visible column 3 is result column 4,
        // read as z.value(3), while visible column 1 stays column 1, z.value(0). Each cell holding
        // an account number adds an identifier made of firm, K or L, and the number.
        for (const QStringList &z : seite) {
            qint64 konto = 0;
            if (Codetabellen::Kontonummer(cacheapi::Umwandeln(z.value(c - 1), QStringLiteral("TOLVAR"), false), konto))
                ids << s.Firma + (art == 11 ? QStringLiteral("||K||") : QStringLiteral("||L||"))
                        + QString::number(konto);
        }
    }
    // With nothing to read or no session factory, m_vorgeladen stays empty and each conversion
    // opens its account itself.
    if (ids.isEmpty() || !s.CacheFactory)
        return;
    try {
        cacheapi::DBKlammer klammer;
        // One OpenIds call reads every account of the page in one access instead of one per cell.
        m_vorgeladen = s.CacheFactory->OpenIds(QStringLiteral("TL.KontoStamm"), ids);
    } catch (const objectdb::DbError &e) {
        // Each cell then opens its account itself and reports its own error.
        m_vorgeladen.clear();
        qInfo().noquote() << QStringLiteral("Lookup: Konten nicht vorgeladen: %1").arg(e.Beschreibung());
    }
}

QString frmLookup::FeldUmwandeln(int art, const QStringList &werte)
{
    // The cell is always the last value; only kind 10 also uses the first value, the account
    // number.
    const QString zelle = werte.value(werte.size() - 1);
    switch (art) {
    case -1:
        return zelle;
    // Kinds 13 and 14 are formatted by Codetabellen without database access; kinds not listed give
    // an empty text.
    case 13:
        return Codetabellen::LetzteVier(zelle);
    case 14:
        return Codetabellen::Betrag(zelle);
    case 8:
    case 10:
    case 11:
    case 12:
        break;
    default:
        return QString();
    }
    QString ergebnis;
    qint64 konto = 0;
    // For kinds 11 and 12, m_letztesKonto keeps the number just converted, and the result starts
    // with it, as in "10001 / " followed by the account's name.
    if (art == 11 || art == 12) {
        if (!Codetabellen::Kontonummer(zelle, konto))
            return zelle; // no account number: shown as it is
        m_letztesKonto = konto;
        ergebnis = QString::number(konto) + QStringLiteral(" / ");
    }
    auto &s = cacheapi::Sitzungsdaten();
    try {
        cacheapi::DBKlammer klammer;
        objectdb::DbObjectPtr o;
        if (art == 8) {
            o = klammer.halten(s.CacheFactory->OpenId(QStringLiteral("TL.WC"), s.Firma + QStringLiteral("||") + zelle));
            ergebnis = o->Get(QStringLiteral("WCKBEZ")).toString();
        } else if (art == 10) {
            // The site's identifier joins firm, account number and cell; its short description
            // goes through the class's display conversion.
            o = klammer.halten(
                s.CacheFactory->OpenId(QStringLiteral("TL.KundBau"),
                                       s.Firma + QStringLiteral("||") + werte.value(0) + QStringLiteral("||") + zelle));
            ergebnis =
                o->Aufruf(QStringLiteral("BAUKBEZLogicalToDisplay"), {o->Get(QStringLiteral("BAUKBEZ"))}).toString();
        } else {
            // The account as a whole number: "0010001" is account 10001.
            const QString id =
                s.Firma + (art == 11 ? QStringLiteral("||K||") : QStringLiteral("||L||")) + QString::number(konto);
            o = m_vorgeladen.value(id); // read with the page, no access of its own
            if (!o)
                o = klammer.halten(s.CacheFactory->OpenId(QStringLiteral("TL.KontoStamm"), id));
            ergebnis += o->Aufruf(QStringLiteral("NameLogicalToODBC"), {o->Get(QStringLiteral("Name"))}).toString();
        }
    } catch (const objectdb::DbError &e) {
        // After the report, the text built so far is returned: empty for kinds 8 and 10, the
        // number and separator for 11 and 12.
        cacheapi::CacheFehler(e, QStringLiteral("Lookup Fehler bei Feldumwandlung Type #") + QString::number(art));
    }
    return ergebnis;
}

void frmLookup::sucheIn(int feld, const QString &nummer)
{
    // Indexes outside 0 to 8, including the −1 of an option left unset, are ignored, so a search
    // button without a configured field changes nothing.
    if (feld >= 0 && feld < 9)
        m_txt[feld]->setText(nummer);
}

// The search's result replaces the text of the parameter field named by the matching option.
void frmLookup::b_KNRSuche_Click() { sucheIn(m_opt.KNRParameter, TolvarSu::KundenSuche()); }
void frmLookup::b_LNRSuche_Click() { sucheIn(m_opt.LNRParameter, TolvarSu::LieferantenSuche()); }
void frmLookup::b_ANRSuche_Click() { sucheIn(m_opt.ANRParameter, TolvarSu::ArtikelSuche()); }
