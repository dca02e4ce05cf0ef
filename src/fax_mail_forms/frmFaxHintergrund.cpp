/*
 * Holds the received-fax window and the answers the fax checks ask for. One instance is made on
 * first use and destroyed by a post routine; the main window and the mail timer are registered
 * through FaxFensterEinrichten. The window owns a send check and a receive check, both built with
 * a reference to it; the receive check drives the list through its ListeFuellen, ListeZeigen and
 * ListeSchliessen signals. Before each call the window hands ZurBearbeitung to the receive check,
 * and afterwards it takes back NR and the work directory.
 */
#include "fax_mail_forms/frmFaxHintergrund.h"

#include "fax_mail/FacSysParameter.h"
#include "fax_mail/FaxOrdner.h"
#include "fax_mail_forms/Faxlisten.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "forms/TwipsGeometrie.h"
#include "lookups/frmMatch.h"
#include "runtime/Deutsch.h"
#include "widgets/Steuerelement.h"
#include "widgets/ctList.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// The columns of the received-fax list, counted from 1.
enum Spalte { SpalteBild = 1, SpalteVon, SpalteDatum, SpalteSeiten, SpalteStatus, SpaltenAnzahl = SpalteStatus };

QPointer<QWidget> &hauptfenster()
{
    // A guarded pointer that turns null when the main window is destroyed, so the helpers below
    // test it before use.
    static QPointer<QWidget> w;
    return w;
}

std::unique_ptr<frmFaxHintergrund> &fenster()
{
    static std::unique_ptr<frmFaxHintergrund> f;
    return f;
}

// Keines adds no flag, so Melden then shows a plain OK box.
int boxSymbol(cacheapi::Symbol symbol)
{
    switch (symbol) {
    case cacheapi::Symbol::Kritisch:
        return runtime::vbCritical;
    case cacheapi::Symbol::Ausrufezeichen:
        return runtime::vbExclamation;
    case cacheapi::Symbol::Information:
        return runtime::vbInformation;
    case cacheapi::Symbol::Keines:
        break;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up

void FaxFensterEinrichten(QWidget *haupt, QTimer *mailTimer)
{
    hauptfenster() = haupt;
    FaxPruefung::setzeMailTimer(mailTimer);
}

QWidget *FaxHauptfenster() { return hauptfenster(); }

frmFaxHintergrund &frmFaxHintergrundForm()
{
    // Created on the first call. frmFaxHintergrundGeladen tells whether that has happened without
    // creating it.
    if (!fenster()) {
        fenster() = std::make_unique<frmFaxHintergrund>();
        // Goes before the application object, never after it.
        qAddPostRoutine([] { fenster().reset(); });
    }
    return *fenster();
}

bool frmFaxHintergrundGeladen() { return fenster() != nullptr; }

// ---------------------------------------------------------------------------
// The window

frmFaxHintergrund::frmFaxHintergrund()
    : m_senden(*this)
    , m_empfang(*this)
{
    setObjectName(QStringLiteral("frmFaxHintergrund"));
    setWindowTitle(QStringLiteral("Empfangene Dokumente"));
    runtime::setzeTwipsGeometrie(this, {0, 0, 6900, 4600});
    m_lblNachrichten = widgets::Steuerelement<QLabel>(this, QStringLiteral("Label1"), {120, 60, 3000, 255},
                                                      QStringLiteral("Nachrichten"));
    m_lstMsgs = widgets::Steuerelement<widgets::ctList>(this, QStringLiteral("lstMsgs"), {120, 330, 6600, 3800});
    // SpaltenAnzahl equals SpalteStatus, giving five columns counted from 1; the titles and twips
    // widths below fill columns 1 to 5.
    m_lstMsgs->setColumns(SpaltenAnzahl);
    const QStringList titel{QString(), QStringLiteral("Von"), QStringLiteral("Datum"), QStringLiteral("[S]"),
                            QStringLiteral("Fax Status")};
    const int breiten[] = {330, 2300, 2250, 450, 1300};
    for (int i = 0; i < titel.size(); ++i) {
        m_lstMsgs->setColumnTitle(i + 1, titel.at(i));
        m_lstMsgs->setColumnWidthTwips(i + 1, breiten[i]);
    }
    connect(m_lstMsgs, &widgets::ctList::DblClick, this, &frmFaxHintergrund::lstMsgs_DblClick);
    connect(&m_empfang, &FaxPruefung::Empfangspruefung::ListeFuellen, this, &frmFaxHintergrund::ListeFuellen);
    connect(&m_empfang, &FaxPruefung::Empfangspruefung::ListeZeigen, this, &frmFaxHintergrund::ListeZeigen);
    connect(&m_empfang, &FaxPruefung::Empfangspruefung::ListeSchliessen, this, [this] {
        // NR is taken over before the dialog ends, so a caller reading it afterwards sees the last
        // value.
        NR = m_empfang.NR;
        unsetCursor();
        done(QDialog::Accepted);
    });
}

frmFaxHintergrund::~frmFaxHintergrund() = default;

// Accept, reject and the close button all pass through here: work files are removed and the list
// is emptied before the dialog ends.
void frmFaxHintergrund::done(int ergebnis)
{
    Form_Unload();
    m_lstMsgs->Clear();
    QDialog::done(ergebnis);
}

void frmFaxHintergrund::Form_Unload()
{
    m_empfang.ZurBearbeitung = ZurBearbeitung;
    m_empfang.ArbeitsdateienLoeschen();
}

void frmFaxHintergrund::Sendeueberpruefung()
{
    // The folder is marked before the run; the work directory is read after it, once the check has
    // set it.
    m_aktuellerOrdner = FaxPruefung::OrdnerGesendet;
    m_senden.Ausfuehren();
    m_arbeitsverzeichnis = m_senden.Arbeitsverzeichnis();
}

void frmFaxHintergrund::Empfangsueberpruefung(bool &Intern)
{
    m_aktuellerOrdner = FaxPruefung::OrdnerEingang;
    m_empfang.ZurBearbeitung = ZurBearbeitung;
    m_empfang.Ausfuehren(Intern);
    m_arbeitsverzeichnis = m_empfang.Arbeitsverzeichnis();
}

void frmFaxHintergrund::lstMsgs_DblClick(int zeile)
{
    if (zeile < 0 || zeile >= m_lstMsgs->ListCount()) {
        return;
    }
    // The hourglass on this window only: the boxes keep the arrow.
    setCursor(Qt::WaitCursor);
    m_empfang.ZurBearbeitung = ZurBearbeitung;
    m_empfang.Oeffnen(zeile, m_lstMsgs->ItemData(zeile));
    NR = m_empfang.NR;
    m_aktuellerOrdner = FaxPruefung::OrdnerEingang;
    m_arbeitsverzeichnis = m_empfang.Arbeitsverzeichnis();
    unsetCursor();
}

void frmFaxHintergrund::ListeFuellen(const QList<FaxPruefung::EmpfangsZeile> &zeilen)
{
    // The list gets a new source holding a copy of the rows, then is sorted by date with sort
    // order 1.
    m_lstMsgs->setQuelle(std::make_shared<EmpfangsQuelle>(zeilen));
    m_lstMsgs->setSortColumn(SpalteDatum);
    m_lstMsgs->setSortOrder(1);
    m_lstMsgs->setSorted(true);
    m_lstMsgs->Sort();
}

void frmFaxHintergrund::ListeZeigen()
{
    // The window is placed relative to the main window only while hidden, so a window the user has
    // moved stays put.
    if (QWidget *haupt = hauptfenster(); haupt && !isVisible()) {
        move(haupt->mapToGlobal(QPoint(60, 80)));
    }
    show();
    raise();
}

// ---------------------------------------------------------------------------
// The checks' questions

void frmFaxHintergrund::Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel)
{
    runtime::MsgBox(text, boxSymbol(symbol) + runtime::vbOKOnly, titel);
}

bool frmFaxHintergrund::Fragen(const QString &text, const QString &titel)
{
    return runtime::MsgBox(text, runtime::vbYesNo, titel) == runtime::vbYes;
}

QString frmFaxHintergrund::Eingeben(const QString &text, const QString &titel, const QString &vorgabe)
{
    return runtime::InputBox(text, titel, vorgabe);
}

FaxPruefung::Belegverknuepfung frmFaxHintergrund::BelegErfragen(bool datumAlsText)
{
    frmMatch &dialog = frmMatchForm();
    // The account-circle frame is shown for this question only and hidden again before the match
    // dialog is unloaded.
    dialog.fr_KontoKreis()->setVisible(true);
    runtime::ZeigeModal(dialog);
    FaxPruefung::Belegverknuepfung link;
    link.KKR = dialog.KontoKreis();
    link.Konto = dialog.Konto();
    link.Suchbegriff = dialog.Suchbegriff();
    link.LinkBelArt = dialog.LinkBelArt();
    link.LinkBelNr = dialog.LinkBelNr();
    // datumAlsText takes the dialog's date as typed. Otherwise a valid date is formatted short and
    // an invalid one gives an empty text.
    if (datumAlsText) {
        link.LinkBelDat = dialog.LinkBelDatText();
    } else {
        const QDate datum = dialog.LinkBelDat();
        link.LinkBelDat = datum.isValid() ? runtime::KurzesDatum(datum) : QString();
    }
    link.Baust = dialog.Baust();
    dialog.fr_KontoKreis()->setVisible(false);
    frmMatchEntladen();
    return link;
}

void frmFaxHintergrund::HauptfensterWiederherstellen()
{
    // Only a minimized main window is restored; a normal or missing one is left alone.
    if (QWidget *w = hauptfenster(); w && w->isMinimized()) {
        w->showNormal();
    }
}
