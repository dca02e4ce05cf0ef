/*
 * Adapts the main window FMStart to the Bildfenster interface used by the image-document
 * procedures, reading everything through f.ui. The dummy flag picks either the real editor RTXT
 * with its boxes TXTEdit, or DummyTxt with DummyBoxTxt. Boxes are appended by BoxLaden and dropped
 * from the end by BoxenEntladen, and box indexes start at 1. Header fields and radio buttons are
 * looked up by index through element, which yields null for an out-of-range index.
 */
#include "main_window/FMStartBildfenster.h"

#include "imagingwidgets/Bildliste.h"
#include "main_window/FMStart.h"
#include "main_window/FMStartUi.h"
#include "main_window/Layout.h"
#include "main_window/TXEinstellen.h"
#include "session/Programmwerte.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QRadioButton>
#include <QTimer>

namespace {
// Bounds-checked lookup: with i = -1 or i = N it returns nullptr instead of reading outside the
// array.
template<typename T, size_t N>
T *element(const std::array<T *, N> &a, int i)
{
    return i >= 0 && size_t(i) < N ? a[size_t(i)] : nullptr;
}
} // namespace

FMStartBildfenster::FMStartBildfenster(FMStart &fenster)
    : f(fenster)
{
    FMStartUi &ui = *f.ui;
    // Editing the page's background marks it changed, so it is saved when
    // it is left (the boxes report through their own handlers).
    QObject::connect(ui.RTXT, &textcontrol::TextControl::Change, &f, [this] { f.SeiteGeaendert = true; });
    QObject::connect(ui.LEADImgList1, &imaging::Bildliste::Gewaehlt, &f, &FMStart::LEADImgList1_ItemSelected);
    QObject::connect(ui.TimerFocusNachBildLaden, &QTimer::timeout, &f, &FMStart::TimerFocusNachBildLaden_Timer);
}

textcontrol::TextControl &FMStartBildfenster::Hintergrund(bool dummy) { return dummy ? *f.ui->DummyTxt : *f.ui->RTXT; }

int FMStartBildfenster::BoxAnzahl(bool dummy) const
{
    // The list size less one, since Box never returns index 0; for example, a list of 2 gives a
    // count of 1.
    return int((dummy ? f.ui->DummyBoxTxt : f.ui->TXTEdit).size()) - 1;
}

textcontrol::TextControl *FMStartBildfenster::Box(bool dummy, int index)
{
    // QList::value returns null past the end, so only indexes 1 to BoxAnzahl yield a box.
    return index >= 1 ? (dummy ? f.ui->DummyBoxTxt : f.ui->TXTEdit).value(index) : nullptr;
}

textcontrol::TextControl *FMStartBildfenster::BoxLaden(bool dummy)
{
    auto &boxen = dummy ? f.ui->DummyBoxTxt : f.ui->TXTEdit;
    textcontrol::TextControl *box = Hintergrund(dummy).neueBox(FMStartLayout::Entwurf::TXTEdit1);
    // The name carries the index the box takes once appended, which is the current list size.
    box->setObjectName(widgets::Element(dummy ? "DummyBoxTxt" : "TXTEdit", int(boxen.size())));
    boxen.append(box);
    // Only real boxes get FMStart's change, activate, zoom and mouse handlers; dummy boxes stay
    // unconnected.
    if (!dummy)
        f.BoxEreignisseVerbinden(box);
    return box;
}

void FMStartBildfenster::BoxenEntladen(bool dummy)
{
    auto &boxen = dummy ? f.ui->DummyBoxTxt : f.ui->TXTEdit;
    // Removes boxes from the end until two entries remain, so box 1 is kept for reuse and each
    // later box is removed from its background editor.
    while (boxen.size() > 2)
        Hintergrund(dummy).entferneBox(boxen.takeLast());
}

void FMStartBildfenster::TXEinstellen(bool bild, bool kopfUndFuss, bool dummy, std::optional<bool> ausblenden)
{
    globalVelmarisk::TXEinstellen(f, bild, kopfUndFuss, dummy ? f.ui->DummyTxt : nullptr, ausblenden);
}

QRadioButton *FMStartBildfenster::o_Art(int index) { return element(f.ui->o_Art, index); }
QRadioButton *FMStartBildfenster::o_KontoKreis(int index) { return element(f.ui->o_KontoKreis, index); }
QLineEdit *FMStartBildfenster::txt_KKRNr() { return f.ui->txt_KKRNr; }
QLineEdit *FMStartBildfenster::txt_Betreff() { return f.ui->txt_Betreff; }

QLineEdit *FMStartBildfenster::Adresse(FILE_::Adressfeld feld, int art)
{
    using A = FILE_::Adressfeld;
    switch (feld) {
    case A::Name:
        return element(f.ui->txt_AdName, art);
    case A::Faxnummer:
        return element(f.ui->txt_AdFaxnummer, art);
    case A::KurzAnrede:
        return element(f.ui->txt_AdKurzAnrede, art);
    case A::Strasse:
        return element(f.ui->txt_AdStrasse, art);
    case A::PLZ:
        return element(f.ui->txt_AdPLZ, art);
    case A::Ort:
        return element(f.ui->txt_AdOrt, art);
    case A::EMail:
        return element(f.ui->txt_AdEMail, art);
    }
    // Reached only for a field value outside the listed cases.
    return nullptr;
}

QComboBox *FMStartBildfenster::cmb_AdzuHanden(int art) { return element(f.ui->cmb_AdzuHanden, art); }

void FMStartBildfenster::ArtAnwenden(int art)
{
    // The dispatch type is stored before the window's click handler runs, and the radio button is
    // checked last.
    globalVelmarisk::Werte().Versandart = static_cast<unsigned char>(art);
    f.o_Art_Click(art);
    if (QRadioButton *o = o_Art(art))
        o->setChecked(true);
}

void FMStartBildfenster::o_KontoKreis_Click(int index) { f.o_KontoKreis_Click(index); }
