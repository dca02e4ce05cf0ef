#pragma once
// Answers the program's message boxes, input boxes and modal forms from a
// script file instead of the user, so a test driver can run the whole
// program from outside. main() installs it only when the environment names
// a script (VELMARISK_DIALOGSKRIPT); otherwise the program asks the user.
//
// The script (JSON) is read again whenever the file changed, so the driver
// can give each step of a run its own answers:
//   { "meldungen": [ {"text": "Teil des Textes", "antwort": "ja"},
//                    {"text": "Suchbegriff", "eingabe": "Zement"},
//                    {"text": "Faxnummer", "übernehmen": true} ],
//     "formulare": { "<objectName>": { "felder": [ ["<child>", wert], ... ],
//                                      "signale": [ {"objekt": "<child>", "signal": "DblClick", "argument": 0} ],
//                                      "aktion": "annehmen" | "ablehnen" } } }
// A box takes the first script entry whose text it contains (the entry is
// used up); an entry with "offenMs" keeps the box open that long before it
// is answered, as while a user reads it (the event loop runs, as under a
// shown box); a box nothing answers gets its safest answer (cancel, else no,
// else OK) and a form nothing answers is rejected. Without "aktion" a form
// that one of its signals closed keeps its result; otherwise it is rejected. Answers: "ok", "abbrechen",
// "ja", "nein", "wiederholen", "ignorieren", "abbruch".
//
// Fields are set in their order as the user sets them: text typed, a list
// entry chosen, a button clicked (true), a check box or option set.
// Every box and form is appended to the log file as one JSON line; while a
// map file is named, the screen rectangles of the named widgets of every
// shown window are written to it whenever they change (for a driver that
// clicks with real input events): "Fenster/Element", menu entries as
// "Fenster/Menü/Eintrag" and list rows as "Fenster/Liste#Zeile"; "fokus"
// names the widget typing goes to and "fokustext" the text around its caret
// (a password as stars).
// While a map is written the key XF86Launch9 is the driver's marker: the
// program swallows it and counts it into the map's "marke", so a driver
// that pressed it sees when the program has handled its input before it.

#include "forms/DialogHook.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace runtime {

class Dialogskript
    : public QObject
    , public DialogHook
{
public:
    Dialogskript(QString skript, QString protokoll, QString karte);
    ~Dialogskript() override;
    Dialogskript(const Dialogskript &) = delete;
    Dialogskript &operator=(const Dialogskript &) = delete;

    // From VELMARISK_DIALOGSKRIPT, VELMARISK_DIALOGPROTOKOLL (default: the
    // script's name + ".protokoll") and VELMARISK_FENSTERKARTE (none by
    // default); nullptr when no script is named.
    static std::unique_ptr<Dialogskript> AusUmgebung();

    int messageBox(const BoxRecord &box) override;
    QString inputBox(const BoxRecord &box) override;
    int modalForm(QDialog &form) override;

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    void skriptLesen();
    QJsonObject naechsteMeldung(const BoxRecord &box);
    void protokollieren(const QJsonObject &zeile);
    void karteSchreiben();

    QString m_skript;
    QString m_protokoll;
    QString m_karte;
    QDateTime m_gelesen;
    QByteArray m_inhalt;
    QJsonArray m_meldungen;
    QJsonObject m_formulare;
    QByteArray m_letzteKarte;
    int m_marke = 0;
    QTimer m_kartenTakt;
    DialogHook *m_vorher = nullptr;
};

} // namespace runtime
