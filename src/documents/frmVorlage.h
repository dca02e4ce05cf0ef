#pragma once
// The template editor "Definition Vorlage": a record editor for FTL.Vorlage
// with the template's name, its ordered text modules (added through the
// look-up list, removed, moved up and down, written on Save) and a preview
// of all module texts.

#include "documents/Datensatzeditor.h"

class QGroupBox;
class QListWidget;
class QToolButton;

class frmVorlage : public Datensatzeditor
{
    Q_OBJECT
public:
    static frmVorlage *Laden(QWidget *owner);
    static EditorEinstellungen Einstellungen();

    void cmd__FindBaustein_Click();
    void cmd__EraseBaustein_Click();
    void p_UP_Click();
    void p_DOWN_Click();
    void lstBausteine_Click();
    // Appends the module with that identifier; false (after a message) when
    // it cannot be opened.
    bool BausteinAufnehmen(const QString &id);

    // The row remembered last; −1 when none.
    int SelIndex() const { return m_SelIndex; }

    QLabel *lblVorlage = nullptr;
    QLineEdit *txtVorlage = nullptr;
    QLabel *lblElemente = nullptr;
    QListWidget *lstBausteine = nullptr;
    QPushButton *cmd__FindBaustein = nullptr;
    QPushButton *cmd__EraseBaustein = nullptr;
    QToolButton *p_UP = nullptr;
    QToolButton *p_DOWN = nullptr;
    QGroupBox *fr_Text = nullptr;

protected:
    explicit frmVorlage(QWidget *owner);
    void EnableFields(bool flag) override;
    void ClearFields() override;
    void SyncObjectToScreen() override;
    void SyncScreenToObject() override;
    // Writes the module list into the template before it is stored.
    void VorDemSichern() override;
    void NachDemSichern() override;

private:
    void Verschieben(int richtung);
    int m_SelIndex = -1;
};
