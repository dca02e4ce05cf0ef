// The look-up windows through their entry points, against the demo data:
// supplier/customer search, article search, look-up list with its special
// fields and conversions, voucher-link dialog.
#include "LookupSitzung.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "forms/TwipsGeometrie.h"
#include "lookups/Codetabellen.h"
#include "lookups/FMArtsu.h"
#include "lookups/FMKontoSuche.h"
#include "lookups/TolvarSu.h"
#include "lookups/frmLookup.h"
#include "lookups/frmMatch.h"
#include "session/DBHilfen.h"
#include "session/Programmwerte.h"
#include "widgets/ListView.h"
#include "widgets/MaskEdit.h"
#include "widgets/ctVList.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

// Background expected on highlighted result-list cells, compared by exact RGB value; kWeiss below
// is the plain row background the same checks expect elsewhere.
const QColor kGelb(255, 255, 180);
const QColor kWeiss(Qt::white);

// Collects every entry text of a combo box in index order, empty entries included, so one QCOMPARE
// checks the whole content and order of a choice list.
QStringList eintraege(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Reads the shown texts of row r, columns 1 up to spalten, both counted from 1 as ctVList numbers
// them; for example zeile(l, 1, 5) yields the five cells of the first row.
QStringList zeile(const widgets::ctVList *l, int r, int spalten)
{
    QStringList z;
    for (int s = 1; s <= spalten; ++s)
        z << l->angezeigterText(r, s);
    return z;
}

// The first column comes from ItemText and the others from SubItem 1 up to ColumnHeadersCount() -
// 1, so the result has one string per column header, with the same numbering DatumFeld and
// FeldUmwandl use (field 3 is SubItem 2).
QStringList listenzeile(const widgets::ListView *l, int r)
{
    QStringList z{l->ItemText(r)};
    for (int s = 1; s < l->ColumnHeadersCount(); ++s)
        z << l->SubItem(r, s);
    return z;
}

// A look-up whose window is handled by f; returns the look-up's result.
QString lookup(ScriptedDialogs &sd, const QString &klasse, const QString &abfrage, const QStringList &p, int seite,
               std::function<void(frmLookup &)> f, const LookupOptionen &o = {}, int keinEintrag = 2,
               bool auto_ = false, const QString &titel = QString())
{
    // The handler is registered before Lookup is called because the window is opened, driven and
    // closed inside that call; the static cast relies on the form name matching frmLookup.
    sd.onForm(QStringLiteral("frmLookup"), [f](QDialog &d) { f(static_cast<frmLookup &>(d)); });
    // keinEintrag picks what happens without hits (0 returns "" with no window, 1 shows a message
    // first, 2 opens the empty window), and auto_ lets a single hit be returned without a window,
    // as lookupOhneTreffer checks.
    return frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, klasse, abfrage, titel, seite, true, auto_,
                             keinEintrag, p, o);
}

// Six query values: in TL.AuftrMaKundeBeleg they fill Firma, Filiale, Kunde, Status, Datum ab and
// Belegart, so only the company, branch "0" and kind "AU" restrict the search; tests copy it and
// overwrite single entries such as the customer at index 2.
const QStringList kAU{QStringLiteral("1"), QStringLiteral("0"), QString(), QString(), QString(), QStringLiteral("AU")};

} // namespace

// Every test slot uses the one session opened in initTestCase, over the same demo database; QtTest
// runs the slots in declaration order, so the large data added by grosseTreffermengen comes after
// all other checks.
class TstLookups : public QObject
{
    Q_OBJECT
    LookupSitzung m_s;

private slots:
    // The German default locale makes numbers and dates come out as the expectations write them,
    // for example "12.480,50" and "01.03.25".
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // einrichten returns false only when the PostgreSQL variant finds no server; other set-up
        // failures stop the run inside einrichten itself.
        if (!m_s.einrichten())
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL ist auf diesem Rechner nicht installiert."));
    }
    void cleanupTestCase()
    {
        // The voucher-link dialog is unloaded while the session is still connected, and only then
        // is the connection closed and the session data reset.
        frmMatchEntladen();
        m_s.beenden();
    }
    // Runs before each test; belegverknuepfung switches the account circle to "L", and the
    // searches and dialogs in the other tests expect the customer circle "K".
    void init() { globalVelmarisk::Werte().AktKontoKreis = QStringLiteral("K"); }

    // ---- supplier and customer search ------------------------------------

    void kundensuche()
    {
        ScriptedDialogs sd;
        // Counts the customer search windows; the search must open exactly one.
        int gezeigt = 0;
        sd.onForm(QStringLiteral("FMKnrsu"), [&](QDialog &d) {
            ++gezeigt;
            auto &f = static_cast<FMKnrsu &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Kunden"));
            QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblSKBEZ"))->text(), QStringLiteral("Kurzbezeichnung::"));
            QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblFilter"))->text(), QStringLiteral("K Gruppe:"));
            // The group box starts with an empty entry meaning no filter, followed by "code |
            // name" entries; the code "5" has one character, which matters for the narrowed search
            // further down.
            QCOMPARE(
                eintraege(f.SKGRP()),
                QStringList({QString(), QStringLiteral("01 | Bauunternehmen"), QStringLiteral("02 | Handwerksbetriebe"),
                             QStringLiteral("03 | Privatkunden"), QStringLiteral("5 | Behörden und Kommunen")}));
            QCOMPARE(f.SKGRP()->currentText(), QString());
            // Titles and pixel widths of the five result columns, checked 1-based against index s
            // - 1 of these lists.
            const QList<int> breiten{40, 99, 149, 40, 219};
            const QStringList titel{QStringLiteral("KundenNr."), QStringLiteral("K Bezeichnung"),
                                    QStringLiteral("Name"), QStringLiteral("PLZ"), QStringLiteral("Straße")};
            for (int s = 1; s <= 5; ++s) {
                QCOMPARE(f.KNRSULI()->ColumnTitle(s), titel[s - 1]);
                QCOMPARE(f.KNRSULI()->ColumnWidth(s), breiten[s - 1]);
            }
            // Enter puts the term into search form and searches.
            QTest::keyClicks(f.SKBEZ(), QStringLiteral("mueller"));
            // setzeText replaces the typed "mueller", so the search runs on "Müller"; Return then
            // turns it into the search form, with ü written as UE and everything upper case.
            f.SKBEZ()->setzeText(QStringLiteral("Müller"));
            QTest::keyClick(f.SKBEZ(), Qt::Key_Return);
            QCOMPARE(f.SKBEZ()->text(), QStringLiteral("MUELLER"));
            // Two customers match MUELLER in the demo data; the first row carries all five
            // columns, and its fifth cell is painted yellow while row 2 column 1 stays white.
            QCOMPARE(f.KNRSULI()->RowCount(), 2);
            QCOMPARE(zeile(f.KNRSULI(), 1, 5),
                     QStringList({QStringLiteral("10001"), QStringLiteral("Müller Bau"),
                                  QStringLiteral("Baugeschäft Müller GmbH & Co. KG"), QStringLiteral("31134"),
                                  QStringLiteral("Hauptstraße 12")}));
            QCOMPARE(f.KNRSULI()->angezeigteFarbe(1, 5), kGelb);
            QCOMPARE(f.KNRSULI()->angezeigteFarbe(2, 1), kWeiss);
            // A one-character group reaches the query with its blank; "02" narrows.
            f.SKGRP()->setCurrentIndex(2);
            f.BUSuch()->click();
            QCOMPARE(f.KNRSULI()->RowCount(), 1);
            QCOMPARE(f.KNRSULI()->angezeigterText(1, 1), QStringLiteral("10007"));
            // Making row 1 current and emitting Select closes the window with that row's number,
            // which KundenSuche returns.
            f.KNRSULI()->setCurrentRow(1);
            emit f.KNRSULI()->Select();
        });
        // A stale value is preset so the comparison shows that KundenSuche returns the new choice
        // and not what was stored before.
        TolvarSu::KundenNrAuswahl() = QStringLiteral("alt");
        QCOMPARE(TolvarSu::KundenSuche(), QStringLiteral("10007"));
        QCOMPARE(gezeigt, 1);

        // Closing without a choice returns "".
        sd.onForm(QStringLiteral("FMKnrsu"), [](QDialog &d) { d.reject(); });
        // With this handler the window is rejected, and KundenSuche gives an empty string instead
        // of a number.
        QCOMPARE(TolvarSu::KundenSuche(), QString());
    }

    void lieferantensuche_data()
    {
        // filter is the index in the collective-account box, begriff the term as entered, suchform
        // the term after conversion and nummern the supplier numbers expected in column 1.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<QString>("suchform");
        QTest::addColumn<QStringList>("nummern");
        // ä becomes AE and ß becomes SS in the search form.
        QTest::newRow("Umlaut") << 0 << "bäumer"
                                << "BAEUMER" << QStringList{"70001"};
        QTest::newRow("ß") << 0 << "Großmann"
                           << "GROSSMANN" << QStringList{"70004"};
        QTest::newRow("Sammelkonto 2") << 1 << "h"
                                       << "H" << QStringList{"70003"};
        // The term is cut to 18 characters after conversion: "KALKWERK SUED UND " ends in the
        // blank after UND and finds nothing.
        QTest::newRow("18 Zeichen") << 0 << "kalkwerk süd und noch mehr"
                                    << "KALKWERK SUED UND " << QStringList{};
        // %, _, quotes and a backslash all find nothing, even "K_", where a wildcard reading would
        // match KALKWERK; the characters reach the query as plain text.
        QTest::newRow("Prozent") << 0 << "%"
                                 << "%" << QStringList{};
        QTest::newRow("Unterstrich") << 0 << "K_"
                                     << "K_" << QStringList{};
        QTest::newRow("Anführung") << 0 << "K'\""
                                   << "K'\"" << QStringList{};
        QTest::newRow("Rückstrich") << 0 << "K\\"
                                    << "K\\" << QStringList{};
    }
    void lieferantensuche()
    {
        QFETCH(int, filter);
        QFETCH(QString, begriff);
        QFETCH(QString, suchform);
        QFETCH(QStringList, nummern);
        ScriptedDialogs sd;
        sd.onForm(QStringLiteral("FMLnrsu"), [&](QDialog &d) {
            auto &f = static_cast<FMLnrsu &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Lieferant"));
            QCOMPARE(f.LNRSULI()->ColumnTitle(1), QStringLiteral("Lieferant.Nr."));
            QCOMPARE(eintraege(f.SSKTOK()),
                     QStringList({QStringLiteral("1 | Lieferanten Baustoffe Inland"),
                                  QStringLiteral("2 | Lieferanten Holz und Fliesen"),
                                  QStringLiteral("3 | Lieferanten Ausland")}));
            // The filter box has no empty entry and starts on its first collective account.
            QCOMPARE(f.SSKTOK()->currentIndex(), 0);
            f.SSKTOK()->setCurrentIndex(filter);
            f.SKBEZ()->setzeText(begriff);
            // The focus-loss handler is called directly, so the conversion to search form happens
            // without any real focus change.
            f.SKBEZ_LostFocus();
            QCOMPARE(f.SKBEZ()->text(), suchform);
            f.BUSuch()->click();
            QStringList gefunden;
            for (int r = 1; r <= f.LNRSULI()->RowCount(); ++r)
                gefunden << f.LNRSULI()->angezeigterText(r, 1);
            QCOMPARE(gefunden, nummern);
        });
        // The handler picks no row, so the search returns an empty string; no message box may
        // appear for any of the terms.
        QCOMPARE(TolvarSu::LieferantenSuche(), QString());
        QVERIFY(sd.shown().isEmpty());
    }

    void leererSuchbegriff()
    {
        ScriptedDialogs sd;
        // The empty term must raise exactly this box once; ScriptedDialogs records its title and
        // buttons for the checks after the search.
        sd.expectBox(QStringLiteral("Der Suchbegriff muss mindestens 1 Zeichen Lang sein"));
        sd.onForm(QStringLiteral("FMLnrsu"), [](QDialog &d) {
            auto &f = static_cast<FMLnrsu &>(d);
            f.SKBEZ()->setzeText(QStringLiteral("B"));
            f.BUSuch()->click();
            // "B" finds one supplier; after the term is cleared the second search shows the box
            // and leaves that one row in the list.
            QCOMPARE(f.LNRSULI()->RowCount(), 1);
            f.SKBEZ()->clear();
            f.BUSuch()->click();
            QCOMPARE(f.LNRSULI()->RowCount(), 1);
        });
        TolvarSu::LieferantenSuche();
        QCOMPARE(sd.shown().value(0).title, QStringLiteral("Fehler: Suchbegriffseingabe"));
        // The box is a plain OK box titled "Fehler: Suchbegriffseingabe".
        QCOMPARE(sd.shown().value(0).buttons, int(runtime::vbOKOnly));
    }

    // The customer search as a user drives it: "Suchen" by mouse (the term
    // goes into search form when the button takes the focus), Tab out of the
    // term field, arrow keys and Enter in the result list. Repaints between
    // the steps leave the focus where the user put it.
    void kontosucheMitMausUndTastatur()
    {
        ScriptedDialogs sd;
        sd.expectBox(QStringLiteral("Der Suchbegriff muss mindestens 1 Zeichen Lang sein"));
        QString zweite;
        sd.onForm(QStringLiteral("FMKnrsu"), [&](QDialog &d) {
            auto &f = static_cast<FMKnrsu &>(d);
            // Real mouse and key events need a visible, active window; the term field must hold
            // the focus once the window opens.
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTRY_VERIFY(f.SKBEZ()->hasFocus());
            // Press, a repaint while the button is down, release: one click.
            const auto klick = [&f](QWidget *w) {
                QTest::mousePress(w, Qt::LeftButton);
                f.repaint();
                QCoreApplication::processEvents();
                QTest::mouseRelease(w, Qt::LeftButton);
            };
            klick(f.BUSuch());
            // Searching with the empty term shows the box once and fills no row.
            QCOMPARE(sd.shown().size(), 1);
            QCOMPARE(f.KNRSULI()->RowCount(), 0);

            // Clicking the term field brings the focus back after the box, and the following keys
            // go to whatever widget holds the focus.
            klick(f.SKBEZ());
            QVERIFY(f.SKBEZ()->hasFocus());
            QWidget *feld = QApplication::focusWidget();
            QTest::keyClick(feld, Qt::Key_M);
            // The umlaut key is sent with its text ü, so the field receives the character as typed
            // rather than only a key code.
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
            QTest::keyClicks(feld, QStringLiteral("ller"));
            klick(f.BUSuch());
            // Clicking "Suchen" converts "Müller" to MUELLER when the button takes the focus, and
            // the search again finds two customers.
            QCOMPARE(f.SKBEZ()->text(), QStringLiteral("MUELLER"));
            QCOMPARE(f.KNRSULI()->RowCount(), 2);

            klick(f.SKBEZ());
            // Tab goes to the window, as a user's key would; after the repaint the focus must sit
            // on the group box that follows the term field.
            QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
            f.repaint();
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.SKGRP()));

            // The model counts rows from 0 while the list counts from 1, so the rectangle of model
            // row 0 is list row 1.
            const QRect erste = f.KNRSULI()->visualRect(f.KNRSULI()->model()->index(0, 0));
            QTest::mouseClick(f.KNRSULI()->viewport(), Qt::LeftButton, {}, erste.center());
            f.repaint();
            QCoreApplication::processEvents();
            QCOMPARE(f.KNRSULI()->CurrentRow(), 1);
            // The Down key moves the current row from 1 to 2, and Return on row 2 accepts the
            // dialog.
            QTest::keyClick(f.windowHandle(), Qt::Key_Down);
            f.repaint();
            QCoreApplication::processEvents();
            QCOMPARE(f.KNRSULI()->CurrentRow(), 2);
            zweite = f.KNRSULI()->angezeigterText(2, 1);
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            QCOMPARE(f.result(), int(QDialog::Accepted));
        });
        // The returned number equals the one shown in row 2, so Return takes the current row.
        QCOMPARE(TolvarSu::KundenSuche(), QStringLiteral("10007"));
        QCOMPARE(zweite, QStringLiteral("10007"));
    }

    // ---- article search --------------------------------------------------

    void artikelsuche()
    {
        ScriptedDialogs sd;
        sd.onForm(QStringLiteral("FMArtsu"), [](QDialog &d) {
            auto &f = static_cast<FMArtsu &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Artikel"));
            QCOMPARE(eintraege(f.SHGRP()),
                     QStringList({QString(), QStringLiteral("BS Baustoffe"), QStringLiteral("FL Fliesen"),
                                  QStringLiteral("HO Holz"), QStringLiteral("WZ Werkzeug")}));
            // Only the second department entry is checked; the first entry of this box is not
            // compared here.
            QCOMPARE(eintraege(f.SABTNR()).value(1), QStringLiteral("AB1 Baustoffe"));
            // The active flag starts on "J", so a plain search lists only active articles; the
            // stock box starts empty.
            QCOMPARE(eintraege(f.SAKTIV()), QStringList({QString(), "J", "N", "Z"}));
            QCOMPARE(f.SAKTIV()->currentText(), QStringLiteral("J"));
            QCOMPARE(eintraege(f.SGEL()), QStringList({QString(), "J", "N", "A", "B", "C"}));
            QCOMPARE(f.SGEL()->currentText(), QString());
            QCOMPARE(f.ARTSULI()->ColumnTitle(2), QStringLiteral("Bezeichnung"));
            QCOMPARE(f.ARTSULI()->ColumnWidth(2), 350);

            // Sub-groups follow the main group; the empty entry empties them.
            f.SHGRP()->setCurrentIndex(1);
            // The click handler runs after the index change, as for a user's choice, and fills the
            // sub-groups of BS; the empty main group leaves the sub-group box with no entries at
            // all.
            f.SHGRP_Click();
            QCOMPARE(eintraege(f.SUGRP()),
                     QStringList({QString(), QStringLiteral("KA Kalk"), QStringLiteral("ZE Zement und Mörtel"),
                                  QStringLiteral("ZI Ziegel und Steine")}));
            f.SHGRP()->setCurrentIndex(0);
            f.SHGRP_Click();
            QCOMPARE(f.SUGRP()->count(), 0);

            // 8 active "Zement" hits: 6 rows offered, the second batch when
            // row 5 is painted, 12 offered, exactly 8 after the empty reply.
            f.SKBEZ()->setzeText(QStringLiteral("zement"));
            // The handler builds the search form ZEMENT before the search button runs.
            f.SKBEZ_LostFocus();
            QCOMPARE(f.SKBEZ()->text(), QStringLiteral("ZEMENT"));
            f.BUSuch()->click();
            // Batches here hold four articles; the expected offered row counts are half as many
            // again as the loaded ones: 4 give 6 rows, 8 give 12, and in the large test 12 give
            // 18.
            QCOMPARE(TolvarSu::ArtikelAnzahl(), qint16(4));
            QCOMPARE(f.ARTSULI()->RowCount(), 6);
            QCOMPARE(f.Stapelabrufe(), 1);
            // Row 4 is already loaded: showing it reads table entry 4 and asks for no batch.
            QCOMPARE(f.ARTSULI()->angezeigterText(4, 1),
                     QStringLiteral("100110").left(0) + TolvarSu::ArtikelZeilen()[4].ArtNr);
            QCOMPARE(f.Stapelabrufe(), 1);
            // Row 5 lies beyond the four loaded articles, so reading it fetches the second batch
            // and the count rises to 8.
            f.ARTSULI()->angezeigterText(5, 1);
            QCOMPARE(f.Stapelabrufe(), 2);
            QCOMPARE(TolvarSu::ArtikelAnzahl(), qint16(8));
            // The longer row count reaches the list only through the event loop.
            QCoreApplication::processEvents();
            QCOMPARE(f.ARTSULI()->RowCount(), 12);
            // The batch filled no row shown empty: the rows keep their answers.
            const qint64 gefragt = f.ARTSULI()->GetRowAufrufe();
            QVERIFY(!f.ARTSULI()->angezeigterText(4, 1).isEmpty());
            QVERIFY(!f.ARTSULI()->angezeigterText(5, 1).isEmpty());
            QCOMPARE(f.ARTSULI()->GetRowAufrufe(), gefragt);
            // Row 9 asks for a third batch, which comes back empty because only 8 articles match;
            // the list shrinks to 8 rows and the last row becomes current.
            f.ARTSULI()->angezeigterText(9, 1);
            QCOMPARE(f.Stapelabrufe(), 3);
            QCoreApplication::processEvents();
            QCOMPARE(f.ARTSULI()->RowCount(), 8);
            QCOMPARE(f.ARTSULI()->CurrentRow(), 8);
            QCOMPARE(zeile(f.ARTSULI(), 1, 3),
                     QStringList({QStringLiteral("100101"), QStringLiteral("Zement CEM I 42,5 R 25 kg"),
                                  QStringLiteral("AB1")}));
            // Column 3 of row 1 is highlighted yellow, the same column of row 2 is white.
            QCOMPARE(f.ARTSULI()->angezeigteFarbe(1, 3), kGelb);
            QCOMPARE(f.ARTSULI()->angezeigteFarbe(2, 3), kWeiss);
            f.ARTSULI()->setCurrentRow(2);
            emit f.ARTSULI()->Select();
        });
        // Row 2 was selected, so the returned number is table entry 2, a cement article whose
        // number begins with 1001, and no message box appeared.
        const QString nr = TolvarSu::ArtikelSuche();
        QCOMPARE(nr, TolvarSu::ArtikelZeilen()[2].ArtNr);
        QVERIFY(nr.startsWith(QLatin1String("1001")));
        QVERIFY(sd.shown().isEmpty());
    }

    void artikelsucheKleineTreffer()
    {
        ScriptedDialogs sd;
        sd.onForm(QStringLiteral("FMArtsu"), [](QDialog &d) {
            auto &f = static_cast<FMArtsu &>(d);
            // Three hits: exactly three rows, the last one current.
            f.SAKTIV()->setCurrentIndex(0);
            f.SHGRP()->setCurrentIndex(2); // FL
            f.BUSuch()->click();
            QCOMPARE(f.ARTSULI()->RowCount(), 3);
            QCOMPARE(f.ARTSULI()->CurrentRow(), 3);
            // A quote in the term reaches the routine as the same text.
            f.SKBEZ()->setzeText(QStringLiteral("ZE\"MENT"));
            f.BUSuch()->click();
            // The quoted term finds no article and leaves the list empty.
            QCOMPARE(f.ARTSULI()->RowCount(), 0);
            // The supplier field: Home opens the supplier search.
            f.SLNR()->setzeText(QStringLiteral("1"));
            f.LBEZ()->setzeText(QStringLiteral("ALT"));
            f.SLNR_KeyUp(36);
            // The first supplier search searches KALK and picks row 1, so number 70002 and its
            // name are filled in.
            QCOMPARE(f.SLNR()->text(), QStringLiteral("70002"));
            QCOMPARE(f.LBEZ()->text(), QStringLiteral("KALKWERK SÜD AG"));
            f.SLNR()->setzeText(QStringLiteral("70001"));
            // Return with a known number fills in that supplier's name without opening a search
            // window.
            QTest::keyClick(f.SLNR(), Qt::Key_Return);
            QCOMPARE(f.LBEZ()->text(), QStringLiteral("ZIEGELWERK BÄUMER GMBH"));
            // Closing it without a choice empties the number, the name stays.
            f.Suchen()->click();
            QCOMPARE(f.SLNR()->text(), QString());
            QCOMPARE(f.LBEZ()->text(), QStringLiteral("ZIEGELWERK BÄUMER GMBH"));
        });
        // Counts the supplier search windows: the first picks a supplier, the second is rejected.
        int lieferant = 0;
        sd.onForm(QStringLiteral("FMLnrsu"), [&](QDialog &d) {
            auto &f = static_cast<FMLnrsu &>(d);
            if (++lieferant == 2) {
                f.reject();
                return;
            }
            f.SKBEZ()->setzeText(QStringLiteral("KALK"));
            f.BUSuch()->click();
            f.LNRSULI()->setCurrentRow(1);
            emit f.LNRSULI()->Select();
        });
        // No article is picked, so the article search returns an empty string; two supplier
        // windows show that Home and the button each opened one and Return opened none.
        QCOMPARE(TolvarSu::ArtikelSuche(), QString());
        QCOMPARE(lieferant, 2);
    }

    // A second search starts from an empty list: it shows its own hits only
    // (its batches are asked for as the list shows them), and a double-click
    // returns the number of the row clicked.
    void artikelsucheZweiteSuche()
    {
        ScriptedDialogs sd;
        sd.onForm(QStringLiteral("FMArtsu"), [](QDialog &d) {
            auto &f = static_cast<FMArtsu &>(d);
            // The window must be exposed, since the mouse clicks and the batch loading driven by
            // painting need a shown list.
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // Every active article: more batches than the first.
            QTest::mouseClick(f.BUSuch(), Qt::LeftButton);
            // Without a term all active articles match, so the list keeps asking for batches as it
            // paints; the wait ends once at least three have been fetched.
            QTRY_VERIFY(f.Stapelabrufe() >= 3);
            QCoreApplication::processEvents();
            QStringList vorher;
            for (int r = 1; r <= 6; ++r)
                vorher << f.ARTSULI()->angezeigterText(r, 1);
            // The first row of the unfiltered search is article 300201; the next search must not
            // keep any of these rows.
            QCOMPARE(vorher.first(), QStringLiteral("300201"));
            // Main group WZ, still no term: five hits.
            f.SHGRP()->setCurrentIndex(4);
            QCOMPARE(f.SHGRP()->currentText(), QStringLiteral("WZ Werkzeug"));
            QTest::mouseClick(f.BUSuch(), Qt::LeftButton);
            QTRY_COMPARE(f.ARTSULI()->RowCount(), 5);
            QStringList gezeigt;
            for (int r = 1; r <= 5; ++r)
                gezeigt << f.ARTSULI()->angezeigterText(r, 1);
            // Exactly the five WZ articles, in the order the search returns them.
            QCOMPARE(gezeigt, QStringList({"400201", "400103", "400101", "400102", "400202"}));
            const QRect erste = f.ARTSULI()->visualRect(f.ARTSULI()->model()->index(0, 0));
            // A double-click as the system delivers it: a click, then the second press.
            QTest::mouseClick(f.ARTSULI()->viewport(), Qt::LeftButton, {}, erste.center());
            // The plain click selects row 1 first, then the double click at the same point returns
            // that row's number, 400201.
            QTest::mouseDClick(f.ARTSULI()->viewport(), Qt::LeftButton, {}, erste.center());
        });
        QCOMPARE(TolvarSu::ArtikelSuche(), QStringLiteral("400201"));
    }

    // ---- look-up list ----------------------------------------------------

    void lookupSeiten()
    {
        ScriptedDialogs sd;
        const QString id =
            lookup(sd, QStringLiteral("TL.AuftrMaKundeBeleg"), QStringLiteral("Beleg"), kAU, 2, [](frmLookup &f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("Lookup"));
                const QStringList labels{"Firma", "Filiale", "Kunde", "Status", "Datum ab", "Belegart"};
                // Nine label and field pairs exist; for this query only the first six are visible
                // and carry the parameter names.
                for (int i = 0; i < 9; ++i) {
                    QCOMPARE(!f.Label(i)->isHidden(), i < 6);
                    QCOMPARE(!f.txtParam(i)->isHidden(), i < 6);
                    if (i < 6)
                        QCOMPARE(f.Label(i)->text(), labels[i]);
                }
                QCOMPARE(f.txtParam(5)->text(), QStringLiteral("AU"));
                // The initial value "AU" stands in field 5 with the cursor after its two
                // characters.
                QCOMPARE(f.txtParam(5)->cursorPosition(), 2);
                // The query always gets nine values, although only six were passed.
                QCOMPARE(f.Abfragewerte().size(), 9);
                QCOMPARE(f.ListView1()->ColumnHeadersCount(), 6); // the identifier column is not shown
                QCOMPARE(f.ListView1()->ColumnHeaderText(1), QStringLiteral("Belegart"));
                // Each "Weitere" click loads two more: more than 2, more than 4, then all 5 and
                // the button disappears.
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("Mehr als 2 Einträge gefunden"));
                QVERIFY(!f.cmdMore()->isHidden());
                // Index 0 means no row is selected when the window opens.
                QCOMPARE(f.ListView1()->SelectedIndex(), 0);
                f.cmdMore()->click();
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("Mehr als 4 Einträge gefunden"));
                f.cmdMore()->click();
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("5 Einträge gefunden"));
                QVERIFY(f.cmdMore()->isHidden());
                QCOMPARE(f.ListView1()->ListItemsCount(), 5);
                // Newest first; widths within 250 … 1500 twips and never below the title.
                QCOMPARE(f.ListView1()->SubItem(1, 1), QStringLiteral("400105"));
                // Each column is at least as wide as its title and stays within 250 to 1500 twips.
                for (int v = 1; v <= 6; ++v) {
                    const int w = f.ListView1()->ColumnHeaderWidth(v);
                    QVERIFY(w >= f.ListView1()->TextBreiteTwips(f.ListView1()->ColumnHeaderText(v)));
                    QVERIFY(w >= 250 && w <= 1500);
                }
                // "Auswahl" without a row beeps and keeps the window.
                f.cmdSelect()->click();
                // The window is still open, so its result is still Rejected; selecting row 5 and
                // clicking again returns that row.
                QCOMPARE(f.result(), int(QDialog::Rejected));
                f.ListView1()->setSelectedIndex(5);
                f.cmdSelect()->click();
            });
        // The identifier of row 5 is its key fields joined by "||", ending in order number 400101.
        QCOMPARE(id, QStringLiteral("1||0||K||10001||1250203||AU||400101"));
    }

    // The idle timer ends the session while the look-up is open: "Weitere",
    // Enter in a parameter field and the caller's own access after the
    // window connect again instead of failing with "Keine Verbindung".
    void lookupNachLeerlauf()
    {
        ScriptedDialogs sd;
        // The destructor puts the normal idle interval back when the test leaves, even when a
        // failed check returns early.
        struct Zurueck {
            ~Zurueck() { cacheapi::setzeLeerlaufIntervallFuerTests(cacheapi::LeerlaufIntervall); }
        } zurueck;
        // A short idle interval, so the session drops well within the 20000 ms waits below.
        cacheapi::setzeLeerlaufIntervallFuerTests(200);
        // True once the idle timer has closed the connection.
        const auto getrennt = [] { return !cacheapi::Sitzungsdaten().CacheFactory->IsConnected(); };
        // The access stays open around the whole look-up and is closed with DBEnde at the end.
        cacheapi::DBBeginn(false); // the caller's access, as every caller opens one
        const QString id = lookup(sd, "TL.AuftrMaKundeBeleg", "Beleg", kAU, 2, [&](frmLookup &f) {
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            // An access elsewhere (the main window's timers) starts the idle count.
            cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("MailSPort"));
            // Waits until the idle timer has disconnected; each following step starts
            // disconnected.
            QTRY_VERIFY_WITH_TIMEOUT(getrennt(), 20000);
            // "Weitere" after the disconnect connects again and loads the next two rows.
            QTest::mouseClick(f.cmdMore(), Qt::LeftButton);
            QCOMPARE(f.lblRecords()->text(), QStringLiteral("Mehr als 4 Einträge gefunden"));
            QSet<QString> nummern;
            for (int r = 1; r <= 4; ++r)
                nummern << f.ListView1()->SubItem(r, 1);
            // Four distinct order numbers in rows 1 to 4: the new connection read no row twice.
            QCOMPARE(nummern.size(), 4); // no row read twice on the new connection

            QTRY_VERIFY_WITH_TIMEOUT(getrennt(), 20000);
            // A new customer in field 2 and Return run the query again over a fresh connection;
            // only customer 10002 has an order.
            QTest::mouseClick(f.txtParam(2), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10002"));
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            QCOMPARE(f.lblRecords()->text(), QStringLiteral("1 record found"));

            QTRY_VERIFY_WITH_TIMEOUT(getrennt(), 20000);
            // The choice after a third disconnect still returns the row's identifier.
            f.ListView1()->setSelectedIndex(1);
            QTest::mouseClick(f.cmdSelect(), Qt::LeftButton);
        });
        QCOMPARE(id, QStringLiteral("1||0||K||10002||1250301||AU||400103"));
        // The caller goes on inside its access.
        auto waehrung =
            cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"));
        QCOMPARE(waehrung->Get(QStringLiteral("WCKBEZ")).toString(), QStringLiteral("Euro"));
        cacheapi::DBEnde(false);
        QVERIFY(sd.shown().isEmpty());
    }

    void lookupSeitengroesse_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("weitere");
        QTest::newRow("genau eine Seite") << 5 << "5 Einträge gefunden" << false;
        QTest::newRow("eine Zeile mehr") << 4 << "Mehr als 4 Einträge gefunden" << true;
        QTest::newRow("0 heisst 100") << 0 << "5 Einträge gefunden" << false;
    }
    void lookupSeitengroesse()
    {
        QFETCH(int, seite);
        QFETCH(QString, text);
        QFETCH(bool, weitere);
        ScriptedDialogs sd;
        lookup(sd, QStringLiteral("TL.AuftrMaKundeBeleg"), QStringLiteral("Beleg"), kAU, seite, [&](frmLookup &f) {
            QCOMPARE(f.lblRecords()->text(), text);
            // The "Weitere" button shows only when more rows exist than one page holds.
            QCOMPARE(!f.cmdMore()->isHidden(), weitere);
            if (weitere) {
                f.cmdMore()->click();
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("5 Einträge gefunden"));
                QVERIFY(f.cmdMore()->isHidden());
            }
            // Cancel ends each case without a choice.
            f.cmdCancel()->click();
        });
    }

    void lookupOhneTreffer()
    {
        ScriptedDialogs sd;
        QStringList p = kAU;
        // No orders exist for customer 99999, so each call below meets an empty result.
        p[2] = QStringLiteral("99999");
        // 0: silently "", no window.
        QCOMPARE(frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, "TL.AuftrMaKundeBeleg", "Beleg", "T", 10,
                                   true, false, 0, p),
                 QString());
        // 1: the message, then "".
        sd.expectBox(QStringLiteral("Es wurde kein Eingrag gefunden!"));
        // Mode 1 shows the no-hit box with the standard title and then returns an empty string.
        QCOMPARE(frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, "TL.AuftrMaKundeBeleg", "Beleg", "T", 10,
                                   true, false, 1, p),
                 QString());
        QCOMPARE(sd.shown().value(0).title, runtime::standardTitel());
        // 2: the empty window, where new parameters can be entered.
        const QString id = lookup(
            sd, "TL.AuftrMaKundeBeleg", "Beleg", p, 10,
            [](frmLookup &f) {
                // Mode 2 opens the window empty; Return in a parameter field reruns the query
                // there.
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("No records found"));
                f.txtParam(2)->setText(QStringLiteral("10002"));
                QTest::keyClick(f.txtParam(2), Qt::Key_Return);
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("1 record found"));
                f.ListView1()->setSelectedIndex(1);
                // A double click on the selected row returns its identifier like "Auswahl".
                emit f.ListView1()->DblClick();
            },
            {}, 2);
        QCOMPARE(id, QStringLiteral("1||0||K||10002||1250301||AU||400103"));
        // One row with AutoSelect: no window at all.
        sd.onForm(QStringLiteral("frmLookup"), [](QDialog &) { QFAIL("kein Fenster erwartet"); });
        p[2] = QStringLiteral("10002");
        QCOMPARE(frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, "TL.AuftrMaKundeBeleg", "Beleg", "", 10,
                                   true, true, 0, p),
                 QStringLiteral("1||0||K||10002||1250301||AU||400103"));
    }

    void lookupOhneKennung()
    {
        ScriptedDialogs sd;
        // A query whose rows have no identifier, with the title passed in as "Kontakte".
        const QString id = lookup(
            sd, "TL.KontoKontakte", "Kontakte", {"1", "K", "10001"}, 10,
            [](frmLookup &f) {
                // Without identifiers "Auswahl" is hidden and Cancel reads "OK"; all seven columns
                // are shown.
                QVERIFY(f.cmdSelect()->isHidden());
                QCOMPARE(f.cmdCancel()->text(), QStringLiteral("OK"));
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("2 Einträge gefunden"));
                QCOMPARE(f.ListView1()->ColumnHeadersCount(), 7);
                f.ListView1()->setSelectedIndex(1);
                // Calling the select handler with a selected row still returns an empty string.
                f.cmdSelect_Click();
            },
            {}, 2, false, QStringLiteral("Kontakte"));
        QCOMPARE(id, QString());
    }

    // All nine values reach the query: the ninth ("Fällig bis") filters.
    void lookupNeunParameter()
    {
        ScriptedDialogs sd;
        // Nine empty values; only the company and the ninth, the due-date limit, are set.
        QStringList p(9);
        p[0] = "1";
        p[8] = "1250301";
        lookup(sd, "TL.EinReHaupt", "Rechnung", p, 10, [](frmLookup &f) {
            // The nine values reach the query unchanged, and the limit leaves the single invoice
            // 800404.
            QCOMPARE(f.Abfragewerte(), QStringList({"1", "", "", "", "", "", "", "", "1250301"}));
            QCOMPARE(f.Label(8)->text(), QStringLiteral("Fällig bis"));
            QCOMPARE(f.lblRecords()->text(), QStringLiteral("1 record found"));
            QCOMPARE(f.ListView1()->ItemText(1), QStringLiteral("800404"));
            f.cmdCancel()->click();
        });
    }

    // ---- special fields, code tables, conversions ---------------------

    void codetabellen_data()
    {
        // art is the code table type given as CmbType1; liste is the expected choice list in
        // order, and the unknown type 12 gives an empty box.
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("0") << 0
                           << QStringList{"0 generiert", "1 erfasst", "2 gedruckt", "3 geändert", "3 übergeleitet"};
        QTest::newRow("1") << 1 << QStringList{"1 offen", "2 erledigt"};
        QTest::newRow("2") << 2 << QStringList{"1 erfasst", "2 kontrolliert", "3 gedruckt", "4 bezahlt", "5 belastet"};
        QTest::newRow("3") << 3
                           << QStringList{"1 erfasst", "2 gedruckt", "3 freigegeben", "4 fakturiert", "5 gedruckt"};
        QTest::newRow("4") << 4 << QStringList{"AU Auftrag", "RE Rechnung"};
        QTest::newRow("5 Abteilungen") << 5
                                       << QStringList{"AB1 Baustoffe", "AB2 Holz und Platten",
                                                      "AB3 Fliesen und Keramik", "AB4 Werkzeug und Eisenwaren"};
        QTest::newRow("6") << 6 << QStringList{"1 OP", "8 Bankeinzug", "9 Sperre"};
        QTest::newRow("7") << 7 << QStringList{"1 Verrechnungsscheck", "2 Überweisung", "3 Wechsel",
                                               "4 Bankeinzug",         "5 Zession",     "7 DGD-Bank Baumarkt",
                                               "8 DGD-Bank Baustoff",  "9 Sperre"};
        QTest::newRow("8 Währungen") << 8
                                     << QStringList{"CHF Schweizer Franken", "DKK Dänische Krone", "EUR Euro",
                                                    "USD US-Dollar"};
        QTest::newRow("9") << 9 << QStringList{"1 erfasst", "2 bestellt",  "3 überfällig",
                                               "4 urgiert", "5 teiloffen", "6 erledigt"};
        QTest::newRow("unbekannt") << 12 << QStringList{};
    }
    void codetabellen()
    {
        QFETCH(int, art);
        QFETCH(QStringList, liste);
        ScriptedDialogs sd;
        LookupOptionen o;
        // The choice list takes the place of parameter 3, whose text field is hidden.
        o.CmbParam1 = 3;
        o.CmbType1 = art;
        QStringList p = kAU;
        // "RE" is the initial value of parameter 3 and stays the shown text of the box for every
        // type.
        p[3] = QStringLiteral("RE");
        lookup(
            sd, "TL.AuftrMaKundeBeleg", "Beleg", p, 10,
            [&](frmLookup &f) {
                QCOMPARE(eintraege(f.cmbParam(0)), liste);
                QCOMPARE(f.cmbParam(0)->currentText(), QStringLiteral("RE")); // the initial value stays
                QVERIFY(f.txtParam(3)->isHidden());
                QVERIFY(!f.cmbParam(0)->isHidden());
                // A second activation leaves every entry there once.
                f.Form_Activate();
                QCOMPARE(f.cmbParam(0)->count(), liste.size());
                f.cmdCancel()->click();
            },
            o);
    }

    void umwandlungen()
    {
        ScriptedDialogs sd;
        // The two conversion errors are expected in this order: first for type 11, then for type
        // 8.
        sd.expectBox(QStringLiteral("Lookup Fehler bei Feldumwandlung Type #11"));
        sd.expectBox(QStringLiteral("Lookup Fehler bei Feldumwandlung Type #8"));
        lookup(sd, "TL.AuftrMaKundeBeleg", "Beleg", kAU, 10, [](frmLookup &f) {
            struct Fall {
                int art;
                QStringList werte;
                QString ergebnis;
            };
            // Worked cases: type 8 maps a currency code to its symbol; 11 drops the leading zeros
            // of an account number and adds its name; 10 takes account and site; 12 names a
            // supplier; 14 formats amounts with thousands separators and two decimals; 9 gives ""
            // and -1 leaves the text as it is.
            const Fall faelle[] = {
                {8, {"CHF"}, "SFr"},
                {11, {"0010001"}, "10001 / Baugeschäft Müller GmbH & Co. KG"},
                {10, {"10001", "2"}, "Sanierung Schulzentrum Süd"},
                {12, {"70003"}, "70003 / Holzhandel Österreicher GmbH"},
                {13, {"BE-2025-0815"}, "0815"},
                {14, {"12480,50"}, "12.480,50"},
                {14, {"1250000"}, "1.250.000,00"},
                {9, {"irgendwas"}, ""},
                {-1, {"bleibt"}, "bleibt"},
                {11, {"ABC"}, "ABC"},        // no account number: unchanged
                {11, {"99999"}, "99999 / "}, // unknown account: the error box, the number stays
                {8, {"XXX"}, ""},
            };
            // Each case is checked directly through FeldUmwandeln; the two unknown codes raise the
            // two boxes expected above.
            for (const Fall &c : faelle)
                QCOMPARE(f.FeldUmwandeln(c.art, c.werte), c.ergebnis);
            f.cmdCancel()->click();
        });
    }

    void datumsfelderUndSpalten()
    {
        ScriptedDialogs sd;
        LookupOptionen o;
        // Field and column numbers count from 1: date fields 2 and 7, supplier name on 3, amount
        // on 5 and currency on 6 give the row checked below.
        o.DatumFeld1 = 2;
        // Date controls stand for parameters 6 and 7 and the date value 8; the supplier button
        // goes on parameter 4.
        o.DatumParameter1 = 6;
        o.DatumFeld2 = 7;
        o.DatumParameter2 = 7;
        o.DatumParameter3 = 8;
        o.LNRParameter = 4;
        o.CmbParam1 = 2;
        o.CmbType1 = 2;
        o.CmbParam2 = 3;
        o.CmbType2 = 7;
        o.FeldUmwandl1 = 6;
        o.FeldUmwandl1Type = 8;
        o.FeldUmwandl2 = 3;
        o.FeldUmwandl2Type = 12;
        o.FeldUmwandl3 = 5;
        o.FeldUmwandl3Type = 14;
        QStringList p(9);
        p[0] = "1";
        // The date is given in display form; the query receives it as "1250301".
        p[6] = "01.03.2025";
        // Handler for the supplier search that the button on field 4 opens: term J, second
        // collective account, first row.
        sd.onForm(QStringLiteral("FMLnrsu"), [](QDialog &d) {
            auto &f = static_cast<FMLnrsu &>(d);
            f.SKBEZ()->setzeText(QStringLiteral("J"));
            f.SSKTOK()->setCurrentIndex(1);
            f.BUSuch()->click();
            f.LNRSULI()->setCurrentRow(1);
            emit f.LNRSULI()->Select();
        });
        lookup(
            sd, "TL.EinReHaupt", "Rechnung", p, 25,
            [](frmLookup &f) {
                // The date reached the query as a Tolvar date and shows as given.
                QCOMPARE(f.Abfragewerte().value(6), QStringLiteral("1250301"));
                QCOMPARE(f.cmbDatum(0)->DateText(), QStringLiteral("01.03.25"));
                // The second date control starts empty, as its parameter had no value.
                QCOMPARE(f.cmbDatum(1)->DateText(), QStringLiteral("  .  .")); // emptied on activation
                QCOMPARE(f.lblRecords()->text(), QStringLiteral("1 record found"));
                QCOMPARE(listenzeile(f.ListView1(), 1),
                         QStringList({"800403", "03.03.2025", "70003 / Holzhandel Österreicher GmbH", "H-2025-77",
                                      "845,20", "SFr", "02.04.2025"}));
                QCOMPARE(f.ListView1()->ColumnHeaderAlignment(5), Qt::AlignRight);
                // The supplier button sits on the narrowed field 4.
                QVERIFY(!f.b_LNRSuche()->isHidden());
                // Field 4 is narrowed by 360 twips for the button, and the button's left edge is
                // expected at 2520 + 1935 = 4455 twips.
                QCOMPARE(runtime::twipsGeometrie(f.txtParam(4)).Width, 2295 - 360);
                QCOMPARE(runtime::twipsGeometrie(f.b_LNRSuche()).Left, 2520 + 2295 - 360);
                // Choice lists and date controls give their codes and Tolvar dates.
                f.cmbParam(1)->setCurrentIndex(5);
                QCOMPARE(f.cmbParam(1)->currentText(), QStringLiteral("7 DGD-Bank Baumarkt"));
                f.cmbDatum(0)->setDateText(QString());
                // Clearing the date and Return rerun the query with an empty parameter 6, which
                // then lists invoice 800404 first.
                QTest::keyClick(f.cmbDatum(0), Qt::Key_Return);
                QCOMPARE(f.Abfragewerte().value(3), QStringLiteral("7"));
                QCOMPARE(f.Abfragewerte().value(6), QString());
                QCOMPARE(f.ListView1()->ItemText(1), QStringLiteral("800404"));
                f.b_LNRSuche()->click();
                // The supplier picked in the search window is written into field 4.
                QCOMPARE(f.txtParam(4)->text(), QStringLiteral("70005"));
                f.cmdCancel()->click();
            },
            o);
    }

    // ---- voucher-link dialog -------------------------------------------

    void belegverknuepfung()
    {
        // Unloading first makes frmMatchForm build a new dialog that takes account 10001 from the
        // main-window callback.
        frmMatchEntladen();
        frmMatch::setzeHauptfensterKonto([] { return QStringLiteral("10001"); });
        ScriptedDialogs sd;
        frmMatch &m = frmMatchForm();
        QCOMPARE(m.windowTitle(), QStringLiteral("Geben Sie das Verbundene Tolvardokument an."));
        QCOMPARE(eintraege(m.cmb_Match()),
                 QStringList({"Angebot", "Auftragsbestätigung", "Lieferschein", "Reklamation", "Preisanfrage"}));
        QCOMPARE(m.Suchbegriff(), QString());
        QCOMPARE(m.Konto(), QStringLiteral("10001"));
        QVERIFY(!m.txt_BAU()->isHidden());
        // The empty date mask reads "  .  .".
        QCOMPARE(m.LinkBelDatText(), QStringLiteral("  .  ."));

        // AU: the look-up of the customer's orders; number and date come back.
        m.cmb_LinkBelArt()->setCurrentIndex(2);
        QVERIFY(!m.cmb_Datum()->isHidden());
        QCOMPARE(runtime::twipsGeometrie(m.txt_LinkBelNr()).Width, 1455);
        QCOMPARE(runtime::twipsGeometrie(m.SucheBelegnummer()).Left, 2160 + 1455);
        sd.onForm(QStringLiteral("frmLookup"), [](QDialog &d) {
            auto &f = static_cast<frmLookup &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Aufträge"));
            // The order search gets company, branch "0", the account as third value and AU as
            // sixth.
            QCOMPARE(f.Abfragewerte(), QStringList({"1", "0", "10001", "", "", "AU", "", "", ""}));
            QCOMPARE(f.cmbParam(1)->currentText(), QStringLiteral("AU"));
            QCOMPARE(listenzeile(f.ListView1(), 1),
                     QStringList({"AU", "400102", "10001 / Baugeschäft Müller GmbH & Co. KG", "14.02.2025", "2",
                                  "Ziegel Schulzentrum"}));
            f.ListView1()->setSelectedIndex(1);
            f.cmdSelect()->click();
        });
        m.SucheBelegnummer()->click();
        // Kind, number and date of the chosen row come back into the dialog.
        QCOMPARE(m.LinkBelArt(), QStringLiteral("AU"));
        QCOMPARE(m.LinkBelNr(), QStringLiteral("400102"));
        QCOMPARE(m.LinkBelDat(), QDate(2025, 2, 14));

        // BE hides the date; its value stays for the readers.
        m.cmb_LinkBelArt()->setCurrentIndex(3);
        QVERIFY(m.cmb_Datum()->isHidden());
        QCOMPARE(runtime::twipsGeometrie(m.txt_LinkBelNr()).Width, 3015);
        QCOMPARE(m.LinkBelDat(), QDate(2025, 2, 14));

        // ER in the customer circle passes no account.
        m.cmb_LinkBelArt()->setCurrentIndex(4);
        sd.onForm(QStringLiteral("frmLookup"), [](QDialog &d) {
            auto &f = static_cast<frmLookup &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Eingangsrechungen"));
            QCOMPARE(f.Abfragewerte().value(4), QString());
            f.cmdCancel()->click();
        });
        m.SucheBelegnummer()->click();
        QCOMPARE(m.LinkBelNr(), QStringLiteral("400102")); // no choice: unchanged

        // Building site: one site, chosen without a window.
        m.txt_KKRNr()->setText(QStringLiteral("10002"));
        // A single building site for customer 10002 is taken without a window, so any look-up
        // window fails the test.
        sd.onForm(QStringLiteral("frmLookup"), [](QDialog &) { QFAIL("kein Fenster erwartet"); });
        m.b_BAU()->click();
        QCOMPARE(m.Baust(), QStringLiteral("1"));

        // Account search without a choice empties the account.
        sd.onForm(QStringLiteral("FMKnrsu"), [](QDialog &d) { d.reject(); });
        m.b_KKRSuche()->click();
        QCOMPARE(m.Konto(), QString());

        // OK without a number: the question; No keeps the dialog, Yes empties the kind.
        m.txt_LinkBelNr()->setText(QStringLiteral(" "));
        sd.expectBox(QStringLiteral("Sie haben keine Belegnummer eingegeben!"), runtime::vbNo);
        m.OKButton()->click();
        QCOMPARE(m.LinkBelArt(), QStringLiteral("ER"));
        // Answering Yes empties the kind; the question box has a Yes/No pair, the title
        // "Belegnummer fehlt." and starts with the first sentence.
        sd.expectBox(QStringLiteral("Ohne Belegnummer weiter?"), runtime::vbYes);
        m.OKButton()->click();
        QCOMPARE(m.LinkBelArt(), QString());
        QCOMPARE(sd.shown().last().title, QStringLiteral("Belegnummer fehlt."));
        QVERIFY(sd.shown().last().text.startsWith(QStringLiteral("Sie haben keine Belegnummer eingegeben!")));
        QCOMPARE(sd.shown().last().buttons, int(runtime::vbYesNo));
        // Empty kind and number: no question.
        m.txt_LinkBelNr()->clear();
        // With kind and number both empty, OK asks nothing.
        m.OKButton()->click();

        // Background clicks load again: the terms are appended once more each time.
        m.Form_Click();
        m.Form_Click();
        QCOMPARE(m.cmb_Match()->count(), 15);

        // Unloading gives a fresh dialog; the supplier circle hides the site
        // fields but "Kunde" stays checked.
        frmMatchEntladen();
        // The new dialog is built in the supplier circle: empty number, hidden site fields, yet
        // its own circle still reads "K".
        globalVelmarisk::Werte().AktKontoKreis = QStringLiteral("L");
        frmMatch &neu = frmMatchForm();
        QCOMPARE(neu.LinkBelNr(), QString());
        QVERIFY(neu.txt_BAU()->isHidden());
        QCOMPARE(neu.KontoKreis(), QStringLiteral("K"));
        // Unloaded again so the next test builds its own dialog.
        frmMatchEntladen();
    }

    // The voucher searches: account "0" counts as none; a search error shows
    // the database error box and the dialog stays.
    void belegsucheKonto0()
    {
        frmMatchEntladen();
        // Account "0" from the main window must reach the offer search as an empty account value.
        frmMatch::setzeHauptfensterKonto([] { return QStringLiteral("0"); });
        ScriptedDialogs sd;
        frmMatch &m = frmMatchForm();
        // Index 1 is AG; the search lists four offers and row 1 has offer number 300504.
        m.cmb_LinkBelArt()->setCurrentIndex(1); // AG
        sd.onForm(QStringLiteral("frmLookup"), [](QDialog &d) {
            auto &f = static_cast<frmLookup &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Suche nach Offerten"));
            QCOMPARE(f.Abfragewerte().value(2), QString());
            QCOMPARE(f.ListView1()->ListItemsCount(), 4);
            QCOMPARE(listenzeile(f.ListView1(), 1).value(3), QStringLiteral("Kita Brennholm-Nord"));
            f.ListView1()->setSelectedIndex(1);
            f.cmdSelect()->click();
        });
        m.SucheBelegnummer()->click();
        QCOMPARE(m.LinkBelNr(), QStringLiteral("300504"));
        frmMatchEntladen();
    }

    // Large result sets: 500 rows at most per account search; the article
    // search stops at 10000 hits and says so.
    void grosseTreffermengen()
    {
        objectdb::Grossdaten g;
        // Adds 24000 accounts, 10000 articles and 300 vouchers to the demo database, enough to hit
        // both limits.
        g.konten = 24000; // "Müller …" 600 times
        g.artikel = 10000;
        g.bausteine = 0;
        g.belege = 300;
        objectdb::GrossdatenErzeugen(m_s.db->connectString(), g);
        // The search as one read of all its rows, to hold the list against.
        QStringList alleMueller;
        {
            // Reading KkrSuche directly gives the reference list of "number|name" pairs the window
            // must show.
            auto rs = cacheapi::Sitzungsdaten().CacheFactory->ResultSet(QStringLiteral("TL.Windows"),
                                                                        QStringLiteral("KkrSuche"));
            rs->Execute({QStringLiteral("1"), QStringLiteral("K"), QStringLiteral("MUELLER"), QString()});
            while (rs->Next())
                alleMueller << rs->GetData(1).toString() + QLatin1Char('|') + rs->GetData(2).toString();
        }
        // The query returns 500 rows although more accounts match MUELLER.
        QCOMPARE(alleMueller.size(), 500);
        ScriptedDialogs sd;
        sd.onForm(QStringLiteral("FMKnrsu"), [&](QDialog &d) {
            auto &f = static_cast<FMKnrsu &>(d);
            auto &tabelle = TolvarSu::KundenZeilen();
            // A marker in table entry 400 shows whether the search fills rows it has not shown
            // yet.
            tabelle[400] = {QStringLiteral("unberührt"), {}, {}, {}, {}};
            f.SKBEZ()->setzeText(QStringLiteral("MUELLER"));
            f.BUSuch()->click();
            QCOMPARE(f.KNRSULI()->RowCount(), 500);
            // Only what is shown is read; the rest comes as the list asks.
            QCOMPARE(tabelle[400].Nr, QStringLiteral("unberührt"));
            const auto gezeigt = [&](int r) {
                return f.KNRSULI()->angezeigterText(r, 1) + QLatin1Char('|') + f.KNRSULI()->angezeigterText(r, 2);
            };
            // Shown row 400 matches reference entry 399, since the list counts from 1 and the
            // reference from 0.
            QCOMPARE(gezeigt(400), alleMueller.at(399));
            QCOMPARE(tabelle[400].Nr, alleMueller.at(399).section(QLatin1Char('|'), 0, 0));
            // The idle timer ended the session meanwhile: the rest comes over
            // the new connection, each hit once, in order.
            cacheapi::Trennen();
            QStringList liste;
            for (int r = 1; r <= 500; ++r)
                liste << gezeigt(r);
            QCOMPARE(liste, alleMueller);
            QVERIFY(cacheapi::Sitzungsdaten().CacheFactory->IsConnected());
            // Group 02 still narrows to 10007 over the new connection.
            f.SKGRP()->setCurrentIndex(2);
            f.BUSuch()->click();
            QCOMPARE(f.KNRSULI()->RowCount(), 1);
            QCOMPARE(f.KNRSULI()->angezeigterText(1, 1), QStringLiteral("10007"));
            f.reject();
        });
        TolvarSu::KundenSuche();
        sd.onForm(QStringLiteral("FMArtsu"), [](QDialog &d) {
            auto &f = static_cast<FMArtsu &>(d);
            // All articles, active or not.
            f.SAKTIV()->setCurrentIndex(0);
            f.BUSuch()->click();
            // A row asked for beyond the next batch shows empty, and its text
            // once a later batch has brought it.
            f.ARTSULI()->angezeigterText(6, 1);
            QCoreApplication::processEvents();
            f.ARTSULI()->angezeigterText(12, 1);
            QCoreApplication::processEvents();
            QCOMPARE(TolvarSu::ArtikelAnzahl(), qint16(12));
            QCOMPARE(f.ARTSULI()->RowCount(), 18);
            // Row 18 lies beyond the next batch: it shows empty, starts a batch to 16, and gets
            // its text once a later batch arrives.
            QCOMPARE(f.ARTSULI()->angezeigterText(18, 1), QString());
            QCOMPARE(TolvarSu::ArtikelAnzahl(), qint16(16));
            QTRY_VERIFY(!f.ARTSULI()->angezeigterText(18, 1).isEmpty());
            QCOMPARE(f.ARTSULI()->angezeigterText(18, 1), TolvarSu::ArtikelZeilen()[18].ArtNr);
            // Each step asks for a row four further on, about one batch of four, until the status
            // line shows the limit text or 10000 rows were asked for.
            int r = 1;
            while (f.Statuszeile()->text().isEmpty() && r <= 10000) {
                f.ARTSULI()->angezeigterText(r, 1);
                QCoreApplication::processEvents();
                QVERIFY(f.ARTSULI()->RowCount() <= 10000);
                r += 4;
            }
            // Loading stops at exactly 10000 articles, and the status line asks for a narrower
            // search.
            QCOMPARE(TolvarSu::ArtikelAnzahl(), qint16(10000));
            QCOMPARE(f.ARTSULI()->RowCount(), 10000);
            QCOMPARE(f.Statuszeile()->text(),
                     QStringLiteral("Mehr als 10000 Artikel gefunden. Bitte grenzen Sie die Suche weiter ein."));
            // Reading the last row after the limit fetches no batch.
            const int stapel = f.Stapelabrufe();
            f.ARTSULI()->angezeigterText(10000, 1);
            QCOMPARE(f.Stapelabrufe(), stapel); // nothing more is loaded
            f.reject();
        });
        TolvarSu::ArtikelSuche();

        // The look-up list pages across the database's chunks: every order
        // once, newest first, the account conversion (on the same
        // connection) between the rows.
        LookupOptionen o;
        // Type 11 converts column 3, SubItem 2, into "account / name".
        o.FeldUmwandl1 = 3;
        o.FeldUmwandl1Type = 11;
        lookup(
            sd, "TL.AuftrMaKundeBeleg", "Beleg", kAU, 100,
            [](frmLookup &f) {
                // "Weitere" is clicked until it disappears, loading every page of 100.
                while (!f.cmdMore()->isHidden())
                    f.cmdMore()->click();
                QCOMPARE(f.lblRecords()->text(),
                         QStringLiteral("155 Einträge gefunden")); // 150 large-set + 5 demo orders
                // Section 3 of an identifier is the account and section 4 the value sorted newest
                // first; each of the 155 identifiers appears once.
                QSet<QString> ids;
                for (int r = 1; r <= f.ListView1()->ListItemsCount(); ++r) {
                    ids.insert(f.Kennung(r));
                    if (r > 1)
                        QVERIFY(f.Kennung(r - 1).section(QStringLiteral("||"), 4, 4).toInt()
                                >= f.Kennung(r).section(QStringLiteral("||"), 4, 4).toInt());
                }
                QCOMPARE(ids.size(), 155);
                QVERIFY(f.ListView1()->SubItem(1, 2).contains(QStringLiteral(" / ")));
                // Every row shows its own account's name (read together per page).
                for (int r = 1; r <= f.ListView1()->ListItemsCount(); ++r)
                    QCOMPARE(f.ListView1()->SubItem(r, 2),
                             f.FeldUmwandeln(11, {f.Kennung(r).section(QStringLiteral("||"), 3, 3)}));
                // Each column as wide as its title or its widest text (with
                // room for two letters), within 250 … 1500 twips.
                const auto *l = f.ListView1();
                // The expected width is the title width or the widest cell text plus "xX", each
                // text clamped to 250 to 1500; a title of 600 and a text measuring 1800 give 1500.
                for (int v = 1; v <= l->ColumnHeadersCount(); ++v) {
                    int breite = l->TextBreiteTwips(l->ColumnHeaderText(v));
                    for (int r = 1; r <= l->ListItemsCount(); ++r) {
                        // Header v counts from 1: column 1 is ItemText, the others SubItem(r, v -
                        // 1).
                        const QString text = v == 1 ? l->ItemText(r) : l->SubItem(r, v - 1);
                        breite =
                            std::max(breite, std::clamp(l->TextBreiteTwips(text + QStringLiteral("xX")), 250, 1500));
                    }
                    QCOMPARE(l->ColumnHeaderWidth(v), breite);
                }
                f.cmdCancel()->click();
            },
            o);
    }
};

VELMARISK_TEST_MAIN(TstLookups)
#include "tst_lookups.moc"
