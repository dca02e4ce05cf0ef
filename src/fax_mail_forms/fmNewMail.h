#pragma once
// The notice of new mail in a watched mailbox, shown without blocking; its
// "Öffnen" starts the mailbox's mail program.

#include <QDialog>

class QLabel;
class QPushButton;

class fmNewMail : public QDialog
{
    Q_OBJECT
public:
    // Loads at once: shows the current MailboxName.
    explicit fmNewMail(QWidget *parent = nullptr);

    QLabel *lblNachricht = nullptr;
    QLabel *NameBox = nullptr;
    QPushButton *Open = nullptr;
    QPushButton *OKButton = nullptr;

    // Shows the current MailboxName again.
    void Aktualisieren();
    const QString &Anzeigename() const { return m_anzeigename; }

    void Form_Load();
    void OKButton_Click();
    void Open_Click();

private:
    QString m_anzeigename;
};
