// The text-module and template editors, their common frame and the template
// insertion dialog, against the demo data.
#include "EditorTestHilfen.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "../main_window/FMStartZugriff.h"
#include "documents/Rollrahmen.h"
#include "documents/frmBausteine.h"
#include "documents/frmVorlage.h"
#include "documents/frmVorlageEinfuegen.h"
#include "forms/TwipsGeometrie.h"
#include "runtime/Deutsch.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "textcontrol/TextControl.h"
#include "textengine/Zwischenablage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

using runtime::vbNo;
using runtime::vbOK;
using runtime::vbYes;

namespace {

// Class names passed to OpenId, Eigenschaft and Abfrageergebnis: kB addresses the text modules, kV
// the templates.
const QString kB = QStringLiteral("FTL.Bausteine");
const QString kV = QStringLiteral("FTL.Vorlage");

// Collects the visible text of each row, top to bottom, so a whole list can be compared with one
// QStringList literal. An empty widget gives an empty list.
QStringList Zeilen(const QListWidget *l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << l->item(i)->text();
    return z;
}

// Reads each row's identifier from Qt::UserRole as a 64-bit number and turns it into text. Values
// such as 40289 therefore survive exactly, and the result compares directly with string literals.
QStringList Kennungen(const QListWidget *l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << QString::number(l->item(i)->data(Qt::UserRole).toLongLong());
    return z;
}

// Looks only at the topmost override cursor. It is true when a wait cursor is on top, even if
// other cursors are stacked below it.
bool Sanduhr()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// A plain text's position in the editor's text, -1 when missing.
qsizetype Stelle(const textcontrol::TextControl *t, const char *teil)
{
    return t->Text().indexOf(QString::fromUtf8(teil));
}

} // namespace

// Every slot starts from freshly loaded demo data, set up in init, and its windows are deleted in
// cleanup. The windows are held in QPointers, so a window that deletes itself on Exit or close
// leaves a null pointer, and cleanup's delete then does nothing.
class TestEditoren : public QObject
{
    Q_OBJECT

    LookupSitzung sitzung;
    // Becomes null once the window is destroyed by a deferred delete, which several slots check
    // with QVERIFY(!bausteine).
    QPointer<frmBausteine> bausteine;
    QPointer<frmVorlage> vorlage;

    // Loads the module editor without a parent and shows it. The result is stored in the member so
    // cleanup deletes it even when a check fails midway.
    frmBausteine *Bausteine()
    {
        bausteine = frmBausteine::Laden(nullptr);
        bausteine->show();
        return bausteine;
    }
    // Same as Bausteine for the template editor, which changes PersonalFilter on opening (see
    // laden).
    frmVorlage *Vorlage()
    {
        vorlage = frmVorlage::Laden(nullptr);
        vorlage->show();
        return vorlage;
    }
    // Find with the look-up choosing id.
    void Finden(ScriptedDialogs &sd, Datensatzeditor *w, const QString &id)
    {
        // The look-up answer must be scripted before actionFind opens the look-up. An empty id is
        // used elsewhere to answer the look-up with a cancel.
        LookupWaehlen(sd, id);
        w->actionFind();
    }

private slots:
    // Without a database session none of the slots can run, so the whole case is reported as a
    // missing service instead of failing.
    void initTestCase()
    {
        if (!sitzung.einrichten())
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL ist auf diesem Rechner nicht installiert"));
    }
    void init()
    {
        // Reloads the demo data before each slot, so deletions and saves from earlier slots never
        // leak into later ones. PersonalFilter is reset because opening windows and clicking owner
        // options rewrite it.
        objectdb::DemoDatenLaden(sitzung.db->connectString());
        globalVelmarisk::Werte().PersonalFilter = QStringLiteral("ALLE");
    }
    void cleanup()
    {
        // Deleting a null QPointer is a no-op, so this also holds when the slot opened no window
        // or the window already closed itself.
        delete bausteine;
        delete vorlage;
        // Pops every override cursor that is left, so an unbalanced BeginWait in one slot cannot
        // make Sanduhr() true in the next.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    void cleanupTestCase() { sitzung.beenden(); }

    // ------------------------------------------------------------ frame

    void rollrahmen_data()
    {
        // Each row gives window width and height, then frame width and height, all in twips.
        QTest::addColumn<QList<double>>("masse");  // W H FW FH
        QTest::addColumn<QList<bool>>("sichtbar"); // H V patch
        QTest::addColumn<QList<int>>("werte");     // H: top width max; V: left height max
        // The window exceeds the frame both ways, so no bar shows. The zero values are never
        // compared, because only visible bars are checked.
        QTest::newRow("groesser als Rahmen") << QList<double>{9000, 9000, 8000, 8000}
                                             << QList<bool>{false, false, false} << QList<int>{0, 0, 0, 0, 0, 0};
        // The frame is 2000 twips taller than the window, so only the vertical bar shows. Its left
        // is 9000 − 255 = 8745 and its max is 2000 / 15 = 133.3, cut to 133.
        QTest::newRow("nur zu niedrig") << QList<double>{9000, 6000, 8000, 8000} << QList<bool>{false, true, false}
                                        << QList<int>{0, 0, 0, 8745, 6000, 133};
        // The vertical bar makes the visible width 8100 − 255 = 7845, which is less than 8000, so
        // the horizontal bar appears too. Its max is (8000 − 7845) / 15 = 10.3, giving 10, and the
        // vertical max is (8000 − 5745) / 15 = 150.
        QTest::newRow("zu niedrig, Balken nimmt Breite")
            << QList<double>{8100, 6000, 8000, 8000} << QList<bool>{true, true, true}
            << QList<int>{5745, 7845, 10, 7845, 5745, 150};
        // Mirror of "nur zu niedrig": the horizontal bar's top is 9000 − 255 = 8745, and its width
        // is the full window width of 6000.
        QTest::newRow("nur zu schmal") << QList<double>{6000, 9000, 8000, 8000} << QList<bool>{true, false, false}
                                       << QList<int>{8745, 6000, 133, 0, 0, 0};
        QTest::newRow("zu schmal, Balken nimmt Hoehe")
            << QList<double>{6000, 8100, 8000, 8000} << QList<bool>{true, true, true}
            << QList<int>{7845, 5745, 150, 5745, 7845, 10};
        // Both bars and the patch show. The horizontal max is (8000 − 2745) / 15 = 350, and the
        // vertical max is (8000 − 1745) / 15 = 417.
        QTest::newRow("beides") << QList<double>{3000, 2000, 8000, 8000} << QList<bool>{true, true, true}
                                << QList<int>{1745, 2745, 350, 2745, 1745, 417};
        // 22.5 twips round to 22 (halves to even), 1 step.
        QTest::newRow("halbe Twips") << QList<double>{9000, 7977.5, 8000, 8000} << QList<bool>{false, true, false}
                                     << QList<int>{0, 0, 0, 8745, 7978, 1};
    }
    // Checks the pure bar layout function without a window, then the step rounding on its own.
    void rollrahmen()
    {
        QFETCH(QList<double>, masse);
        QFETCH(QList<bool>, sichtbar);
        QFETCH(QList<int>, werte);
        editoren::Balken h, v, p;
        // The two values of 255 are passed unchanged in every row. Only the fields of bars that
        // report themselves visible are compared, since hidden bars carry no checked values.
        editoren::RahmenRollen({masse[0], masse[1], masse[2], masse[3], 255, 255}, h, v, p);
        QCOMPARE((QList<bool>{h.sichtbar, v.sichtbar, p.sichtbar}), sichtbar);
        if (h.sichtbar)
            QCOMPARE((QList<int>{h.top, h.width, h.max}), werte.mid(0, 3));
        if (v.sichtbar)
            QCOMPARE((QList<int>{v.left, v.height, v.max}), werte.mid(3, 3));
        // The patch sits where both bars meet: at the horizontal bar's top and at a left equal to
        // that bar's width.
        if (p.sichtbar) {
            QCOMPARE(p.top, h.top);
            QCOMPARE(p.left, h.width);
        }
        // 22.5 rounds to 22 twips, giving 1 step. 37.5 rounds to 38 twips, giving 2 steps, not 3.
        // 29.9 rounds to 30 twips, giving 2 steps.
        QCOMPARE(editoren::Schritte(22.5), std::int16_t(1));
        QCOMPARE(editoren::Schritte(37.5), std::int16_t(2));
        QCOMPARE(editoren::Schritte(29.9), std::int16_t(2));
    }

    // The same layout applied to a real window through resizing, including scroll offsets that
    // must survive the bars hiding.
    void rollrahmenAmFenster()
    {
        ScriptedDialogs sd;
        auto *w = Bausteine();
        // The frame size from before any resizing. It is used below to show that scrolling moves
        // the frame but never resizes it.
        const runtime::TwipsRect rahmen = runtime::twipsGeometrie(w->fra_Main);
        w->resize(1400, 1000);
        // Lets the resize handling run before the bar states are read.
        QApplication::processEvents();
        QVERIFY(w->HSCroll->isHidden());
        QVERIFY(w->VSCroll->isHidden());
        QVERIFY(w->picPatch->isHidden());

        // Narrow but high enough: only the horizontal bar, over the whole width.
        w->resize(300, 1000);
        QApplication::processEvents();
        QVERIFY(!w->HSCroll->isHidden());
        QVERIFY(w->VSCroll->isHidden());
        // With no vertical bar, the horizontal bar spans the whole client area, converted from
        // pixels to twips.
        QCOMPARE(runtime::twipsGeometrie(w->HSCroll).Width, runtime::pixelZuTwips(w->Flaeche->width()));

        w->resize(250, 180);
        QApplication::processEvents();
        QVERIFY(!w->HSCroll->isHidden());
        QVERIFY(!w->VSCroll->isHidden());
        QVERIFY(!w->picPatch->isHidden());
        QVERIFY(w->HSCroll->maximum() > 0);
        // Values of 20 and 30 move the frame to −300 and −450 twips, so each step moves it 15
        // twips.
        w->HSCroll->setValue(20);
        w->VSCroll->setValue(30);
        QCOMPARE(runtime::twipsGeometrie(w->fra_Main).Left, -300);
        QCOMPARE(runtime::twipsGeometrie(w->fra_Main).Top, -450);
        QCOMPARE(runtime::twipsGeometrie(w->fra_Main).Width, rahmen.Width);

        // Large again: bars gone, the frame keeps its offset.
        w->resize(1400, 1000);
        // Lets the layout react to the larger size.
        QApplication::processEvents();
        QVERIFY(w->HSCroll->isHidden() && w->VSCroll->isHidden() && w->picPatch->isHidden());
        // Hiding the bars does not move the frame back to 0; the earlier offset is kept.
        QCOMPARE(runtime::twipsGeometrie(w->fra_Main).Left, -300);
    }

    // BeginWait and EndWait nest through a counter. The wait cursor is set at the first Begin and
    // removed only when the count returns to zero, and an EndWait at zero leaves the count at 0
    // instead of going negative.
    void wartezeiger()
    {
        ScriptedDialogs sd;
        auto *w = Bausteine();
        QVERIFY(!Sanduhr());
        w->EndWait();
        QCOMPARE(w->Wartezaehler(), 0);
        QVERIFY(!Sanduhr());
        w->BeginWait();
        w->BeginWait();
        QVERIFY(Sanduhr());
        w->EndWait();
        QVERIFY(Sanduhr());
        QCOMPARE(w->Wartezaehler(), 1);
        w->EndWait();
        QVERIFY(!Sanduhr());
        QCOMPARE(w->Wartezaehler(), 0);
    }

    // Initial state of both editors right after loading, before any module or template is open.
    void laden()
    {
        ScriptedDialogs sd;
        auto *w = Bausteine();
        QCOMPARE(w->windowTitle(), QStringLiteral("Definition Bausteine"));
        // The module editor opens with option 0 and leaves the filter at ALLE. The template editor
        // opened below uses option 1 and switches it to ABC.
        QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ALLE"));
        QVERIFY(w->O_BausteinAuswahl[0]->isChecked());
        // The menu and button captions differ in where the accelerator sits, and both exact texts
        // are pinned here.
        QCOMPARE(w->mnu__Close->text(), QStringLiteral("Schl&ießen"));
        QCOMPARE(w->cmd__Close->text(), QStringLiteral("Sch&ließen"));
        // With nothing open, Save, Close and Delete are off in both the buttons and the menu,
        // while New, Find and Exit stay available.
        for (QPushButton *k : {w->cmd__Save, w->cmd__Close, w->cmd__Delete})
            QVERIFY(!k->isEnabled());
        for (QAction *a : {w->mnu__Save, w->mnu__Close, w->mnu__Delete})
            QVERIFY(!a->isEnabled());
        QVERIFY(w->cmd__New->isEnabled() && w->cmd__Find->isEnabled() && w->cmd__Exit->isEnabled());
        QVERIFY(!w->txtFirma->isEnabled() && !w->txtPersonal->isEnabled());
        QVERIFY(!w->txtArt->isEnabled());
        // The kinds of all modules are in the pick list already.
        QVERIFY(w->txtArt->findText(QStringLiteral("Angebot")) >= 0);
        // The window owns a connected factory separate from the session cache factory. This is why
        // datenbankfehlerBehaeltEingaben can disconnect it without affecting other code.
        QVERIFY(w->Factory()->IsConnected());
        QVERIFY(w->Factory() != cacheapi::Sitzungsdaten().CacheFactory);

        // Page set-up from the page layout parameters (cm with decimal comma).
        auto cm = [](const char *k, const char *v) {
            // Reads an FTL parameter, falling back to the given default, parses the decimal comma
            // and multiplies by 567 twips per centimetre; for example 29,7 becomes 16839.9. Both
            // sides are rounded before comparing.
            return runtime::ZahlAusText(
                       cacheapi::LeseParameter(QStringLiteral("FTL"), QString::fromUtf8(k), false, QString::fromUtf8(v))
                           .toString())
                * 567;
        };
        QCOMPARE(qRound(w->txtText->PageHeight()), qRound(cm("Page_H", "29,7")));
        QCOMPARE(qRound(w->txtText->PageWidth()), qRound(cm("Page_W", "21")));
        QCOMPARE(qRound(w->txtText->PageMarginR()), qRound(cm("M_Right", "1,5")));

        // Opening the template editor changes the shared owner filter even while the module editor
        // is still open.
        auto *v = Vorlage();
        QCOMPARE(v->windowTitle(), QStringLiteral("Definition Vorlage"));
        QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ABC"));
        QVERIFY(v->O_BausteinAuswahl[1]->isChecked());
        QCOMPARE(v->mnu__Close->text(), QStringLiteral("Sch&ließen"));
        // Finding a module for the template stays off until a template is open, while the list
        // controls are enabled from the start.
        QVERIFY(!v->cmd__FindBaustein->isEnabled());
        QVERIFY(v->cmd__EraseBaustein->isEnabled() && v->p_UP->isEnabled() && v->lstBausteine->isEnabled());
    }

    // New with the own option, fill, save; Find brings it back.
    void neuSichernFinden()
    {
        // A new module owned by ABC is created, saved, closed and found again through the look-up.
        ScriptedDialogs sd;
        auto *w = Bausteine();
        // Option 1 sets PersonalFilter to ABC, and New then copies that value into txtPersonal.
        w->O_BausteinAuswahl[1]->click();
        QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ABC"));
        w->cmd__New->click();
        QVERIFY(w->Objekt());
        // New fills the company and owner fields and marks the window changed, while Id() stays
        // empty because nothing is saved yet.
        QCOMPARE(w->txtFirma->text(), QStringLiteral("1"));
        QCOMPARE(w->txtPersonal->text(), QStringLiteral("ABC"));
        QVERIFY(w->Geaendert());
        QVERIFY(!w->cmd__Delete->isEnabled() && !w->mnu__Delete->isEnabled());
        QVERIFY(w->cmd__Save->isEnabled() && w->cmd__Close->isEnabled());
        QCOMPARE(w->Id(), QString());
        w->txtArt->setEditText(QStringLiteral("Angebot"));
        w->txtStelle->setEditText(QStringLiteral("C"));
        w->txtStelleBez->setEditText(QStringLiteral("Skonto"));
        w->txtText->setFocus();
        QTest::keyClicks(w->txtText, QStringLiteral("Bei Zahlung binnen 8 Tagen 2 % Skonto."));
        // Saving clears the changed mark. The identifier is read from the object itself, because
        // the window's Id() is still empty after saving.
        w->mnu__Save->trigger();
        QVERIFY(!w->Geaendert());
        const QString id = w->Objekt()->sys_Id();
        QVERIFY(!id.isEmpty());
        QCOMPARE(Eigenschaft(kB, id, QStringLiteral("PERSONAL")), QStringLiteral("ABC"));
        QCOMPARE(Eigenschaft(kB, id, QStringLiteral("StelleBez")), QStringLiteral("Skonto"));
        // Saving does not change the state: still no identifier, Delete off.
        QVERIFY(!w->cmd__Delete->isEnabled());
        // Since nothing changed after the save, Close asks no question, so no box is scripted.
        w->cmd__Close->click(); // unchanged: no question
        QVERIFY(!w->Objekt());
        QCOMPARE(w->txtArt->currentText(), QString());

        QString titel;
        QStringList werte;
        // Records the look-up title and the filter values passed to it, so they can be checked
        // after Find returns.
        LookupWaehlen(sd, id, &titel, &werte);
        w->cmd__Find->click();
        QCOMPARE(titel, QStringLiteral("Suche nach Bausteinen"));
        // The look-up is filtered by company 1 and owner ABC, which follow from option 1 chosen
        // above.
        QCOMPARE(werte, (QStringList{"1", "ABC", "", "", "A", "Z", "", "", ""}));
        QCOMPARE(w->Id(), id);
        QVERIFY(!w->Geaendert());
        QVERIFY(w->cmd__Delete->isEnabled());
        QCOMPARE(w->txtStelleBez->currentText(), QStringLiteral("Skonto"));
        QVERIFY(Stelle(w->txtText, "2 % Skonto.") >= 0);

        // "Allgemein" and New: a general module.
        w->O_BausteinAuswahl[0]->click();
        // Clicking option 0 rewrites the owner field of the open module, which counts as a change.
        // New therefore asks to save, and answering No keeps PERSONAL at ABC in the database.
        QVERIFY(w->Geaendert()); // the owner field changed under the open module
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbNo);
        w->actionNew();
        QCOMPARE(w->txtPersonal->text(), QStringLiteral("ALLE"));
        QCOMPARE(Eigenschaft(kB, id, QStringLiteral("PERSONAL")), QStringLiteral("ABC"));
    }

    // Kinds, positions and labels follow what is typed.
    void auswahllisten()
    {
        // The position list depends on the kind, and the label list depends on kind and position.
        ScriptedDialogs sd;
        auto *w = Bausteine();
        w->actionNew();
        // For an unknown kind the position list is emptied rather than keeping the previous
        // entries.
        w->txtArt->setEditText(QStringLiteral("Gibt es nicht"));
        QCOMPARE(w->txtStelle->count(), 0);
        w->txtArt->setEditText(QStringLiteral("Angebot"));
        QStringList stellen;
        for (int i = 0; i < w->txtStelle->count(); ++i)
            stellen << w->txtStelle->itemText(i);
        // The positions stored for the kind "Angebot" in the demo data, in list order.
        QCOMPARE(stellen, (QStringList{"A", "M", "S"}));
        w->txtStelle->setEditText(QStringLiteral("M"));
        // The label list is refilled in txtStelle_LostFocus, which is called directly here.
        w->txtStelle_LostFocus();
        QCOMPARE(w->txtStelleBez->count(), 1);
        QCOMPARE(w->txtStelleBez->itemText(0), QStringLiteral("Lieferbedingungen"));
        // The typed texts stay while the lists are refilled.
        QCOMPARE(w->txtStelle->currentText(), QStringLiteral("M"));
        QCOMPARE(w->txtArt->currentText(), QStringLiteral("Angebot"));
        // The new module is marked changed, so Close asks the save question, answered No.
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbNo);
        w->actionClose();
    }

    // The save question on Close, Exit, Find and New, answered Yes and No.
    void aenderungsfrage_data()
    {
        // Eight rows: actions 0 to 3 are Close, Exit, Find and New, each answered Yes and No.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("antwort");
        const char *namen[] = {"Schliessen", "Beenden", "Finden", "Neu"};
        for (int a = 0; a < 4; ++a) {
            QTest::addRow("%s ja", namen[a]) << a << int(vbYes);
            QTest::addRow("%s nein", namen[a]) << a << int(vbNo);
        }
    }
    // Each action on a changed module must show the save question exactly once, and the answer
    // decides what is stored.
    void aenderungsfrage()
    {
        QFETCH(int, aktion);
        QFETCH(int, antwort);
        ScriptedDialogs sd;
        auto *w = Bausteine();
        // Module 1 opens unchanged, so any question that follows comes only from the edit below.
        Finden(sd, w, QStringLiteral("1"));
        QCOMPARE(w->txtStelleBez->currentText(), QStringLiteral("Dank für Anfrage"));
        QVERIFY(!w->Geaendert());
        w->txtStelleBez->setEditText(QStringLiteral("Dank für die Anfrage"));
        QVERIFY(w->Geaendert());
        // pending() at the end confirms this scripted answer was used.
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), antwort);
        switch (aktion) {
        case 0:
            w->cmd__Close->click();
            break;
        case 1:
            w->mnu__Exit->trigger();
            // Exit deletes the window later. Sending the DeferredDelete events runs that deletion
            // now, so the QPointer reads null.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!bausteine);
            break;
        case 2:
            // After the question, Find opens the look-up. The look-up is cancelled, so the window
            // ends up empty.
            LookupWaehlen(sd, QString()); // cancelled: the window stays empty
            w->mnu__Find->trigger();
            break;
        default:
            w->mnu__New->trigger();
            break;
        }
        // Close, Exit and Find leave no module open. New leaves a fresh object, so it is excluded
        // here, and so is Exit, once the window is gone.
        if (bausteine && aktion != 3) {
            QVERIFY(!w->Objekt());
            QCOMPARE(w->Id(), QString());
            QVERIFY(!w->txtStelleBez->isEnabled());
        }
        // Yes stores the edited label. No keeps the label from the demo data.
        QCOMPARE(Eigenschaft(kB, QStringLiteral("1"), QStringLiteral("StelleBez")),
                 antwort == vbYes ? QStringLiteral("Dank für die Anfrage") : QStringLiteral("Dank für Anfrage"));
        QCOMPARE(sd.pending(), 0);
    }

    void rtfRundlauf()
    {
        // A formatted module written with the editor must read back and save to exactly the same
        // RTF.
        ScriptedDialogs sd;
        // A module with formatting, umlauts and two paragraphs, as the editor writes it.
        textcontrol::TextControl quelle;
        quelle.setText(QStringLiteral("Sehr geehrte Frau Öztürk,"));
        quelle.setSelStart(0);
        quelle.setSelLength(11);
        QTextCharFormat fett;
        fett.setFontWeight(QFont::Bold);
        // Applies bold to the first 11 characters so the RTF carries character formatting, not
        // only plain text.
        quelle.zeichenformatAnwenden(fett);
        quelle.setSelStart(0);
        // Selects to the end so RTFSelText returns the whole document.
        quelle.setSelLength(textcontrol::TextControl::BisEnde);
        const QString rtf = quelle.RTFSelText();
        {
            // Writes the RTF into module 4 directly through the session factory, bypassing the
            // editor window. The scope closes the object again.
            auto o = SitzungsFactory().OpenId(kB, QStringLiteral("4"));
            o->Set(QStringLiteral("Text"), rtf);
            o->sys_Save();
            o->SYS_Close();
        }
        auto *w = Bausteine();
        Finden(sd, w, QStringLiteral("4"));
        // Text() returns the plain text without the formatting.
        QCOMPARE(w->txtText->Text(), QStringLiteral("Sehr geehrte Frau Öztürk,"));
        // The clipboard keeps the module's RTF.
        QCOMPARE(textcontrol::rtfAusZwischenablage().value_or(QByteArray()), rtf.toLatin1());
        // The first save must reproduce the stored RTF unchanged, and a second open and save must
        // keep it stable.
        QVERIFY(w->actionSave());
        const QString einmal = Eigenschaft(kB, QStringLiteral("4"), QStringLiteral("Text"));
        QCOMPARE(einmal, rtf);
        w->actionClose();
        Finden(sd, w, QStringLiteral("4"));
        QVERIFY(w->actionSave());
        QCOMPARE(Eigenschaft(kB, QStringLiteral("4"), QStringLiteral("Text")), rtf);
    }

    void loeschen()
    {
        // Covers Delete without an identifier, Delete cancelled, Delete confirmed, and Delete
        // while there are unsaved edits.
        ScriptedDialogs sd;
        auto *w = Bausteine();
        // Without identifier (after New): the information message only.
        w->actionNew();
        // A new, unsaved module has no identifier, so Delete only shows an information box and
        // keeps the object.
        sd.expectBox(QStringLiteral("Eintrag kann nicht gelöscht werden (ID unbekannt)."), vbOK);
        w->actionDelete();
        QCOMPARE(sd.shown().last().icon, int(runtime::vbInformation));
        QVERIFY(w->Objekt());
        // The unsaved new module still counts as changed, so Close asks the save question.
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbNo);
        w->actionClose();

        Finden(sd, w, QStringLiteral("2"));
        // Answering No leaves the record and the open object untouched.
        sd.expectBox(QStringLiteral("Sind Sie sicher das sie diesen Eintrag löschen wollen?"), vbNo);
        w->cmd__Delete->click();
        QCOMPARE(Eigenschaft(kB, QStringLiteral("2"), QStringLiteral("StelleBez")),
                 QStringLiteral("Lieferbedingungen"));
        QVERIFY(w->Objekt());

        sd.expectBox(QStringLiteral("Sind Sie sicher das sie diesen Eintrag löschen wollen?"), vbYes);
        w->mnu__Delete->trigger();
        // After the confirmed delete, module 2 is missing from the owner-ALLE query, and the
        // window is empty with Delete off and no wait cursor.
        QVERIFY(!Abfrageergebnis(kB, QStringLiteral("Baustein"), {"1", "ALLE", "", "", "", ""}, 1).contains("2"));
        QVERIFY(!w->Objekt());
        QVERIFY(!w->cmd__Delete->isEnabled());
        QVERIFY(!Sanduhr());
        // The template that listed it now reads without it.
        QCOMPARE(GespeicherteBausteine(QStringLiteral("1")), (QStringList{"1", "3", "8"}));

        // A changed module deleted, then "save?" Yes: the entry stays deleted.
        Finden(sd, w, QStringLiteral("3"));
        // The edit makes the open module changed. The three boxes then come in this order: the
        // delete confirmation, the save question, then the notice that the entry was deleted.
        w->txtStelleBez->setEditText(QStringLiteral("anders"));
        sd.expectBox(QStringLiteral("Sind Sie sicher das sie diesen Eintrag löschen wollen?"), vbYes);
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbYes);
        sd.expectBox(QStringLiteral("Der Eintrag wurde gelöscht"), vbOK);
        w->actionDelete();
        QVERIFY(!w->Objekt());
        QCOMPARE(w->txtStelleBez->currentText(), QString());
        QVERIFY(!Abfrageergebnis(kB, QStringLiteral("Baustein"), {"1", "ALLE", "", "", "", ""}, 1).contains("3"));
        // The whole delete path leaves the wait counter balanced at zero.
        QCOMPARE(w->Wartezaehler(), 0);
        QCOMPARE(sd.pending(), 0);
    }

    void findenNichtOeffenbarOderAbgebrochen()
    {
        // Covers a cancelled look-up and an entry that vanishes between the look-up and opening.
        ScriptedDialogs sd;
        auto *w = Bausteine();
        Finden(sd, w, QStringLiteral("5"));
        QVERIFY(w->Objekt());
        // Cancelled: the open module was closed first, the window is empty.
        Finden(sd, w, QString());
        // Find closes the open module before showing the look-up, so a cancel leaves the window
        // empty.
        QVERIFY(!w->Objekt());
        QCOMPARE(w->Id(), QString());
        QCOMPARE(w->txtStelleBez->currentText(), QString());

        // Deleted by someone else while the list was shown.
        LookupWaehlen(sd, QStringLiteral("6"), nullptr, nullptr, [] {
            auto o = SitzungsFactory().OpenId(kB, QStringLiteral("6"));
            o->sys_DeleteId(QStringLiteral("6"));
        });
        // The module editor's message says "eintrag", while the template editor's message below
        // says "Objekt".
        sd.expectBox(QStringLiteral("Kann eintrag nicht öffnen."), vbOK);
        w->actionFind();
        QVERIFY(!w->Objekt());
        QCOMPARE(w->Id(), QString());

        auto *v = Vorlage();
        LookupWaehlen(sd, QStringLiteral("3"), nullptr, nullptr, [] {
            auto o = SitzungsFactory().OpenId(kV, QStringLiteral("3"));
            o->sys_DeleteId(QStringLiteral("3"));
        });
        sd.expectBox(QStringLiteral("Kann Objekt nicht öffnen."), vbOK);
        v->actionFind();
        QVERIFY(!v->Objekt());
    }

    // A broken connection of the window's own factory: the error box, the
    // window stays open with the changed mark and the typed texts.
    void datenbankfehlerBehaeltEingaben()
    {
        // Editing module 7 and then cutting the window's own connection makes the save fail.
        ScriptedDialogs sd;
        auto *w = Bausteine();
        Finden(sd, w, QStringLiteral("7"));
        w->txtStelleBez->setEditText(QStringLiteral("Prüfung beim Hersteller"));
        // Only the window's factory is disconnected; the session factory used by the helpers stays
        // connected.
        w->Factory()->Disconnect();
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbYes);
        sd.expectBox(QStringLiteral("Keine Verbindung zur Datenbank."), vbOK);
        // The Yes answer tries to save, which fails with the connection box. The open object, the
        // changed mark and the typed label all survive, and the wait counter returns to 0.
        w->actionClose();
        QVERIFY(w->Objekt());
        QVERIFY(w->Geaendert());
        QCOMPARE(w->txtStelleBez->currentText(), QStringLiteral("Prüfung beim Hersteller"));
        QCOMPARE(w->Wartezaehler(), 0);

        // Answered No: the changes go; New on the broken connection shows
        // the database error box and leaves the window empty.
        sd.expectBox(QStringLiteral("Wollen Sie Ihre Änderungen sichern?"), vbNo);
        // After No, New fails on the broken connection with a box carrying this text and leaves no
        // object.
        sd.expectBox(QStringLiteral("frmBausteine actionNew"), vbOK);
        w->actionNew();
        QVERIFY(!w->Objekt());
        QCOMPARE(sd.pending(), 0);
    }

    // ------------------------------------------------------------ template editor

    void vorlageLesenUndOrdnen()
    {
        // Template 3 is read, its module list is reordered, and saving the list is shown to depend
        // on a change to the name.
        ScriptedDialogs sd;
        auto *v = Vorlage();
        QString titel;
        QStringList werte;
        LookupWaehlen(sd, QStringLiteral("3"), &titel, &werte);
        v->cmd__Find->click();
        QCOMPARE(titel, QStringLiteral("Suche nach Vorlagen"));
        // The look-up is filtered by company 1 and owner ABC, the values set by opening the
        // template editor.
        QCOMPARE(werte.mid(0, 3), (QStringList{"1", "ABC", ""}));
        QCOMPARE(v->txtVorlage->text(), QStringLiteral("Angebot mit Beratung"));
        // Positions 0, 2, 5, 6 in the database: four rows in that order.
        QCOMPARE(Zeilen(v->lstBausteine),
                 (QStringList{"Dank für Anfrage", "Persönliche Beratung", "Gültigkeit", "Grußformel"}));
        // Rows follow the stored positions, and each row carries its module id under Qt::UserRole.
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"1", "9", "3", "8"}));
        // The preview: the module texts one after the other.
        const auto a = Stelle(v->txtText, "vielen Dank für Ihre Anfrage");
        const auto b = Stelle(v->txtText, "Gern berate ich Sie");
        const auto c = Stelle(v->txtText, "Dieses Angebot ist 30 Tage");
        const auto d = Stelle(v->txtText, "Mit freundlichen Grüßen");
        QVERIFY(a >= 0 && a < b && b < c && c < d);
        QVERIFY(!v->Geaendert());

        // Nothing remembered yet: Remove, Up and Down do nothing.
        v->cmd__EraseBaustein->click();
        // With no row selected yet, SelIndex is unset, and Up and Remove leave the list alone.
        v->p_UP->click();
        // Still four rows, confirming Remove did nothing.
        QCOMPARE(v->lstBausteine->count(), 4);

        // B selected: Up gives B, A; a second Up moves the row now at the index.
        v->lstBausteine->setCurrentRow(1);
        // Selecting a row stores its index in SelIndex.
        QCOMPARE(v->SelIndex(), 1);
        // Up swaps rows 1 and 0, giving 9, 1, 3, 8.
        v->p_UP->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"9", "1", "3", "8"}));
        // SelIndex still holds position 1, not the moved module, so a second Up swaps the same two
        // rows back.
        v->p_UP->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"1", "9", "3", "8"}));
        v->lstBausteine->setCurrentRow(0);
        // Up at row 0 and Down at the last row leave the order unchanged.
        v->p_UP->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"1", "9", "3", "8"}));
        v->lstBausteine->setCurrentRow(3);
        v->p_DOWN->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"1", "9", "3", "8"}));
        v->lstBausteine->setCurrentRow(2);
        // Down from row 2 swaps rows 2 and 3.
        v->p_DOWN->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"1", "9", "8", "3"}));
        v->lstBausteine->setCurrentRow(0);
        // Remove deletes the row at SelIndex 0.
        v->cmd__EraseBaustein->click();
        QCOMPARE(Kennungen(v->lstBausteine), (QStringList{"9", "8", "3"}));
        // A module of another owner, twice.
        QVERIFY(v->BausteinAufnehmen(QStringLiteral("11")));
        QVERIFY(v->BausteinAufnehmen(QStringLiteral("11")));
        QCOMPARE(v->SelIndex(), 4);
        QCOMPARE(Zeilen(v->lstBausteine).last(), QStringLiteral("Bestellung Ziegel"));
        // Adding, removing and moving rows do not set the changed mark.
        QVERIFY(!v->Geaendert()); // list work alone is no change

        // Closing without a change of name drops the list work.
        v->cmd__Close->click();
        // Closing without a changed mark asks nothing and discards the list edits, so the stored
        // order is the original one.
        QCOMPARE(GespeicherteBausteine(QStringLiteral("3")), (QStringList{"1", "9", "3", "8"}));

        Finden(sd, v, QStringLiteral("3"));
        v->lstBausteine->setCurrentRow(0);
        v->cmd__EraseBaustein->click();
        QVERIFY(v->BausteinAufnehmen(QStringLiteral("11")));
        QVERIFY(v->BausteinAufnehmen(QStringLiteral("11")));
        // Changing the name sets the changed mark, so Close asks. Yes then saves the list edits
        // together with the new name.
        v->txtVorlage->setText(QStringLiteral("Angebot mit Beratung und Ziegeln"));
        sd.expectBox(QStringLiteral("Änderungen sichern?"), vbYes);
        v->mnu__Close->trigger();
        QCOMPARE(GespeicherteBausteine(QStringLiteral("3")), (QStringList{"9", "3", "8", "11", "11"}));
        QCOMPARE(Eigenschaft(kV, QStringLiteral("3"), QStringLiteral("Vorlage")),
                 QStringLiteral("Angebot mit Beratung und Ziegeln"));
    }

    void vorlageSichernLiestZurueck()
    {
        // A new template gets owner ABC and an empty list and preview. It is saved and then
        // reread.
        ScriptedDialogs sd;
        auto *v = Vorlage();
        v->actionNew();
        QCOMPARE(v->txtPersonal->text(), QStringLiteral("ABC"));
        QCOMPARE(v->lstBausteine->count(), 0);
        QCOMPARE(v->txtText->Text(), QString());
        v->txtVorlage->setText(QStringLiteral("Rückruf mit Gruß"));
        QStringList werte;
        // The module look-up is filtered by company, ABC and ALLE, so both owner-specific and
        // general modules are offered.
        LookupWaehlen(sd, QStringLiteral("10"), nullptr, &werte);
        v->cmd__FindBaustein->click();
        QCOMPARE(werte, (QStringList{"1", "ABC", "ALLE", "", "A", "Z", "", "", ""}));
        // Adds a second module by id, without a look-up.
        QVERIFY(v->BausteinAufnehmen(QStringLiteral("8")));
        QVERIFY(v->actionSave());
        QVERIFY(!v->Geaendert());
        const QString id = v->Objekt()->sys_Id();
        // Saving stores the module ids in list order, 10 then 8.
        QCOMPARE(GespeicherteBausteine(id), (QStringList{"10", "8"}));
        // After saving, the rows show the module labels and the preview follows the same order.
        QCOMPARE(Zeilen(v->lstBausteine), (QStringList{"Rückruf", "Grußformel"}));
        QVERIFY(Stelle(v->txtText, "ich habe versucht") < Stelle(v->txtText, "Mit freundlichen"));
        QCOMPARE(v->Wartezaehler(), 0);
    }

    void vorlageFehler()
    {
        // Covers a module that cannot be opened when added, and one deleted before Save.
        ScriptedDialogs sd;
        auto *v = Vorlage();
        Finden(sd, v, QStringLiteral("3"));
        // A module that does not open: a message naming it, no row.
        sd.expectBox(QStringLiteral("Der Textbaustein 999 kann nicht geöffnet werden"), vbOK);
        // Adding a missing module returns false, shows a box naming its id and adds no row.
        QVERIFY(!v->BausteinAufnehmen(QStringLiteral("999")));
        QCOMPARE(v->lstBausteine->count(), 4);

        // A listed module deleted meanwhile: Save stops with the error box,
        // the stored list stays.
        {
            // The module is added while it still exists and is deleted in the database afterwards,
            // so the list now names a module that is gone.
            auto o = SitzungsFactory().OpenId(kB, QStringLiteral("12"));
            v->BausteinAufnehmen(QStringLiteral("12"));
            o->sys_DeleteId(QStringLiteral("12"));
        }
        // Save returns false with an error box. The stored list, the open object and the wait
        // counter stay as before.
        sd.expectBox(QStringLiteral("Vorlage actionSave"), vbOK);
        QVERIFY(!v->actionSave());
        QCOMPARE(v->Wartezaehler(), 0);
        QCOMPARE(GespeicherteBausteine(QStringLiteral("3")), (QStringList{"1", "9", "3", "8"}));
        QVERIFY(v->Objekt());
    }

    // Rows beyond 255 and identifiers beyond 32767 are moved exactly.
    void vorlageGrosseListe()
    {
        // 300 rows with ids from 40000 upward, so both the row indices and the ids go beyond small
        // integer ranges.
        ScriptedDialogs sd;
        auto *v = Vorlage();
        for (int i = 0; i < 300; ++i) {
            auto *z = new QListWidgetItem(QStringLiteral("Zeile %1").arg(i), v->lstBausteine);
            z->setData(Qt::UserRole, QVariant::fromValue<qint64>(40000 + i));
        }
        // SelIndex holds 290 exactly.
        v->lstBausteine->setCurrentRow(290);
        QCOMPARE(v->SelIndex(), 290);
        // Up swaps rows 289 and 290.
        v->p_UP->click();
        QCOMPARE(v->lstBausteine->item(289)->data(Qt::UserRole).toLongLong(), 40290);
        QCOMPARE(v->lstBausteine->item(290)->data(Qt::UserRole).toLongLong(), 40289);
        // SelIndex is still 290, so Down swaps rows 290 and 291. The module 40289 moves to 291,
        // and 40291 comes to 290.
        v->p_DOWN->click();
        QCOMPARE(v->lstBausteine->item(291)->data(Qt::UserRole).toLongLong(), 40289);
        // Remove deletes row 290, which holds 40291, so 40289 moves back up to index 290.
        v->cmd__EraseBaustein->click();
        QCOMPARE(v->lstBausteine->count(), 299);
        QCOMPARE(v->lstBausteine->item(290)->data(Qt::UserRole).toLongLong(), 40289);
    }

    // ------------------------------------------------------------ insertion dialog

    void einfuegen_data()
    {
        // Yes inserts at the cursor, No appends at the end.
        QTest::addColumn<int>("antwort");
        QTest::newRow("an der Einfügemarke") << int(vbYes);
        QTest::newRow("am Ende") << int(vbNo);
    }
    void einfuegen()
    {
        QFETCH(int, antwort);
        ScriptedDialogs sd;
        // A standalone text control stands as the target editor, without a module window.
        textcontrol::TextControl editor;
        editor.show();
        editor.setText(QStringLiteral("Anfang Schluss"));
        // The cursor sits at 7, just after "Anfang ", which is where a Yes answer inserts.
        editor.setSelStart(7);
        // Set to true here so the check inside the dialog can show that the dialog clears it.
        globalVelmarisk::Werte().FokusAufTextbox = true;
        bool gezeigt = false;
        // This handler runs when the modal dialog is shown and drives it from inside, because
        // Zeigen returns only after the dialog closes.
        sd.onForm(QStringLiteral("frmVorlageEinfügen"), [&](QDialog &d) {
            gezeigt = true;
            auto &f = static_cast<frmVorlageEinfuegen &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Einfügen Vorlage"));
            // The dialog opens with option 3 and owner ABC, while the shared filter reads ALLE.
            QVERIFY(f.O_BausteinAuswahl[3]->isChecked());
            QCOMPARE(f.txtPersonal->text(), QStringLiteral("ABC"));
            QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ALLE"));
            QCOMPARE(f.txtVorlage->count(), 0);
            QVERIFY(!globalVelmarisk::Werte().FokusAufTextbox);
            // OK with no template chosen does nothing, and the dialog stays open for the steps
            // below.
            f.OKButton->click(); // no template: nothing happens
            f.O_BausteinAuswahl[3]->click();
            QCOMPARE(f.txtVorlage->itemText(0), QStringLiteral("Angebot mit Beratung"));
            // Option 2 switches the owner field to ALLE, which makes the general templates
            // available.
            f.O_BausteinAuswahl[2]->click();
            QCOMPARE(f.txtPersonal->text(), QStringLiteral("ALLE"));
            const int i = f.txtVorlage->findText(QStringLiteral("Zahlungserinnerung"));
            QVERIFY(i >= 0);
            f.txtVorlage->setCurrentIndex(i);
            // Choosing a template fills the module list, in stored order.
            f.txtVorlage_Click();
            QCOMPARE(Zeilen(f.lstBausteine), (QStringList{"Erste Mahnung", "Bitte um Ausgleich", "Grußformel"}));
            f.OKButton->click();
        });
        // The predicate checks the title, the full two-line text and the Yes/No buttons of the
        // insertion question.
        sd.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.title == QStringLiteral("Einfügestelle")
                    && b.text
                    == QStringLiteral("Wollen Sie an der Aktuellen Stelle einfügen (JA)\n"
                                      "Oder wollen Sie am Ende einfügen (NEIN)")
                    && b.buttons == runtime::vbYesNo;
            },
            antwort);
        // Runs the dialog modally. The handler above and the scripted question answer it.
        frmVorlageEinfuegen::Zeigen(&editor, nullptr);
        QVERIFY(gezeigt);
        const auto erste = Stelle(&editor, "sicher ist es Ihrer");
        const auto zweite = Stelle(&editor, "Wir bitten Sie");
        const auto dritte = Stelle(&editor, "Mit freundlichen Grüßen");
        // The three modules are inserted in list order, and none of them lands at position 0.
        QVERIFY(erste > 0 && erste < zweite && zweite < dritte);
        QVERIFY(editor.Text().startsWith(QStringLiteral("Anfang ")));
        // Yes inserts at the cursor, so "Schluss" ends up after the inserted text. No appends, so
        // "Schluss" stays before it.
        if (antwort == vbYes)
            QVERIFY(Stelle(&editor, "Schluss") > dritte);
        else
            QVERIFY(Stelle(&editor, "Schluss") < erste);
        // The clipboard holds the last module's RTF.
        QCOMPARE(QString::fromLatin1(textcontrol::rtfAusZwischenablage().value_or(QByteArray())),
                 Eigenschaft(kB, QStringLiteral("8"), QStringLiteral("Text")));
    }

    void einfuegenBausteinFehlt()
    {
        // A module deleted after the template's list is shown stops the insertion at that module.
        ScriptedDialogs sd;
        textcontrol::TextControl editor;
        editor.show();
        sd.onForm(QStringLiteral("frmVorlageEinfügen"), [&](QDialog &d) {
            auto &f = static_cast<frmVorlageEinfuegen &>(d);
            f.O_BausteinAuswahl[2]->click();
            f.txtVorlage->setCurrentIndex(f.txtVorlage->findText(QStringLiteral("Angebot Standard")));
            f.txtVorlage_Click();
            QCOMPARE(f.lstBausteine->count(), 4);
            // Module 3 is deleted between filling the list and pressing OK.
            auto o = SitzungsFactory().OpenId(kB, QStringLiteral("3"));
            o->sys_DeleteId(QStringLiteral("3"));
            f.OKButton->click();
        });
        sd.expectBox(QStringLiteral("Wollen Sie an der Aktuellen Stelle"), vbNo);
        // The message names the missing module by its label, in quotes.
        sd.expectBox(QStringLiteral("Der Textbaustein \"Gültigkeit\" kann nicht geöffnet werden."), vbOK);
        frmVorlageEinfuegen::Zeigen(&editor, nullptr);
        // The modules before the missing one are inserted. The one after it is not, so insertion
        // stops at the first failure.
        QVERIFY(Stelle(&editor, "vielen Dank für Ihre Anfrage") >= 0);
        QVERIFY(Stelle(&editor, "Die Lieferung erfolgt") >= 0);
        QCOMPARE(Stelle(&editor, "Mit freundlichen"), -1);
    }

    void einfuegenLeereVorlage()
    {
        ScriptedDialogs sd;
        {
            // Creates a template with no modules directly in the database. The scope closes the
            // object again.
            auto leer = SitzungsFactory().New(kV);
            leer->Set(QStringLiteral("FIRMA"), QStringLiteral("1"));
            leer->Set(QStringLiteral("PERSONAL"), QStringLiteral("ABC"));
            leer->Set(QStringLiteral("Vorlage"), QStringLiteral("Ohne Bausteine"));
            leer->sys_Save();
        }
        textcontrol::TextControl editor;
        editor.setText(QStringLiteral("bleibt"));
        bool geschlossen = false;
        sd.onForm(QStringLiteral("frmVorlageEinfügen"), [&](QDialog &d) {
            auto &f = static_cast<frmVorlageEinfuegen &>(d);
            f.O_BausteinAuswahl[3]->click();
            f.txtVorlage->setCurrentIndex(f.txtVorlage->findText(QStringLiteral("Ohne Bausteine")));
            f.txtVorlage_Click();
            QCOMPARE(f.lstBausteine->count(), 0);
            f.OKButton->click();
            // OK is accepted even with an empty list. The placement question is still asked, and
            // the text stays unchanged.
            geschlossen = f.result() == QDialog::Accepted;
        });
        sd.expectBox(QStringLiteral("Wollen Sie an der Aktuellen Stelle"), vbYes);
        frmVorlageEinfuegen::Zeigen(&editor, nullptr);
        QVERIFY(geschlossen);
        QCOMPARE(editor.Text(), QStringLiteral("bleibt"));
    }

    void einfuegenAbbrechen()
    {
        ScriptedDialogs sd;
        textcontrol::TextControl editor;
        editor.setText(QStringLiteral("bleibt"));
        sd.onForm(QStringLiteral("frmVorlageEinfügen"), [&](QDialog &d) {
            auto &f = static_cast<frmVorlageEinfuegen &>(d);
            f.O_BausteinAuswahl[2]->click();
            f.txtVorlage->setCurrentIndex(0);
            f.txtVorlage_Click();
            // Cancel closes the dialog without the placement question, so no box is scripted and
            // the text stays.
            f.CancelButton->click();
        });
        frmVorlageEinfuegen::Zeigen(&editor, nullptr);
        QCOMPARE(editor.Text(), QStringLiteral("bleibt"));
    }

    // ------------------------------------------------------------ main window

    void hauptfensterOeffnetUndPanelSiehtAenderungen()
    {
        ScriptedDialogs sd;
        // The editors are opened from the main window's menu and checked against its own pick
        // lists.
        FMStart haupt;
        ui(haupt).mDefBausteine->trigger();
        // Stored in the member QPointer so cleanup deletes the window if a check fails early.
        bausteine = haupt.findChild<frmBausteine *>();
        QVERIFY(bausteine);
        QVERIFY(bausteine->isVisible());
        // Opened from the menu, the editor becomes a child of the main window, with company 1 and
        // owner ALLE.
        QCOMPARE(bausteine->parentWidget(), &haupt);
        QCOMPARE(bausteine->txtFirma->text(), QStringLiteral("1"));
        QCOMPARE(bausteine->txtPersonal->text(), QStringLiteral("ALLE"));
        QVERIFY(!Sanduhr());

        bausteine->actionNew();
        bausteine->txtArt->setEditText(QStringLiteral("Zusage"));
        bausteine->txtStelle->setEditText(QStringLiteral("A"));
        bausteine->txtStelleBez->setEditText(QStringLiteral("Termin bestätigt"));
        // Saves a new module of kind "Zusage" so the main window's lists can find it below.
        QVERIFY(bausteine->actionSave());

        // Opening again: the same window, the two fields rewritten over the
        // open module, which marks it changed.
        bausteine->txtPersonal->setText(QStringLiteral("ABC"));
        // The owner is first saved as ABC. Triggering the menu again then rewrites it to ALLE in
        // the same window, which marks it changed.
        QVERIFY(bausteine->actionSave());
        ui(haupt).mDefBausteine->trigger();
        // The second trigger reuses the existing window instead of creating another.
        QCOMPARE(haupt.findChildren<frmBausteine *>().size(), 1);
        QCOMPARE(bausteine->txtPersonal->text(), QStringLiteral("ALLE"));
        QVERIFY(bausteine->Geaendert());
        QVERIFY(bausteine->actionSave());

        // Reset because opening the editors rewrote the shared filter, and the main window's lists
        // read it.
        globalVelmarisk::Werte().PersonalFilter = QStringLiteral("ALLE");
        // Rebuilding the kinds list picks up the module saved above.
        haupt.txtArtErmitteln();
        QVERIFY(ui(haupt).txtArt->findText(QStringLiteral("Zusage")) >= 0);
        ui(haupt).txtArt->setEditText(QStringLiteral("Zusage"));
        ui(haupt).txtStelle->setEditText(QStringLiteral("A"));
        // Refills the main window's label list for the kind and position entered.
        haupt.txtStelle_LostFocus();
        QCOMPARE(ui(haupt).txtStelleBez->itemText(0), QStringLiteral("Termin bestätigt"));

        ui(haupt).mDefVorlagen->trigger();
        vorlage = haupt.findChild<frmVorlage *>();
        QVERIFY(vorlage);
        // Opened from the menu, the template editor uses owner ABC.
        QCOMPARE(vorlage->txtPersonal->text(), QStringLiteral("ABC"));
        vorlage->actionNew();
        vorlage->txtVorlage->setText(QStringLiteral("Zusage kurz"));
        // Adds the module saved above by its id.
        QVERIFY(vorlage->BausteinAufnehmen(bausteine->Objekt()->sys_Id()));
        QVERIFY(vorlage->actionSave());
        // Rebuilding the main window's template list and choosing the new template lists that
        // module's label.
        haupt.txtVorlageErmitteln();
        const int i = ui(haupt).txtVorlage->findText(QStringLiteral("Zusage kurz"));
        QVERIFY(i >= 0);
        ui(haupt).txtVorlage->setCurrentIndex(i);
        haupt.txtVorlage_Click();
        QCOMPARE(ui(haupt).lstBausteine->model()->index(0, 0).data().toString(), QStringLiteral("Termin bestätigt"));

        // Closing by the system close box: no question; the factory goes.
        auto fabrik = vorlage->Factory();
        // Closing through close() asks no question. After the deferred delete, the window is gone
        // and its own factory is disconnected.
        vorlage->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vorlage);
        QVERIFY(!fabrik->IsConnected());
        // Exit on the module editor ends it the same way, leaving the QPointer null.
        bausteine->actionExit();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!bausteine);
    }

    // Last: ending the program unloads every window.
    void leereVerbindungBeendetProgramm()
    {
        ScriptedDialogs sd;
        // Clears the session connection string so that loading a window ends the program. The old
        // value is kept to restore it.
        const QString vorher = cacheapi::Sitzungsdaten().Verbindung;
        cacheapi::Sitzungsdaten().Verbindung.clear();
        // Laden returns normally; the end is only recorded, not carried out here.
        frmVorlage::Laden(nullptr); // returns: the program's end is the event loop's
        cacheapi::Sitzungsdaten().Verbindung = vorher;
        // The end flag must be set and then reset, so later code in this process keeps running.
        QVERIFY(cacheapi::ProgrammEndet());
        cacheapi::ProgrammEndeZuruecksetzen();
        // Runs the pending deletions so that any window the end unloaded is really destroyed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No template editor may remain among the top-level widgets after the end.
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *w) { return qobject_cast<frmVorlage *>(w) != nullptr; }));
    }
};

// Creates the application object and runs every slot of TestEditoren.
VELMARISK_TEST_MAIN(TestEditoren)
#include "tst_editoren.moc"
