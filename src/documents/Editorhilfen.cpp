/*
 * Fills and reads the controls of the editor windows. ListeFuellen fills a combo box from a class
 * query on the session's factory. RtfEinfuegen puts RTF on the system clipboard and pastes it into
 * a text control. The remaining functions build the module-choice group, set the shared owner
 * filter, and keep a template's modules in a list widget with each module's id as row data.
 */
#include "documents/Editorhilfen.h"

#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "textcontrol/TextControl.h"
#include "textengine/Zwischenablage.h"
#include "widgets/Steuerelement.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include <limits>

namespace editoren {

void ListeFuellen(QComboBox *ziel, const QString &klasse, const QString &abfrage, const QVariantList &parameter,
                  int textSpalte, int idSpalte, const QString &vorgang)
{
    // Signals stay blocked for the whole fill, so clearing and adding raise no change event. The
    // typed text is saved first because clear() drops it.
    const QSignalBlocker still(ziel);
    const QString getippt = ziel->currentText();
    ziel->clear();
    objectdb::DbResultSetPtr rs;
    try {
        cacheapi::DBKlammer klammer;
        rs = klammer.halten(cacheapi::Sitzungsdaten().CacheFactory->ResultSet(klasse, abfrage));
        rs->Execute(parameter);
        while (rs->Next()) {
            const QString text = rs->GetData(textSpalte).toString();
            // Column 0 never serves as the id. The id is read as text and converted, so a
            // non-numeric value becomes 0.
            if (idSpalte > 0) {
                ziel->addItem(text, QVariant::fromValue<qint32>(rs->GetData(idSpalte).toString().toInt()));
            } else {
                ziel->addItem(text);
            }
        }
    } catch (const objectdb::DbError &e) {
        // The result set is released before the error box opens; rows added before the error stay
        // in the list.
        rs.reset();
        cacheapi::CacheFehler(e, vorgang);
    }
    // Both branches leave no row selected; an editable box gets its typed text back.
    if (ziel->isEditable()) {
        ziel->setCurrentIndex(-1);
        ziel->setEditText(getippt);
    } else {
        ziel->setCurrentIndex(-1);
    }
}

void AllesMarkieren(textcontrol::TextControl *editor)
{
    editor->setFocus();
    editor->setSelStart(0);
    editor->setSelLength(textcontrol::TextControl::BisEnde);
}

bool RtfEinfuegen(textcontrol::TextControl *editor, const QString &rtf)
{
    QGuiApplication::clipboard()->clear();
    // RTF is 7-bit text with escapes; stored texts are taken byte for byte.
    bool breit = false;
    // Any character above 0xFF sends the whole text as UTF-8; otherwise each character goes as one
    // Latin-1 byte.
    for (const QChar c : rtf) {
        breit = breit || c.unicode() > 0xFF;
    }
    textcontrol::rtfInZwischenablage(breit ? rtf.toUtf8() : rtf.toLatin1());
    editor->setFocus();
    // Empty RTF still leaves the clipboard cleared and set, but nothing is pasted.
    if (rtf.isEmpty()) {
        return false;
    }
    return editor->Clip(3);
}

qint64 FuehrendeZahl(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negativ = false;
    // One leading sign is accepted, and '+' counts as positive.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativ = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 wert = 0;
    // Only ASCII digits count, because isDigit alone also accepts digits of other scripts. Up to
    // (max - 9) / 10 any next digit still fits, so the loop stops before a digit that could
    // overflow. For example, "  -42x" gives -42.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        if (wert > (std::numeric_limits<qint64>::max() - 9) / 10) {
            break;
        }
        wert = wert * 10 + (t[i].unicode() - '0');
    }
    return negativ ? -wert : wert;
}

Bausteinauswahl BausteinauswahlAnlegen(QWidget *eltern, const QString &name, const runtime::TwipsRect &lage, int erster)
{
    using widgets::Steuerelement;
    Bausteinauswahl b;
    b.rahmen = Steuerelement<QGroupBox>(eltern, name, lage, QStringLiteral(" Bausteinauswahl "));
    b.allgemein = Steuerelement<QRadioButton>(b.rahmen, widgets::Element("O_BausteinAuswahl", erster),
                                              {120, 270, 1335, 255}, QStringLiteral("Allgemein"));
    b.eigene = Steuerelement<QRadioButton>(b.rahmen, widgets::Element("O_BausteinAuswahl", erster + 1),
                                           {1680, 270, 1575, 255}, QStringLiteral("Eigene (PERS)"));
    return b;
}

QString PersonalFilterSetzen(bool eigene)
{
    QString &filter = globalVelmarisk::Werte().PersonalFilter;
    filter = eigene ? cacheapi::Sitzungsdaten().Personalcode : QStringLiteral("ALLE");
    return filter;
}

QListWidgetItem *BausteinZeile(QListWidget *liste, const QString &bezeichnung, qint64 id)
{
    auto *zeile = new QListWidgetItem(bezeichnung);
    // The id is stored as qint64 under Qt::UserRole, where BausteinKennung reads it. The list owns
    // the row once it is added.
    zeile->setData(Qt::UserRole, QVariant::fromValue<qint64>(id));
    // Filling the list is no choice of the user's.
    const QSignalBlocker still(liste);
    liste->addItem(zeile);
    return zeile;
}

// zeile must not be null; a row without stored data gives 0.
qint64 BausteinKennung(const QListWidgetItem *zeile) { return zeile->data(Qt::UserRole).toLongLong(); }

void VorlagenBausteineLesen(objectdb::DbObject &vorlage, QListWidget *liste,
                            const std::function<void(objectdb::DbObject &)> &mitBaustein)
{
    {
        // Signals are blocked only for the clear; each row added later blocks them itself in
        // BausteinZeile.
        const QSignalBlocker still(liste);
        liste->clear();
    }
    objectdb::DbList &bausteine = vorlage.Liste(QStringLiteral("Baustein"));
    QString schluessel;
    for (;;) {
        objectdb::DbObjectPtr baustein = bausteine.GetNext(schluessel);
        // An empty key ends the walk; a null object that still has a key is skipped without being
        // closed.
        if (schluessel.isEmpty()) {
            break;
        }
        if (!baustein) {
            continue;
        }
        BausteinZeile(liste, baustein->Get(QStringLiteral("StelleBez")).toString(), baustein->sys_Id().toLongLong());
        if (mitBaustein) {
            mitBaustein(*baustein);
        }
        cacheapi::ObjektSchliessen(baustein);
    }
}

} // namespace editoren
