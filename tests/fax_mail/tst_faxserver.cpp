// The fax folder browser against a fax server spool: the rows of both
// folders, sorting, opening documents and the read flag.

#include "FaxWelt.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "fax_mail_forms/frmFaxHintergrund.h"
#include "fax_mail_forms/frmFaxServer.h"
#include "widgets/ctList.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Collects the text of cells 1 to 8 of row i in the order the expected rows list them: two picture
// cells (empty text), name, subject, time, pages, result and message id.
QStringList zeile(const widgets::ctList &l, int i)
{
    QStringList z;
    for (int s = 1; s <= 8; ++s) {
        z << l.CellText(i, s);
    }
    return z;
}

// Returns the path it was given, so a call can be passed straight on as an attachment list entry.
QString datei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(inhalt);
    return pfad;
}
} // namespace

class TstFaxServer : public QObject
{
    Q_OBJECT
    FaxWelt w;
    // Counts the tests so that each one gets a spool of its own, named spool1, spool2 and so on.
    int server = 0;
    // A fresh window is made in init and destroyed in cleanup, so no list state carries over from
    // one test to the next.
    std::unique_ptr<frmFaxServer> fenster;

    // Reads the flag from the server through the global session, not from the list, so the tests
    // see what was actually stored.
    bool ungelesen(qint32 id) { return globalVelmarisk::FaxSitzung->MessageById(id).Unread(); }

    // Checks radio button 1 and then calls its click handler by hand to switch the list to the
    // received folder; receivedFaxRowsAndReadState confirms the folder is then "Inbox".
    void empfangeneZeigen()
    {
        fenster->FaxArt(1)->setChecked(true);
        fenster->FaxArt_Click();
    }

private slots:
    void initTestCase()
    {
        // Without the database the whole test case is reported as a missing service, not as a
        // failure.
        if (!w.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL ist auf diesem Rechner nicht installiert"));
        }
    }
    void cleanupTestCase() { w.beenden(); }
    void init()
    {
        // A new spool per test means messages sent in earlier tests never appear in this test's
        // rows.
        w.neuerFaxserver(QStringLiteral("spool%1").arg(++server));
        fenster = std::make_unique<frmFaxServer>();
    }
    void cleanup() { fenster.reset(); }

    // One row per recipient, each with its own name, time and result.
    void sentFaxRowPerRecipient()
    {
        // The recipients' times are set to 3, 1 and 2 December, so sorting by time visibly
        // reorders them. The second and third get results 9 and 34, which show as "Belegt" and
        // "Keine Antwort"; the first keeps result 1, "Erledigt".
        const QString anhang = datei(w.pfad(QStringLiteral("preisliste")), "II*\0liste");
        const qint32 id =
            w.senden(QStringLiteral("Preisliste 2027"),
                     {QStringLiteral("Bau Eins"), QStringLiteral("Bau Zwei"), QStringLiteral("Bau Drei")}, {anhang});
        w.uebertragen(id, 1);
        faxclient::Spool(w.spool).aendern(
            FaxWelt::Nutzer, faxclient::Ordner::Gesendet, id, [](faxclient::NachrichtDaten &n, const QString &) {
                n.recipients[0].transmissionTime = QDateTime(QDate(2026, 12, 3), QTime(11, 0));
                n.recipients[1].transmissionTime = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
                n.recipients[1].transmissionStatus = 9;
                n.recipients[2].transmissionTime = QDateTime(QDate(2026, 12, 2), QTime(10, 0));
                n.recipients[2].transmissionStatus = 34;
            });
        // This message is never passed to uebertragen, so its row has no time, 0 pages and the
        // result "Senden".
        const qint32 ohne = w.senden(QStringLiteral("Ohne Text"), {QStringLiteral("Bau Vier")}, {}, false);

        fenster->Form_Load();
        QCOMPARE(fenster->Ordner(), QStringLiteral("Sent Items"));
        const widgets::ctList &l = *fenster->lstMsgs();
        QCOMPARE(l.ColumnTitle(3), QStringLiteral("An"));
        // Three rows for the three recipients of one message, plus one row for the untransmitted
        // message.
        QCOMPARE(l.ListCount(), 4);
        const QString nr = QString::number(id);
        const QString seiten = QString::number(globalVelmarisk::FaxSitzung->MessageById(id).PageCount());
        // Sorted by transmission time; a message not transmitted comes first.
        QCOMPARE(zeile(l, 0), (QStringList{"", "", "Bau Vier", "Ohne Text", "", "0", "Senden", QString::number(ohne)}));
        QCOMPARE(zeile(l, 1),
                 (QStringList{"", "", "Bau Zwei", "Preisliste 2027", "01.12.2026 09:00:00", seiten, "Belegt", nr}));
        QCOMPARE(
            zeile(l, 2),
            (QStringList{"", "", "Bau Drei", "Preisliste 2027", "02.12.2026 10:00:00", seiten, "Keine Antwort", nr}));
        QCOMPARE(zeile(l, 3),
                 (QStringList{"", "", "Bau Eins", "Preisliste 2027", "03.12.2026 11:00:00", seiten, "Erledigt", nr}));
        // The row's item data carries the message id as a qint64. All three recipient rows share
        // the same id.
        QCOMPARE(l.ItemData(3), qint64(id));
        // Cover page and attachments: pictures 5 and 6 on even rows, 3 and 4 on odd ones.
        QCOMPARE(l.CellPicture(0, 1), 0);
        QCOMPARE(l.CellPicture(0, 2), 0);
        QVERIFY(QSet<int>({3, 5}).contains(l.CellPicture(1, 1)));
        QVERIFY(QSet<int>({4, 6}).contains(l.CellPicture(1, 2)));
        QVERIFY(w.protokoll().contains(QStringLiteral("frmFaxServer.GetMessages;Sent Nachrichten von Bau Zwei lesen;")
                                       + nr));

        // The date header turns the order round; other headers do nothing.
        fenster->lstMsgs_ColumnClick(3);
        QCOMPARE(l.CellText(0, 3), QStringLiteral("Bau Vier"));
        // Clicking column 5 (the date) reverses the order: Bau Eins (3 Dec) moves to the top and
        // the untransmitted Bau Vier to the bottom.
        fenster->lstMsgs_ColumnClick(5);
        QCOMPARE(l.CellText(0, 3), QStringLiteral("Bau Eins"));
        QCOMPARE(l.CellText(3, 3), QStringLiteral("Bau Vier"));
    }

    // A ";" in a subject or a sender stays in its cell: the later columns
    // keep their values, and sorting by a real header click and opening by a
    // real click on the row still work.
    void semicolonsStayInTheirCells()
    {
        const QString anhang = datei(w.pfad(QStringLiteral("rueckfrage")), "II*\0frage");
        const qint32 id = w.senden(QStringLiteral("Angebot; Rueckfrage"), {QStringLiteral("Bau; Eins")}, {anhang});
        w.uebertragen(id, 1);
        w.zeitSetzen(id, faxclient::Ordner::Gesendet, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        const qint32 spaeter = w.senden(QStringLiteral("Plan"), {QStringLiteral("Bau Zwei")});
        w.uebertragen(spaeter, 1);
        w.zeitSetzen(spaeter, faxclient::Ordner::Gesendet, QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        const QString seiten = QString::number(globalVelmarisk::FaxSitzung->MessageById(id).PageCount());

        // The window is shown because the real clicks below need laid-out, visible widgets.
        fenster->show();
        fenster->Form_Load();
        widgets::ctList &l = *fenster->lstMsgs();
        QCOMPARE(l.ListCount(), 2);
        QCOMPARE(zeile(l, 0),
                 (QStringList{"", "", "Bau; Eins", "Angebot; Rueckfrage", "01.12.2026 09:00:00", seiten, "Erledigt",
                              QString::number(id)}));

        // "Datum" turns the order round.
        QHeaderView &kopf = *l.header();
        // Clicks 5 pixels inside header section 4, the date column. Afterwards "Plan" (2 Dec)
        // comes before the 1 Dec message, and each subject stays whole despite its ";".
        QTest::mouseClick(kopf.viewport(), Qt::LeftButton, {}, QPoint(kopf.sectionViewportPosition(4) + 5, 5));
        QCOMPARE(l.CellText(0, 4), QStringLiteral("Plan"));
        QCOMPARE(l.CellText(1, 4), QStringLiteral("Angebot; Rueckfrage"));

        // The attachment column of that row opens its attachment.
        const QRect zelle = l.visualRect(l.model()->index(1, 1));
        // After the reversal, row 1 is the message with the attachment, so clicking the centre of
        // that cell opens the attachment.
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, zelle.center());
        const QString gespeichert = runtime::TempVerzeichnis() + QStringLiteral("/AnhangABC_1.tif");
        QCOMPARE(fenster->ListAtts()->count(), 1);
        // The file is opened by a separate program, so the test polls for up to 20 seconds until
        // the opened file is reported.
        QTRY_COMPARE_WITH_TIMEOUT(w.geoeffnet(), QStringList{gespeichert}, 20000);

        // A sender with a ";" in the received folder: the subject cell stays empty and the time
        // and page count keep their own cells.
        const qint32 empfangen = w.empfangen(QStringLiteral("Müller; Söhne"));
        w.zeitSetzen(empfangen, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
        empfangeneZeigen();
        QCOMPARE(zeile(l, 0),
                 (QStringList{"", "", "Müller; Söhne", "", "03.12.2026 08:00:00", "1", "Erledigt",
                              QString::number(empfangen)}));
    }

    void receivedFaxRowsAndReadState()
    {
        const qint32 a = w.empfangen(QStringLiteral("0711 1"));
        const qint32 b = w.empfangen(QStringLiteral("0711 2"));
        // b gets the earlier time (1 Dec), so b is listed first although a was received first.
        w.zeitSetzen(a, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
        w.zeitSetzen(b, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        // a is marked read before loading, so the two rows get different styles.
        globalVelmarisk::FaxSitzung->MessageById(a).setUnread(false);

        fenster->Form_Load();
        empfangeneZeigen();
        QCOMPARE(fenster->Ordner(), QStringLiteral("Inbox"));
        const widgets::ctList &l = *fenster->lstMsgs();
        QCOMPARE(l.ColumnTitle(3), QStringLiteral("Von"));
        QCOMPARE(zeile(l, 0),
                 (QStringList{"", "", "0711 2", "", "01.12.2026 08:00:00", "1", "Erledigt", QString::number(b)}));
        // Style 2 marks the unread row (b) and style 1 the read one (a).
        QCOMPARE(l.ItemStyle(0), 2);
        QCOMPARE(l.ItemStyle(1), 1);
        // The picture follows the row's place when it was added (a first, b second).
        QCOMPARE(l.CellPicture(0, 2), 4);
        QCOMPARE(l.CellPicture(1, 2), 6);
        QCOMPARE(l.CellPicture(0, 1), 0);

        // A click on column 3 or higher only records the row.
        fenster->lstMsgs_CellClick(0, 4);
        QCOMPARE(fenster->AktuelleZeile(), 0);
        QVERIFY(ungelesen(b));
        QCOMPARE(fenster->ListAtts()->count(), 0);

        // The popup acts on the row of the last cell click.
        fenster->lstMsgs_CellClick(1, 7);
        // Item 0 ("Ungelesen") sets a, the row last clicked, to unread, and its row switches to
        // style 2. Item 1 ("Gelesen") below sets it read again and the style back to 1.
        fenster->m_Status_Click(0);
        QVERIFY(ungelesen(a));
        QVERIFY(ungelesen(b));
        QCOMPARE(l.ItemStyle(1), 2);
        fenster->m_Status_Click(1);
        QVERIFY(!ungelesen(a));
        QCOMPARE(l.ItemStyle(1), 1);
    }

    void popupOnlyForReceivedFaxes()
    {
        fenster->show();
        fenster->Form_Load();
        // In the sent folder a right click leaves the status popup hidden.
        fenster->lstMsgs_RightClick();
        QVERIFY(!fenster->H_Status()->isVisible());
        empfangeneZeigen();
        fenster->lstMsgs_RightClick();
        QVERIFY(fenster->H_Status()->isVisible());
        QCOMPARE(fenster->m_Status(0)->text(), QStringLiteral("Ungelesen"));
        QCOMPARE(fenster->m_Status(1)->text(), QStringLiteral("Gelesen"));
        // Hidden again so the popup does not stay open into the next test.
        fenster->H_Status()->hide();
    }

    // Opening a received fax's attachment: saved in the temporary directory,
    // opened with the program for its type, and the fax is read.
    void attachmentClickOpensAndMarksRead()
    {
        const qint32 id = w.empfangen(QStringLiteral("0711 1"));
        fenster->Form_Load();
        empfangeneZeigen();
        fenster->lstMsgs_CellClick(0, 2);
        const QString anhang = runtime::TempVerzeichnis() + QStringLiteral("/AnhangABC_1.tif");
        QCOMPARE(fenster->ListAtts()->count(), 1);
        QCOMPARE(fenster->ListAtts()->item(0)->text(), anhang);
        QVERIFY(QFile::exists(anhang));
        QTRY_COMPARE_WITH_TIMEOUT(w.geoeffnet(), QStringList{anhang}, 20000);
        // Opening the attachment marks the fax read on the server and changes its row to the read
        // style (1) at the same time.
        QVERIFY(!ungelesen(id));
        QCOMPARE(fenster->lstMsgs()->ItemStyle(0), 1);

        // Unloading the window removes the attachment it saved.
        fenster->Form_Unload();
        QVERIFY(!QFile::exists(anhang));
    }

    // A sent fax: the cover page from column 1; an attachment without a
    // file type is saved and opened as ".tif".
    void sentFaxCoverPageAndUntypedAttachment()
    {
        // The attachment file has no extension; clicking it below shows it is saved and opened as
        // AnhangABC_1.tif.
        const QString anhang = datei(w.pfad(QStringLiteral("ohneendung")), "II*\0x");
        const qint32 id = w.senden(QStringLiteral("Plan"), {QStringLiteral("Bau Eins")}, {anhang});
        w.uebertragen(id, 1);
        fenster->Form_Load();
        // Column 1 of a sent fax's row gives the cover page, saved as CoverPageABC.tif.
        fenster->lstMsgs_CellClick(0, 1);
        const QString deckblatt = runtime::TempVerzeichnis() + QStringLiteral("/CoverPageABC.tif");
        QVERIFY(QFile::exists(deckblatt));
        QTRY_COMPARE_WITH_TIMEOUT(w.geoeffnet(), QStringList{deckblatt}, 20000);

        // Clearing the viewer log first means the next comparison, which expects exactly one file,
        // does not see the cover page as well.
        QFile::remove(w.viewerLog);
        fenster->lstMsgs_CellClick(0, 2);
        const QString gespeichert = runtime::TempVerzeichnis() + QStringLiteral("/AnhangABC_1.tif");
        QCOMPARE(fenster->ListAtts()->item(0)->text(), gespeichert);
        QTRY_COMPARE_WITH_TIMEOUT(w.geoeffnet(), QStringList{gespeichert}, 20000);
    }

    void noFolderWithoutSession()
    {
        // The session is kept in a copy and put back at the end, so later tests still have a fax
        // server.
        const auto sitzung = globalVelmarisk::FaxSitzung;
        globalVelmarisk::FaxSitzung.reset();
        fenster->Form_Load();
        QCOMPARE(fenster->lstMsgs()->ListCount(), 0);
        globalVelmarisk::FaxSitzung = sitzung;
    }

    void shownWithoutBlockingResetsMainPointer()
    {
        QWidget haupt;
        QTimer timer;
        // The wait cursor set on the main widget shows that opening the window resets it to the
        // arrow.
        FaxFensterEinrichten(&haupt, &timer);
        haupt.setCursor(Qt::WaitCursor);
        frmFaxServer &f = frmFaxServerZeigen(&haupt);
        QCOMPARE(f.windowTitle(), QStringLiteral("Faxe am Faxserver"));
        QVERIFY(f.isVisible());
        QVERIFY(!f.isModal());
        QCOMPARE(f.parentWidget(), &haupt);
        QCOMPARE(haupt.cursor().shape(), Qt::ArrowCursor);
        // A second call returns the same window rather than a new one.
        QCOMPARE(&frmFaxServerZeigen(&haupt), &f);
        f.close();
        // The test polls until frmFaxServerOffen reports the window as no longer open after the
        // close.
        QTRY_VERIFY(!frmFaxServerOffen());
        // Passing null undoes the setup before the local widget and timer go out of scope.
        FaxFensterEinrichten(nullptr, nullptr);
    }
};

VELMARISK_TEST_MAIN(TstFaxServer)
#include "tst_faxserver.moc"
