// The main editor's and the floating boxes' own events: context menus,
// Ctrl-click for a new box (red while comments are being inserted), the
// zoom shared by all editors, the changed mark of the page, the active box
// in front with the bars, and the focus passed on to the last box.
#include "main_window/FMStart.h"

#include "main_window/FMStartBildfenster.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "main_window/TXEinstellen.h"
#include "session/Programmwerte.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <cmath>

using globalVelmarisk::Werte;
using textcontrol::TextControl;
namespace M = FMStartMenue;

namespace {
constexpr int kRechts = 2;
constexpr int kStrg = 2;
constexpr int kRot = 255;
constexpr int kSchwarz = 0;
} // namespace

void FMStart::EditorEreignisseVerbinden()
{
    TextControl *rtxt = ui->RTXT;
    connect(rtxt, &TextControl::GotFocus, this, &FMStart::RTXT_GotFocus);
    connect(rtxt, &TextControl::Click, this, &FMStart::RTXT_Click);
    connect(rtxt, &TextControl::DblClick, this, &FMStart::RTXT_DblClick);
    connect(rtxt, &TextControl::MouseDown, this, &FMStart::RTXT_MouseDown);
    connect(rtxt, &TextControl::Zoomed, this, &FMStart::RTXT_Zoomed);
    BoxEreignisseVerbinden(ui->TXTEdit.value(1));
    for (int i = 0; i < 2; ++i) {
        connect(ui->M_RechtsEditBox[size_t(i)], &QAction::triggered, this, [this, i](bool gesetzt) {
            // The marks are set when the menu opens, not by choosing.
            const QSignalBlocker still(ui->M_RechtsEditBox[size_t(i)]);
            ui->M_RechtsEditBox[size_t(i)]->setChecked(!gesetzt);
            M_RechtsEditBox_Click(i);
        });
    }
}

void FMStart::BoxEreignisseVerbinden(TextControl *box)
{
    if (!box) {
        return;
    }
    // Boxes go only from the end, so a box's index is where it stands now.
    const auto index = [this, box] { return int(ui->TXTEdit.indexOf(box)); };
    connect(box, &TextControl::Change, this, [this, index] { TXTEdit_Change(index()); });
    connect(box, &TextControl::Activate, this, [this, index] { TXTEdit_Activate(index()); });
    connect(box, &TextControl::Zoomed, this, [this, index] { TXTEdit_Zoomed(index()); });
    connect(box, &TextControl::MouseDown, this,
            [this, index](int b, int s, float x, float y) { TXTEdit_MouseDown(index(), b, s, x, y); });
}

void FMStart::RTXT_GotFocus()
{
    if (!Werte().FokusAufTextbox) {
        return;
    }
    const int n = int(ui->TXTEdit.size()) - 1;
    if (n >= 1) {
        ui->TXTEdit[n]->SetFocus(); // a box that cannot take it is skipped
    }
}

void FMStart::RTXT_Click()
{
    Werte().FokusAufTextbox = false;
    ui->RTXT->SetFocus();
}

void FMStart::RTXT_DblClick() { RTXT_Click(); }

void FMStart::RTXT_MouseDown(int Button, int Shift, float X, float Y)
{
    if (Button == kRechts) {
        RechtsklickX = X;
        RechtsklickY = Y;
        ui->Rechtsklick->popup(QCursor::pos());
    }
    if (!(Shift & kStrg)) {
        return;
    }
    TextControl *erste = ui->TXTEdit.value(1);
    TextControl *box = Bildfenster().BoxLaden(false);
    const int k = int(ui->TXTEdit.size()) - 1;
    runtime::TwipsRect r = erste ? erste->Rechteck() : box->Rechteck();
    r.Left = int(std::lround(X));
    r.Top = int(std::lround(Y));
    box->setRechteck(r);
    box->setForeColor(erste ? erste->ForeColor() : kSchwarz);
    box->setText(QString());
    box->show();
    TXTEdit_Activate(k);
    if (ui->M_Edit[M::KommentarEinfuegen]->isChecked() && DeckblattAusgewaehlt()) {
        box->setForeColor(kRot);
    }
    // What the user types next goes into the new box.
    box->SetFocus();
}

void FMStart::RTXT_Zoomed()
{
    const int zoom = ui->RTXT->ZoomFactor();
    for (int i = 1; i < ui->TXTEdit.size(); ++i) {
        ui->TXTEdit[i]->setZoomFactor(zoom);
    }
}

void FMStart::TXTEdit_Change(int Index)
{
    Q_UNUSED(Index);
    SeiteGeaendert = true;
}

void FMStart::TXTEdit_Activate(int Index)
{
    TextControl *box = ui->TXTEdit.value(Index);
    if (!box || Index < 1) {
        return;
    }
    box->nachVorne();
    globalVelmarisk::TXLeistenZuordnen(*this, Index);
}

void FMStart::TXTEdit_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    AktuelleTextbox = Index;
    TextControl *box = ui->TXTEdit.value(Index);
    if (Button != kRechts || !box || DeckblattAusgewaehlt()) {
        return;
    }
    const bool kommentar = box->ForeColor() != kSchwarz;
    ui->M_RechtsEditBox[M::Kommentar]->setChecked(kommentar);
    ui->M_RechtsEditBox[M::Textbox]->setChecked(!kommentar);
    ui->RechtsKlickEditBox->popup(QCursor::pos());
}

void FMStart::TXTEdit_Zoomed(int Index)
{
    TextControl *box = ui->TXTEdit.value(Index);
    if (!box || Index < 1) {
        return;
    }
    // Setting the zoom reports nothing, so the boxes do not answer each other.
    ui->RTXT->setZoomFactor(box->ZoomFactor());
    RTXT_Zoomed();
}

void FMStart::M_RechtsEditBox_Click(int Index)
{
    TextControl *box = ui->TXTEdit.value(AktuelleTextbox);
    if (!box || AktuelleTextbox < 1) {
        return;
    }
    box->setForeColor(Index == M::Kommentar ? kRot : kSchwarz);
}
