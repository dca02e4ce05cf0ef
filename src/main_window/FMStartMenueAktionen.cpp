// What the menu entries of the main window do, and the start-up's changes
// to the menus (key texts, feature switches).
#include "main_window/FMStart.h"

#include "fax_mail_forms/MailboxDialoge.h"
#include "forms/Fensterhilfen.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "main_window/Register.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session_forms/frmAbout.h"
#include "session_forms/frmProgrammverlauf.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using globalVelmarisk::Protokoll;

namespace {

// A window of another part, shown without blocking, owned by the main window.
template<class T>
T *NichtblockierendZeigen(FMStart *owner)
{
    auto *w = new T(owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    runtime::ImBesitzZeigen(w, owner);
    return w;
}

// Choosing a checkable entry flips its mark before the handler runs; the
// edit commands set the marks themselves, so the flip is taken back first.
void AlsBefehlVerbinden(FMStart *fenster, QAction *eintrag, std::function<void()> befehl)
{
    QObject::connect(eintrag, &QAction::triggered, fenster, [eintrag, befehl = std::move(befehl)](bool gesetzt) {
        if (eintrag->isCheckable()) {
            const QSignalBlocker still(eintrag);
            eintrag->setChecked(!gesetzt);
        }
        befehl();
    });
}

// Where a window opened from the main window goes: a little inside the
// working area's top left corner, and wholly on the screen.
QPoint FensterUeberFlaeche(const QWidget *hauptfenster, const QWidget *flaeche, const QSize &groesse)
{
    QPoint ziel = flaeche->mapToGlobal(QPoint(0, 0)) + QPoint(24, 24);
    if (const QScreen *bildschirm = hauptfenster->screen()) {
        const QRect frei = bildschirm->availableGeometry();
        ziel.setX(qBound(frei.left(), ziel.x(), qMax(frei.left(), frei.right() - groesse.width())));
        ziel.setY(qBound(frei.top(), ziel.y(), qMax(frei.top(), frei.bottom() - groesse.height())));
    }
    return ziel;
}

} // namespace

void FMStart::MenueVerbinden()
{
    namespace M = FMStartMenue;
    for (int i = 0; i < M::EditAnzahl; ++i) {
        AlsBefehlVerbinden(this, ui->M_Edit[size_t(i)], [this, i] { M_edit_Click(i); });
        AlsBefehlVerbinden(this, ui->M_Rechts[size_t(i)], [this, i] { M_Rechts_Click(i); });
    }
    for (int i : {M::DruckOhneArchiv, M::Druckvorschau, M::Seiteneinrichtung}) {
        connect(ui->M_File[i], &QAction::triggered, this, [this, i] { M_File_Click(i); });
    }
    connect(ui->mDefBausteine, &QAction::triggered, this, &FMStart::mDefBausteine_Click);
    connect(ui->mDefVorlagen, &QAction::triggered, this, &FMStart::mDefVorlagen_Click);
    connect(ui->mLogin, &QAction::triggered, this, &FMStart::mLogin_Click);
    connect(ui->Beenden, &QAction::triggered, this, &FMStart::Beenden_Click);
    for (int i : {M::Zeichen, M::Absatz, M::Tabstopp}) {
        connect(ui->M_Format[i], &QAction::triggered, this, [this, i] { M_Format_Click(i); });
    }
    for (int i : {M::FaxeAnzeigen, M::SendestatusPruefen, M::EmpfangPruefen, M::FaxErneutAnmelden}) {
        connect(ui->M_FaxServer[i], &QAction::triggered, this, [this, i] { M_FaxServer_Click(i); });
    }
    for (int i : {M::MailboxHinzufuegen, M::MailboxBearbeiten, M::MailboxLoeschen, M::AngemeldeteUser}) {
        connect(ui->m_Mailbox[i], &QAction::triggered, this, [this, i] { m_Mailbox_Click(i); });
    }
    connect(ui->HilfeUeber, &QAction::triggered, this, &FMStart::HilfeUeber_Click);
    connect(ui->mProgrammverlauf, &QAction::triggered, this, &FMStart::mProgrammverlauf_Click);

    // Buttons and option groups of the window.
    for (int i = 0; i < 3; ++i) {
        connect(ui->o_Art[i], &QRadioButton::clicked, this, [this, i] { o_Art_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(ui->o_KontoKreis[i], &QRadioButton::clicked, this, [this, i] { o_KontoKreis_Click(i); });
    }
    for (int i = 0; i < 4; ++i) {
        connect(ui->O_BausteinAuswahl[i], &QRadioButton::clicked, this, [this, i] { O_BausteinAuswahl_Click(i); });
    }
    connect(ui->cmdBausteine, &QPushButton::clicked, this, &FMStart::cmdBausteine_Click);
    connect(ui->fld_Baustein, &Register::Click, this, &FMStart::fld_Baustein_Click);
    // The position list follows the kind (change and click), the label list
    // the position when it is left, the module list the chosen template.
    connect(ui->txtArt, &QComboBox::editTextChanged, this, &FMStart::txtStelleErmitteln);
    connect(ui->txtArt, &QComboBox::activated, this, &FMStart::txtStelleErmitteln);
    ui->txtStelle->installEventFilter(this);
    connect(ui->txtVorlage, &QComboBox::activated, this, &FMStart::txtVorlage_Click);
    connect(ui->cmbUser, &QPushButton::clicked, this, &FMStart::mLogin_Click);
    connect(ui->cmbDruckvorschau, &QPushButton::clicked, this, &FMStart::cmbDruckvorschau_Click);
    connect(ui->TimerArchivFileLaden, &QTimer::timeout, this, &FMStart::TimerArchivFileLaden_Timer);
    MailTimerVerbinden();
}

void FMStart::MenueTexteSetzen()
{
    ui->Beenden->setText(QStringLiteral("Beenden\tALT+F4"));
    namespace M = FMStartMenue;
    const QList<QPair<int, const char *>> tasten{{M::Rueckgaengig, "Strg+Z"},
                                                 {M::Ausschneiden, "Strg+X"},
                                                 {M::Kopieren, "Strg+C"},
                                                 {M::Einfuegen, "Strg+V"},
                                                 {M::Suchen, "Strg+F"},
                                                 {M::SignaturEinfuegen, "Strg+U"},
                                                 {M::VorlageEinfuegen, "Strg+E"},
                                                 {M::HintergrundDrehen, "Strg+R"},
                                                 {M::KommentarEinfuegen, "Strg+K"}};
    for (const auto &[i, taste] : tasten) {
        ui->M_Rechts[i]->setText(ui->M_Edit[i]->text() + QLatin1Char('\t') + QLatin1String(taste));
    }
}

void FMStart::SchalterAnwenden(const QString &faxJN, const QString &mailsJN, const QString &maileJN)
{
    auto &werte = globalVelmarisk::Werte();
    const QString ja = QStringLiteral("J");
    if (faxJN == ja) {
        werte.FaxAktiv = true;
    } else {
        ui->o_Art[0]->setEnabled(false);
        ui->H_FaxServer->menuAction()->setEnabled(false);
        for (int i : {FMStartMenue::FaxeAnzeigen, FMStartMenue::SendestatusPruefen, FMStartMenue::EmpfangPruefen}) {
            ui->M_FaxServer[i]->setEnabled(false);
        }
    }
    if (mailsJN != ja) {
        ui->o_Art[2]->setEnabled(false);
    }
    if (maileJN == ja) {
        werte.MailEmpfangAktiv = true;
    } else {
        ui->H_MailServer->menuAction()->setEnabled(false);
        for (int i : {FMStartMenue::MailboxHinzufuegen, FMStartMenue::MailboxBearbeiten, FMStartMenue::MailboxLoeschen,
                      FMStartMenue::AngemeldeteUser}) {
            ui->m_Mailbox[i]->setEnabled(false);
        }
        ui->mAnwesenheit->menuAction()->setEnabled(false);
        ui->mUser().value(0)->setEnabled(false);
    }
}

// ---------------------------------------------------------------- menu handlers

void FMStart::M_File_Click(int Index)
{
    switch (Index) {
    case FMStartMenue::DruckOhneArchiv:
        DruckOhneArchiv();
        break;
    case FMStartMenue::Druckvorschau:
        Protokoll(QStringLiteral("fmsart.m_file_Click"), QStringLiteral("Druckvorschau"), QString());
        DruckvorschauZeigen();
        break;
    case FMStartMenue::Seiteneinrichtung:
        Protokoll(QStringLiteral("fmstart.m_file_click"), QStringLiteral("Seiteneinrichtung"), QString());
        break;
    default:
        break;
    }
}

void FMStart::m_Mailbox_Click(int Index)
{
    switch (Index) {
    case FMStartMenue::MailboxHinzufuegen:
        NichtblockierendZeigen<fmNew>(this);
        break;
    case FMStartMenue::MailboxBearbeiten:
        NichtblockierendZeigen<fmEdit>(this);
        break;
    case FMStartMenue::MailboxLoeschen:
        NichtblockierendZeigen<fmDelete>(this);
        break;
    case FMStartMenue::AngemeldeteUser:
        NichtblockierendZeigen<fmVorschau>(this);
        break;
    default:
        break;
    }
}

void FMStart::HilfeUeber_Click()
{
    // There is one about box: a second request brings the open one forward.
    if (!m_about) {
        m_about = new frmAbout(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    runtime::ImBesitzZeigen(m_about, this);
}

void FMStart::mProgrammverlauf_Click()
{
    // Owned by the main window, so it stays in front of it; made on first use.
    if (!m_verlauf) {
        m_verlauf = new frmProgrammverlauf(globalVelmarisk::Programmverlauf(), this);
    }
    if (!m_verlauf->isVisible()) {
        // It opens over its owner's working area, not over the menu bar, with
        // the newest line (the top one) in view.
        m_verlauf->move(FensterUeberFlaeche(this, ui->Flaeche, m_verlauf->frameGeometry().size()));
        m_verlauf->Verlauf()->scrollToTop();
    }
    m_verlauf->show();
    m_verlauf->raise();
    m_verlauf->activateWindow();
}

void FMStart::Beenden_Click() { close(); }
