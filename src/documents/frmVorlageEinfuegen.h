#pragma once
// The template insertion dialog "Einfügen Vorlage": the user picks a
// template and its text modules go, in the template's order, into the
// main window's editor at the caret or at the end of the text. Modal; it
// reads through the session's factory and closes itself when done.

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace textcontrol {
class TextControl;
}

class frmVorlageEinfuegen : public QDialog
{
    Q_OBJECT
public:
    // Clears the focus redirect to the text boxes and shows the dialog
    // modally over owner; the modules go into editor.
    static void Zeigen(textcontrol::TextControl *editor, QWidget *owner);

    frmVorlageEinfuegen(textcontrol::TextControl *editor, QWidget *owner);

    void Form_Load();
    void O_BausteinAuswahl_Click(int Index);
    void txtVorlageErmitteln();
    void txtVorlage_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox *fr_Bausteine = nullptr;
    QGroupBox *frPersonal = nullptr;
    std::array<QRadioButton *, 4> O_BausteinAuswahl{}; // 2 and 3 exist
    QLabel *lblFirma = nullptr;
    QLineEdit *txtFirma = nullptr;
    QLabel *lblPersonal = nullptr;
    QLineEdit *txtPersonal = nullptr;
    QLabel *lblVorlage = nullptr;
    QComboBox *txtVorlage = nullptr;
    QLabel *lblElemente = nullptr;
    QListWidget *lstBausteine = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    textcontrol::TextControl *m_editor;
};
