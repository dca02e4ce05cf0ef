#pragma once
// What the image-document procedures need of the main window: the page
// shown (background RTXT with its boxes TXTEdit), the off-screen pair
// (DummyTxt with DummyBoxTxt), the editor set-up and the header fields.
// FMStart provides it; tests provide small windows of their own.

#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
namespace textcontrol {
class TextControl;
}

namespace FILE_ {

enum class Adressfeld { Name, Faxnummer, KurzAnrede, Strasse, PLZ, Ort, EMail };

class Bildfenster
{
public:
    virtual ~Bildfenster() = default;

    // dummy false: RTXT and TXTEdit; true: DummyTxt and DummyBoxTxt.
    virtual textcontrol::TextControl &Hintergrund(bool dummy) = 0;
    // Boxes are numbered from 1 without gaps; box 1 always exists.
    virtual int BoxAnzahl(bool dummy) const = 0;
    virtual textcontrol::TextControl *Box(bool dummy, int index) = 0;
    // Creates box BoxAnzahl() + 1 and returns it.
    virtual textcontrol::TextControl *BoxLaden(bool dummy) = 0;
    // Removes boxes 2 to the last.
    virtual void BoxenEntladen(bool dummy) = 0;
    // globalVelmarisk::TXEinstellen on RTXT or DummyTxt.
    virtual void TXEinstellen(bool bildBearbeiten, bool kopfUndFuss, bool dummy,
                              std::optional<bool> ausblenden = std::nullopt) = 0;

    // Kind option o_Art(index), account-circle option o_KontoKreis(index).
    virtual QRadioButton *o_Art(int index) = 0;
    virtual QRadioButton *o_KontoKreis(int index) = 0;
    virtual QLineEdit *txt_KKRNr() = 0;
    virtual QLineEdit *txt_Betreff() = 0;
    // The kind's address field; nullptr when the kind's block has none.
    virtual QLineEdit *Adresse(Adressfeld feld, int art) = 0;
    virtual QComboBox *cmb_AdzuHanden(int art) = 0;
    // Versandart = art, the kind handler, and the option selected.
    virtual void ArtAnwenden(int art) = 0;
    // The account circle's handler o_KontoKreis_Click(index).
    virtual void o_KontoKreis_Click(int index) = 0;
};

} // namespace FILE_
