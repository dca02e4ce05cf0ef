// Printing from the main window: the File menu's "&Druck ohne Archiv" and
// "&Druckvorschau" and the preview button.
#include "main_window/FMStart.h"
#include "main_window/FMStartUi.h"

#include "documents/Drucken.h"
#include "documents/frmPrintPreview.h"
#include "druck/Druckerdialog.h"
#include "imagingwidgets/Bildliste.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"

using globalVelmarisk::Protokoll;

druck::Druckerdialog &FMStart::CmDialog1()
{
    // Made on first use: the printer list is asked for only when printing.
    if (!m_cmDialog1) {
        m_cmDialog1 = std::make_unique<druck::Druckerdialog>(this);
    }
    return *m_cmDialog1;
}

void FMStart::DruckOhneArchiv()
{
    Protokoll(QStringLiteral("fmstart.m_file_click"), QStringLiteral("Druck ohne Archivsystem"), QString());
    if (NormalModus()) {
        BriefkopfEinfuegen();
        FILE_::PrintDocument(*ui->RTXT, CmDialog1());
    } else if (VollstaendigAusgefuellt()) {
        FILE_::FensterSeiten seiten(Bildfenster(), ui->LEADImgList1->Count());
        FILE_::PrintEditDoc(-1, seiten, CmDialog1().Geraet());
    }
}

void FMStart::DruckvorschauZeigen()
{
    frmPrintPreview vorschau;
    vorschau.ShowPreview(*ui->RTXT);
}

void FMStart::cmbDruckvorschau_Click()
{
    BriefkopfEinfuegen();
    DruckvorschauZeigen();
}
