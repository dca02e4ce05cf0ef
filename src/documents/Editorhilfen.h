#pragma once
// Helpers the editor windows share: pick lists filled from a class query on
// the session's factory, and rich text reaching an editor through the
// system clipboard.

#include "forms/TwipsGeometrie.h"
#include "objectdb/Factory.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace textcontrol {
class TextControl;
}

namespace editoren {

// Empties the pick list and adds column textSpalte of every row (with
// column idSpalte as the row's 32-bit data when idSpalte > 0), inside the
// access bracket without hourglass. The typed text of an editable box stays
// and no change event fires. A database error: the error box with the step
// text vorgang; the rows added so far stay.
void ListeFuellen(QComboBox *ziel, const QString &klasse, const QString &abfrage, const QVariantList &parameter,
                  int textSpalte, int idSpalte, const QString &vorgang);

// Gives the editor the focus and selects its whole text; nothing when the
// editor cannot take the focus (not shown yet).
void AllesMarkieren(textcontrol::TextControl *editor);

// Empties the system clipboard, puts the RTF on it in the rich-text format
// and pastes it at the editor's caret (replacing a selection). The clipboard
// keeps the RTF afterwards. False when nothing was pasted.
bool RtfEinfuegen(textcontrol::TextControl *editor, const QString &rtf);

// The leading number of a text ("12abc" 12, "" 0), as the look-up's result
// is read; whole 64-bit range, no truncation.
qint64 FuehrendeZahl(const QString &text);

// The option group " Bausteinauswahl " with "Allgemein" (all owners) and
// "Eigene (PERS)" (the user's own), named with the indexes erster and
// erster + 1, as the editors and the template insertion lay it out.
struct Bausteinauswahl {
    QGroupBox *rahmen = nullptr;
    QRadioButton *allgemein = nullptr;
    QRadioButton *eigene = nullptr;
};
Bausteinauswahl BausteinauswahlAnlegen(QWidget *eltern, const QString &name, const runtime::TwipsRect &lage,
                                       int erster);

// Sets the owner filter: the user's code for eigene, else "ALLE".
QString PersonalFilterSetzen(bool eigene);

// A row of a template's module list: the module's label, its identifier as
// the row's data.
QListWidgetItem *BausteinZeile(QListWidget *liste, const QString &bezeichnung, qint64 id);
qint64 BausteinKennung(const QListWidgetItem *zeile);

// Empties the list and adds a row for each module of the template, top to
// bottom as stored; empty positions are passed over. mitBaustein sees each
// module before it is closed. A database error passes to the caller with
// the rows read before it.
void VorlagenBausteineLesen(objectdb::DbObject &vorlage, QListWidget *liste,
                            const std::function<void(objectdb::DbObject &)> &mitBaustein = {});

} // namespace editoren
