#pragma once
// The three dialogs of the watched mailboxes: add (fmNew), edit (fmEdit)
// and delete (fmDelete) an entry. Each is opened without blocking and
// deletes itself when closed.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Fields and buttons that all three share; the display name is a text box
// (fmNew) or a combo box of the stored names (fmEdit, fmDelete).
class MailboxDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *txtAnzeigeName = nullptr;
    QComboBox *cmbAnzeigeName = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QGroupBox *fraMailClient = nullptr;
    QRadioButton *OptionOL = nullptr;
    QRadioButton *OptionTE = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString AnzeigeName() const;

protected:
    MailboxDialog(const QString &name, const QString &caption, bool auswahl, bool mitFeldern, QWidget *parent);
    // Fills the combo box with the stored names.
    void NamenFuellen();
    // Stores the fields under the display name; false (with a message) when
    // the name is unusable or a value could not be stored.
    bool FelderSpeichern();

    virtual void OK() = 0;
};

class fmNew : public MailboxDialog
{
    Q_OBJECT
public:
    explicit fmNew(QWidget *parent = nullptr);

protected:
    void OK() override;
};

class fmEdit : public MailboxDialog
{
    Q_OBJECT
public:
    explicit fmEdit(QWidget *parent = nullptr);
    // Shows the stored values of the name typed or chosen.
    void AnzeigeNameGeaendert();

protected:
    void OK() override;
};

class fmDelete : public MailboxDialog
{
    Q_OBJECT
public:
    explicit fmDelete(QWidget *parent = nullptr);

protected:
    void OK() override;
    bool event(QEvent *e) override;
};

// Choice of a mailbox whose mail program to start ("Anzeige einer Mailbox");
// with exactly one mailbox it starts that one's program at once.
class fmVorschau : public MailboxDialog
{
    Q_OBJECT
public:
    explicit fmVorschau(QWidget *parent = nullptr);

protected:
    void OK() override;
    bool event(QEvent *e) override;
};
