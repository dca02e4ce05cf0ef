/*
 * Lists the fax server's messages for the logged-on session in a non-modal window and opens their
 * documents. The radio buttons choose the sent or the received folder. NachrichtenAnzeigen walks
 * that folder's sub-folders, and GetMessages gives the list a new row source sorted by date. A
 * click on one of a row's first two columns saves the message's files into the temporary directory
 * through GetAttachments and opens them; a right-click in the inbox offers the read-state menu,
 * and both end by listing the folder again. The work files carry the personnel code in their names
 * and are deleted on close, and frmFaxServerZeigen keeps one window at a time.
 */
#include "fax_mail_forms/frmFaxServer.h"

#include "fax_mail/FacSysParameter.h"
#include "fax_mail/FaxOrdner.h"
#include "fax_mail/FaxPruefung.h"
#include "fax_mail/Faxliste.h"
#include "fax_mail_forms/Faxlisten.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "faxclient/FaxSession.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "forms/TwipsGeometrie.h"
#include "runtime/Pfade.h"
#include "session/FaxSitzung.h"
#include "session/KTWStandard.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "widgets/Steuerelement.h"
#include "widgets/ctList.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>

using globalVelmarisk::Protokoll;
using runtime::PfadVerbinden;

using FaxPruefung::OrdnerEingang;
using FaxPruefung::OrdnerGesendet;

namespace {
// The columns of the message list, counted from 1.
enum Spalte {
    // Because SpalteDeckblatt is 1, SpaltenAnzahl equals SpalteId, which is 8. The constructor's
    // title and width arrays each have 8 entries, which fill columns 1 to 8.
    SpalteDeckblatt = 1,
    SpalteAnhaenge,
    SpalteName,
    SpalteBetreff,
    SpalteDatum,
    SpalteSeiten,
    SpalteStatus,
    SpalteId,
    SpaltenAnzahl = SpalteId,
};
const QString kTitel = QStringLiteral("Faxe am Faxserver");

// Tracks the single open window. The QPointer becomes null once the window, which is deleted on
// close, is destroyed, so frmFaxServerZeigen then builds a new one.
QPointer<frmFaxServer> &offen()
{
    static QPointer<frmFaxServer> f;
    return f;
}

// The extension an attachment is saved under: its file type, "tif" when it
// has none. A type that is no plain extension cannot name another place.
QString Endung(const QString &dateityp)
{
    // Example: "pdf" is kept, while "tif?" or "../x" fail the pattern and become "tif", so the
    // saved path stays a plain file name in the temporary directory.
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return einfach.match(dateityp).hasMatch() ? dateityp : QStringLiteral("tif");
}

// Writes the error to the log and shows it as a critical box with its number and description,
// under the window title.
void Fehlermeldung(const QString &was, const runtime::Laufzeitfehler &e)
{
    Protokoll(QStringLiteral("frmFaxServer"), was, QString::number(e.Nummer()) + QLatin1Char(' ') + e.Beschreibung());
    runtime::MsgBox(was + QStringLiteral("\r\nFehler #") + QString::number(e.Nummer())
                        + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                    runtime::vbCritical, kTitel);
}
} // namespace

frmFaxServer::frmFaxServer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFaxServer"));
    setWindowTitle(kTitel);
    runtime::setzeTwipsGeometrie(this, {0, 0, 11400, 6300});

    auto *rahmen = widgets::Steuerelement<QGroupBox>(this, QStringLiteral("Frame1"), {120, 60, 3600, 600},
                                                     QStringLiteral(" Art "));
    m_faxArt[0] = widgets::Steuerelement<QRadioButton>(rahmen, widgets::Element("FaxArt", 0), {120, 240, 1600, 255},
                                                       QStringLiteral("Gesendete"));
    m_faxArt[1] = widgets::Steuerelement<QRadioButton>(rahmen, widgets::Element("FaxArt", 1), {1800, 240, 1600, 255},
                                                       QStringLiteral("Empfangene"));
    // Sent messages are preselected. setChecked emits no clicked signal, so the first listing
    // comes from Form_Load.
    m_faxArt[0]->setChecked(true);
    widgets::Steuerelement<QLabel>(this, QStringLiteral("Label1"), {120, 720, 3000, 255},
                                   QStringLiteral("Nachrichten"));
    m_lstMsgs = widgets::Steuerelement<widgets::ctList>(this, QStringLiteral("lstMsgs"), {120, 990, 11160, 3900});
    m_lstMsgs->setColumns(SpaltenAnzahl);
    const QStringList titel{QString(),
                            QString(),
                            QStringLiteral("An"),
                            QStringLiteral("Betreff"),
                            QStringLiteral("Datum"),
                            QStringLiteral("[S]"),
                            QStringLiteral("Fax Status"),
                            QStringLiteral("ID")};
    const int breiten[] = {330, 330, 2300, 2500, 2250, 450, 1900, 700};
    for (int i = 0; i < titel.size(); ++i) {
        m_lstMsgs->setColumnTitle(i + 1, titel.at(i));
        m_lstMsgs->setColumnWidthTwips(i + 1, breiten[i]);
    }
    m_listAtts = widgets::Steuerelement<QListWidget>(this, QStringLiteral("ListAtts"), {120, 5000, 11160, 1100});

    m_hStatus = new QMenu(QStringLiteral("Status"), this);
    m_hStatus->setObjectName(QStringLiteral("H_Status"));
    m_status[0] = m_hStatus->addAction(QStringLiteral("Ungelesen"));
    m_status[1] = m_hStatus->addAction(QStringLiteral("Gelesen"));
    // One loop connects both menu actions and both radio buttons, since each pair has two members;
    // a click on either radio button reads the folder again.
    for (int i = 0; i < 2; ++i) {
        m_status[i]->setObjectName(widgets::Element("m_Status", i));
        connect(m_status[i], &QAction::triggered, this, [this, i] { m_Status_Click(i); });
        connect(m_faxArt[i], &QRadioButton::clicked, this, &frmFaxServer::FaxArt_Click);
    }
    connect(m_lstMsgs, &widgets::ctList::CellClick, this, &frmFaxServer::lstMsgs_CellClick);
    connect(m_lstMsgs, &widgets::ctList::ColumnClick, this, &frmFaxServer::lstMsgs_ColumnClick);
    connect(m_lstMsgs, &widgets::ctList::RightClick, this, &frmFaxServer::lstMsgs_RightClick);
}

frmFaxServer::~frmFaxServer() = default;

QString frmFaxServer::Personalcode() const { return cacheapi::Sitzungsdaten().Personalcode; }

QString frmFaxServer::Deckblattdatei() const
{
    // m_temp stays empty until Form_Load runs.
    return PfadVerbinden(m_temp, QStringLiteral("CoverPage") + Personalcode() + QStringLiteral(".tif"));
}

void frmFaxServer::Form_Load()
{
    // Must run before any listing or click, because every work file path is built on m_temp.
    m_temp = runtime::TempVerzeichnis();
    FaxArt_Click();
    if (QWidget *haupt = FaxHauptfenster()) {
        haupt->unsetCursor();
    }
}

void frmFaxServer::FaxArt_Click()
{
    // Only the name column's title changes: "An" for the recipients of sent faxes, "Von" for the
    // senders of received ones.
    if (m_faxArt[0]->isChecked()) {
        m_ordner = OrdnerGesendet;
        m_lstMsgs->setColumnTitle(SpalteName, QStringLiteral("An"));
    } else {
        m_ordner = OrdnerEingang;
        m_lstMsgs->setColumnTitle(SpalteName, QStringLiteral("Von"));
    }
    update();
    NachrichtenAnzeigen();
}

void frmFaxServer::NachrichtenAnzeigen()
{
    // Without a fax session the list is only emptied.
    if (!globalVelmarisk::FaxSitzung) {
        m_lstMsgs->Clear();
        return;
    }
    try {
        // A FaxError in any sub-folder stops the walk and shows one box; rows the list already has
        // stay.
        for (const faxclient::FaxFolder &ordner : FaxPruefung::Unterordner(m_ordner)) {
            GetMessages(ordner);
        }
    } catch (const faxclient::FaxError &e) {
        Fehlermeldung(QStringLiteral("Die Faxe des Faxservers konnten nicht gelesen werden."), e);
    }
}

void frmFaxServer::GetMessages(const faxclient::FaxFolder &ordner)
{
    // Held for the whole call, so the wait indication ends on return and on an exception alike.
    const widgets::Sanduhr sanduhr;
    const faxclient::FaxMessages nachrichten = ordner.Messages();
    m_lstMsgs->Clear();
    const bool gesendet = m_ordner == OrdnerGesendet;
    // The new source replaces the list's previous rows rather than adding to them; it is built
    // from this folder's messages.
    m_lstMsgs->setQuelle(std::make_shared<FaxOrdnerQuelle>(FaxPruefung::OrdnerZeilen(nachrichten, gesendet), gesendet));
    m_lstMsgs->setSortColumn(SpalteDatum);
    // Sorted by date in order 1. This runs after the source is set, so the new rows are the ones
    // sorted.
    m_lstMsgs->setSortOrder(1);
    m_lstMsgs->setSorted(true);
    m_lstMsgs->Sort();
}

void frmFaxServer::lstMsgs_CellClick(int zeile, int spalte)
{
    // Stored before the checks, so the status menu acts on the last clicked row even when the
    // click itself opened nothing.
    m_aktuelleZeile = zeile;
    // Only the two picture columns (1 cover page, 2 attachments) open documents. Other columns,
    // rows out of range and a missing session do nothing.
    if (zeile < 0 || spalte > SpalteAnhaenge || zeile >= m_lstMsgs->ListCount() || !globalVelmarisk::FaxSitzung) {
        return;
    }
    // The hourglass on this window only: an error box keeps the arrow.
    setCursor(Qt::WaitCursor);
    try {
        // The row's item data holds the server's message id.
        faxclient::FaxMessage nachricht = globalVelmarisk::FaxSitzung->MessageById(qint32(m_lstMsgs->ItemData(zeile)));
        // Opening counts as reading, so the message is marked read before its files are saved.
        nachricht.setUnread(false);
        GetAttachments(nachricht);
        if (spalte == SpalteDeckblatt) {
            KTWStandard::AnwendungAufrufen(Deckblattdatei(), QStringLiteral("tif"), true);
        } else {
            // GetAttachments has just filled ListAtts. Each listed path is opened, counting from 1
            // as AnhangOeffnen expects.
            for (int i = 1; i <= m_listAtts->count(); ++i) {
                AnhangOeffnen(i);
            }
        }
    } catch (const runtime::Laufzeitfehler &e) {
        unsetCursor();
        Fehlermeldung(QStringLiteral("Das Fax konnte nicht geöffnet werden."), e);
    }
    // The list is read again in every case, so the changed read flag shows.
    NachrichtenAnzeigen();
    unsetCursor();
}

void frmFaxServer::GetAttachments(const faxclient::FaxMessage &nachricht)
{
    const QString code = Personalcode();
    // The previous message's cover page and attachments are deleted first, so neither ListAtts nor
    // an opened cover page can show another message's files.
    QFile::remove(Deckblattdatei());
    FaxPruefung::DateienLoeschen(m_temp, QStringLiteral("Anhang") + code);

    m_listAtts->clear();
    const faxclient::FaxAttachments anhaenge = nachricht.Attachments();
    for (int i = 1; i <= anhaenge.Count(); ++i) {
        const faxclient::FaxAttachment a = anhaenge.Item(i);
        // Example: personnel code "AB" and a second attachment of type "pdf" give "AnhangAB_2.pdf"
        // in m_temp.
        const QString pfad = PfadVerbinden(m_temp,
                                           QStringLiteral("Anhang") + code + QStringLiteral("_") + QString::number(i)
                                               + QLatin1Char('.') + Endung(a.FileType()));
        try {
            a.SaveToFile(pfad);
        } catch (const faxclient::FaxError &e) {
            // A document that cannot be saved is left out; its path stays listed.
            Protokoll(QStringLiteral("frmFaxServer"), QStringLiteral("Anhang nicht gespeichert"),
                      pfad + QStringLiteral(": ") + e.Beschreibung());
        }
        m_listAtts->addItem(pfad);
    }
    // Only sent faxes get a cover page, rendered for their first recipient; for received faxes the
    // cover page file was just deleted and is not written again.
    if (m_ordner == OrdnerGesendet && nachricht.RecipientCount() >= 1) {
        try {
            nachricht.Recipients().Item(1).SaveCoverPage(Deckblattdatei());
        } catch (const faxclient::FaxError &e) {
            // No cover page rendered yet.
            Protokoll(QStringLiteral("frmFaxServer"), QStringLiteral("Kein Deckblatt"), e.Beschreibung());
        }
    }
}

void frmFaxServer::AnhangOeffnen(int i)
{
    if (i < 1 || i > m_listAtts->count()) {
        return;
    }
    // ListAtts rows count from 0, while the parameter counts from 1.
    const QString pfad = m_listAtts->item(i - 1)->text();
    // The path is split at its last dot: ".../AnhangAB_2.pdf" is passed as ".../AnhangAB_2" with
    // the extension "pdf". A path without a dot is passed whole as a tif with the last argument
    // true, as for the cover page.
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0) {
        KTWStandard::AnwendungAufrufen(pfad, QStringLiteral("tif"), true);
        return;
    }
    KTWStandard::AnwendungAufrufen(pfad.left(punkt), pfad.mid(punkt + 1), false);
}

void frmFaxServer::lstMsgs_ColumnClick(int spalte)
{
    // Only the date column re-sorts; clicks on other headers are ignored.
    if (spalte == SpalteDatum) {
        m_lstMsgs->Resort(-2);
    }
}

void frmFaxServer::lstMsgs_RightClick()
{
    // The read-state menu is offered only for received faxes.
    if (m_ordner == OrdnerEingang) {
        m_hStatus->popup(QCursor::pos());
    }
}

void frmFaxServer::m_Status_Click(int index)
{
    // Acts on the row of the last cell click; rows out of range and a missing session are ignored.
    if (m_aktuelleZeile < 0 || m_aktuelleZeile >= m_lstMsgs->ListCount() || !globalVelmarisk::FaxSitzung) {
        return;
    }
    try {
        faxclient::FaxMessage nachricht =
            globalVelmarisk::FaxSitzung->MessageById(qint32(m_lstMsgs->ItemData(m_aktuelleZeile)));
        // Index 0 ("Ungelesen") sets the unread flag and index 1 ("Gelesen") clears it.
        nachricht.setUnread(index == 0);
    } catch (const faxclient::FaxError &e) {
        Fehlermeldung(QStringLiteral("Der Lesestatus konnte nicht gesetzt werden."), e);
    }
    NachrichtenAnzeigen();
}

void frmFaxServer::Form_Unload()
{
    const QString code = Personalcode();
    // Makes the same deletions as the start of GetAttachments, so closing leaves none of this
    // user's work files.
    QFile::remove(Deckblattdatei());
    FaxPruefung::DateienLoeschen(m_temp, QStringLiteral("Anhang") + code);
}

void frmFaxServer::closeEvent(QCloseEvent *ereignis)
{
    // Runs before the base handler. With WA_DeleteOnClose the window is deleted afterwards, so
    // m_temp is still set at this point.
    Form_Unload();
    QWidget::closeEvent(ereignis);
}

frmFaxServer &frmFaxServerZeigen(QWidget *hauptfenster)
{
    // On the first call, or after a close, a new window is built, shown with the main window as
    // owner and only then loaded, which lists the sent folder.
    if (!offen()) {
        auto *f = new frmFaxServer(hauptfenster);
        f->setAttribute(Qt::WA_DeleteOnClose);
        offen() = f;
        runtime::ImBesitzZeigen(f, hauptfenster);
        f->Form_Load();
    } else {
        // An open window is shown again without reloading. The main window's cursor is reset here
        // because Form_Load, which resets it otherwise, does not run.
        runtime::ImBesitzZeigen(offen(), hauptfenster);
        if (hauptfenster) {
            hauptfenster->unsetCursor();
        }
    }
    return *offen();
}

frmFaxServer *frmFaxServerOffen() { return offen(); }
