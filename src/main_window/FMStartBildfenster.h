#pragma once
// The main window as the image-document procedures see it: RTXT with its
// boxes TXTEdit, DummyTxt with DummyBoxTxt, the editor set-up and the
// header fields.

#include "documents/Bildfenster.h"

class FMStart;

class FMStartBildfenster : public FILE_::Bildfenster
{
public:
    explicit FMStartBildfenster(FMStart &fenster);

    textcontrol::TextControl &Hintergrund(bool dummy) override;
    int BoxAnzahl(bool dummy) const override;
    textcontrol::TextControl *Box(bool dummy, int index) override;
    textcontrol::TextControl *BoxLaden(bool dummy) override;
    void BoxenEntladen(bool dummy) override;
    void TXEinstellen(bool bildBearbeiten, bool kopfUndFuss, bool dummy, std::optional<bool> ausblenden) override;
    QRadioButton *o_Art(int index) override;
    QRadioButton *o_KontoKreis(int index) override;
    QLineEdit *txt_KKRNr() override;
    QLineEdit *txt_Betreff() override;
    QLineEdit *Adresse(FILE_::Adressfeld feld, int art) override;
    QComboBox *cmb_AdzuHanden(int art) override;
    void ArtAnwenden(int art) override;
    void o_KontoKreis_Click(int index) override;

private:
    FMStart &f;
};
