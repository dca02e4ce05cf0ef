#pragma once
// Server dialog "TOLVAR Server": the connection settings, locked until
// "Ändern" unlocks them. The idle timer Lock belongs to the session core
// (cacheapi::Leerlauf); Lock() names it here as the dialog's member.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;

class FMServer : public QDialog
{
    Q_OBJECT
public:
    explicit FMServer(QWidget *parent = nullptr);

    QLineEdit *BSERVERIP() const { return m_serverIp; }
    QLineEdit *BPORT() const { return m_port; }
    QLineEdit *BFIRMA() const { return m_firma; }
    QLineEdit *BFIL() const { return m_fil; }
    QLineEdit *BNAMESPACE() const { return m_namespace; }
    QPushButton *BUEdit() const { return m_edit; }
    QPushButton *BUZurueck() const { return m_zurueck; }
    static QTimer *Lock();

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
};
