#pragma once
// The text-module editor "Definition Bausteine": a record editor for
// FTL.Bausteine with kind, position, position label and the module's RTF.

#include "documents/Datensatzeditor.h"

class QComboBox;
class QGroupBox;

namespace textcontrol {
class ButtonBar;
class Ruler;
} // namespace textcontrol

class frmBausteine : public Datensatzeditor
{
    Q_OBJECT
public:
    // Creates the window and runs its load steps.
    static frmBausteine *Laden(QWidget *owner);
    // The settings the frame takes from this editor.
    static EditorEinstellungen Einstellungen();

    // Pick-list fillers (session factory, access bracket).
    void txtArtErmitteln();
    void txtStelleErmitteln();
    void txtStelle_LostFocus();

    QLabel *lblArt = nullptr;
    QComboBox *txtArt = nullptr;
    QLabel *lblStelle = nullptr;
    QComboBox *txtStelle = nullptr;
    QLabel *lblStelleBez = nullptr;
    QComboBox *txtStelleBez = nullptr;
    QGroupBox *lblText = nullptr;
    textcontrol::ButtonBar *TXButtonBar1 = nullptr;
    textcontrol::Ruler *TXRuler1 = nullptr;

protected:
    explicit frmBausteine(QWidget *owner);
    void EditorLaden() override;
    void EnableFields(bool flag) override;
    void ClearFields() override;
    void SyncObjectToScreen() override;
    void SyncScreenToObject() override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
};
