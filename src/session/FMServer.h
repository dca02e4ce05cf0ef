#pragma once
// Server dialog "TOLVAR Server": the connection settings, locked until
// "Ändern" unlocks them, and the idle timer Lock of the access bracket.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;

class FMServer : public QDialog
{
    Q_OBJECT
public:
    static constexpr int LockIntervall = 30000;

    explicit FMServer(QWidget *parent = nullptr);

    QLineEdit *BSERVERIP() const { return m_serverIp; }
    QLineEdit *BPORT() const { return m_port; }
    QLineEdit *BFIRMA() const { return m_firma; }
    QLineEdit *BFIL() const { return m_fil; }
    QLineEdit *BNAMESPACE() const { return m_namespace; }
    QPushButton *BUEdit() const { return m_edit; }
    QPushButton *BUZurueck() const { return m_zurueck; }
    QTimer *Lock() const { return m_lock; }

    // Test hook: a shorter idle interval for this and every later dialog.
    static void setzeLockIntervallFuerTests(int millisekunden);

private:
    void editUmgeschaltet(bool gedrueckt);
    void felderFreigeben(bool frei);

    QLineEdit *m_serverIp;
    QLineEdit *m_port;
    QLineEdit *m_firma;
    QLineEdit *m_fil;
    QLineEdit *m_namespace;
    QPushButton *m_edit;
    QPushButton *m_zurueck;
    QTimer *m_lock;
};

// The dialog, created hidden on first use and kept until FormulareEntladen.
FMServer &FMServerForm();
