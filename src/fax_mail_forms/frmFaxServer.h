#pragma once
// Window "Faxe am Faxserver": the messages of the fax server's "Sent Items"
// (one row per recipient) or "Inbox" (one row per message) of the logged-on
// user; a click on a row's pictures opens its cover page or attachments in
// the programs registered for their types, the popup menu of a received fax
// sets its read flag. Every change lists the folder again from the server.

#include "faxclient/FaxFolder.h"

#include <QWidget>

class QListWidget;
class QMenu;
class QAction;
class QRadioButton;

namespace widgets {
class ctList;
}

class frmFaxServer : public QWidget
{
    Q_OBJECT
public:
    explicit frmFaxServer(QWidget *parent = nullptr);
    ~frmFaxServer() override;

    QRadioButton *FaxArt(int index) const { return m_faxArt[index]; }
    widgets::ctList *lstMsgs() const { return m_lstMsgs; }
    QListWidget *ListAtts() const { return m_listAtts; }
    QMenu *H_Status() const { return m_hStatus; }
    QAction *m_Status(int index) const { return m_status[index]; }

    QString TempVerzeichnis() const { return m_temp; }
    QString Ordner() const { return m_ordner; }
    int AktuelleZeile() const { return m_aktuelleZeile; }

    // Fills the list from one folder.
    void GetMessages(const faxclient::FaxFolder &ordner);
    // Saves a message's attachments (and a sent fax's cover page) in the
    // temporary directory; ListAtts gets their paths.
    void GetAttachments(const faxclient::FaxMessage &nachricht);
    // Lists the sub-folders of the root folder named Ordner.
    void NachrichtenAnzeigen();
    // Opens the i-th path of ListAtts (from 1; 0 does nothing).
    void AnhangOeffnen(int i);

    void FaxArt_Click();
    void lstMsgs_CellClick(int zeile, int spalte);
    void lstMsgs_ColumnClick(int spalte);
    void lstMsgs_RightClick();
    void m_Status_Click(int index);
    void Form_Load();
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *ereignis) override;

private:
    QString Personalcode() const;
    QString Deckblattdatei() const;

    QRadioButton *m_faxArt[2] = {};
    widgets::ctList *m_lstMsgs = nullptr;
    QListWidget *m_listAtts = nullptr;
    QMenu *m_hStatus = nullptr;
    QAction *m_status[2] = {};
    QString m_temp;
    QString m_ordner;
    int m_aktuelleZeile = 0;
};

// Shows the browser without blocking, owned by the main window; a browser
// already open is brought to the front.
frmFaxServer &frmFaxServerZeigen(QWidget *hauptfenster);
// The open browser, nullptr when none.
frmFaxServer *frmFaxServerOffen();
