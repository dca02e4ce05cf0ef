#pragma once
// Log-in dialog "TOLVAR Benutzeranmeldung": password and personnel code,
// "Anmelden", "Abbruch" and "Server". Its user field BUSER is read by other
// windows as the logged-on user's personnel code. It knows neither the server
// dialog nor the settings: "Server" asks Anmeldeformulare for the server
// dialog, "Anmelden" and "Abbruch" run the session core's steps.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class FMPass : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxLaenge = 20;

    explicit FMPass(QWidget *parent = nullptr);

    QLineEdit *BPASSWORT() const { return m_passwort; }
    QLineEdit *BUSER() const { return m_user; }
    QPushButton *BUSpeich() const { return m_speich; }
    QPushButton *BUAusst() const { return m_ausst; }
    QPushButton *BUServer() const { return m_server; }

    // The main window: while it is shown, "Anmelden" is a user change.
    void setzeHauptfenster(QWidget *fenster) { m_hauptfenster = fenster; }

    // Writes the settings of both dialogs ("Cache Login", "Login").
    void Sichern();
    // "Abbruch": nobody is logged on; the program ends. While the main
    // window is shown it ends through the main window's close, which asks.
    void BUAusst_Click();
    // "Anmelden".
    void BUSpeich_Click();

    // Escape and the close box: at start-up they cancel the log-in like
    // "Abbruch"; while the main window is shown they only hide the dialog.
    void reject() override;

signals:
    // "Server": the server dialog is wanted, owned by this dialog.
    void serverVerlangt();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void changeEvent(QEvent *ereignis) override;
    void focusInEvent(QFocusEvent *ereignis) override;

private:
    // The main window is shown: the log-in was opened from its menu.
    bool SitzungLaeuft() const;

    QLineEdit *m_passwort;
    QLineEdit *m_user;
    QPushButton *m_speich;
    QPushButton *m_ausst;
    QPushButton *m_server;
    QPointer<QWidget> m_hauptfenster;
};
