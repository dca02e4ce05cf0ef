/*
 * Stands in for the main window in the image-document tests. It builds real rich-text controls,
 * radio buttons, line edits and combo boxes as plain children of two hidden widgets, and hands
 * them out through the Bildfenster overrides. Each side has its own background control and box
 * list: the shown page (false) and the dummy (true). Calls that the procedures make and the tests
 * want to check are not carried out. Instead they are recorded as text in einstellungen and
 * aufrufe.
 */
#pragma once
// A window with what the image-document procedures use of the main window:
// real rich-text controls with boxes, the kind and circle options, the
// address block per kind as the main window has it.

#include "documents/Bildfenster.h"
#include "session/Programmwerte.h"
#include "textcontrol/TextControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <array>
#include <map>

class TestBildfenster : public FILE_::Bildfenster
{
public:
    TestBildfenster()
    {
        // Slot 0 of each box list is an empty placeholder, so box numbers start at 1 and box 1
        // always exists.
        for (bool dummy : {false, true}) {
            auto *h = new textcontrol::TextControl(&fenster);
            h->resize(600, 800);
            hintergrund[dummy] = h;
            boxen[dummy] = {nullptr, h->neueBox({960, 120, 3615, 375})};
        }
        for (int i = 0; i < 3; ++i)
            art[size_t(i)] = new QRadioButton(&fenster);
        // The circle buttons sit on their own parent. Radio buttons are exclusive per parent, so
        // checking one of them does not uncheck a kind button.
        kreis[0] = new QRadioButton(&artKreis);
        kreis[1] = new QRadioButton(&artKreis);
        kreis[0]->setChecked(true);
        using F = FILE_::Adressfeld;
        // fax: name, contact, fax number; letter: name, contact, postal
        // address; mail: e-mail
        felder[{F::Name, 0}] = new QLineEdit(&fenster);
        felder[{F::Faxnummer, 0}] = new QLineEdit(&fenster);
        for (F f : {F::Name, F::KurzAnrede, F::Strasse, F::PLZ, F::Ort})
            felder[{f, 1}] = new QLineEdit(&fenster);
        felder[{F::EMail, 2}] = new QLineEdit(&fenster);
        for (int a : {0, 1}) {
            kontakt[size_t(a)] = new QComboBox(&fenster);
            kontakt[size_t(a)]->setEditable(true);
        }
        // Every new window starts as kind 1. So aufrufe always begins with "o_Art_Click(1)", and
        // the global Versandart is overwritten on construction.
        ArtAnwenden(1);
    }

    textcontrol::TextControl &Hintergrund(bool dummy) override { return *hintergrund[dummy]; }
    // Minus one for the placeholder, so a fresh side reports one box.
    int BoxAnzahl(bool dummy) const override { return int(boxen.at(dummy).size()) - 1; }
    textcontrol::TextControl *Box(bool dummy, int index) override { return boxen[dummy].value(index); }
    textcontrol::TextControl *BoxLaden(bool dummy) override
    {
        boxen[dummy].append(hintergrund[dummy]->neueBox({960, 120, 3615, 375}));
        return boxen[dummy].last();
    }
    void BoxenEntladen(bool dummy) override
    {
        // Stops at two entries, which keeps the placeholder and box 1.
        while (boxen[dummy].size() > 2)
            hintergrund[dummy]->entferneBox(boxen[dummy].takeLast());
    }
    void TXEinstellen(bool bild, bool kopfUndFuss, bool dummy, std::optional<bool>) override
    {
        // The bools are formatted as 0 or 1. For example, "0 1 RTXT" means no image, header and
        // footer on, shown page.
        einstellungen << QStringLiteral("%1 %2 %3").arg(bild).arg(kopfUndFuss).arg(dummy ? "DummyTxt" : "RTXT");
    }
    QRadioButton *o_Art(int index) override { return art.at(size_t(index)); }
    QRadioButton *o_KontoKreis(int index) override { return kreis.at(size_t(index)); }
    QLineEdit *txt_KKRNr() override { return &konto; }
    QLineEdit *txt_Betreff() override { return &betreff; }
    QLineEdit *Adresse(FILE_::Adressfeld feld, int a) override
    {
        // Returns null for a field the kind does not have, such as the e-mail of a fax; the tests
        // use that to skip fields.
        const auto i = felder.find({feld, a});
        return i == felder.end() ? nullptr : i->second;
    }
    // Only kinds 0 and 1 have a contact box.
    QComboBox *cmb_AdzuHanden(int a) override { return a < 2 ? kontakt[size_t(a)] : nullptr; }
    void ArtAnwenden(int a) override
    {
        globalVelmarisk::Werte().Versandart = static_cast<unsigned char>(a);
        art[size_t(a)]->setChecked(true);
        aufrufe << QStringLiteral("o_Art_Click(%1)").arg(a);
    }
    void o_KontoKreis_Click(int index) override { aufrufe << QStringLiteral("o_KontoKreis_Click(%1)").arg(index); }

    // Sets a box's rectangle and text.
    void boxSetzen(bool dummy, int index, runtime::TwipsRect r, const QString &text)
    {
        // Loads boxes up to index first, so setting box 3 on a fresh side creates boxes 2 and 3.
        while (BoxAnzahl(dummy) < index)
            BoxLaden(dummy);
        Box(dummy, index)->setRechteck(r);
        Box(dummy, index)->setText(text);
    }

    QWidget fenster;
    QWidget artKreis;
    std::map<bool, textcontrol::TextControl *> hintergrund;
    std::map<bool, QList<textcontrol::TextControl *>> boxen;
    std::array<QRadioButton *, 3> art{};
    std::array<QRadioButton *, 2> kreis{};
    std::map<std::pair<FILE_::Adressfeld, int>, QLineEdit *> felder;
    std::array<QComboBox *, 2> kontakt{};
    QLineEdit konto;
    QLineEdit betreff;
    QStringList einstellungen;
    QStringList aufrufe;
};
