// Printing from the main window: "&Druck ohne Archiv", "&Druckvorschau",
// the preview button, and the archive outbox sent after the start-up.
#include "DemoSitzung.h"
#include "TestMain.h"

#include "DruckTestHilfen.h"
#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "documents/frmPrintPreview.h"
#include "druck/Druckerdialog.h"
#include "session/Archiv.h"
#include "session/ArchivAusgang.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "session_forms/FMPass.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// The window is built by starten inside each test rather than in init, so a test can prepare
// state, such as the archive outbox, before the window starts; the PDF queue lives for the whole
// class.
class TstFMStartDrucken : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    std::unique_ptr<FMStart> fenster;
    std::unique_ptr<drucktest::PdfWarteschlange> schlange;

    void starten()
    {
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
        // The letter text carries a marker word that the printed PDF's text is searched for.
        ui(*fenster).RTXT->setText(QStringLiteral("Sehr geehrte Damen und Herren,\r\nANGEBOTSTEXT"));
    }
    // Counts rows of ar_dokumente over its own named SQLite connection to the demo database and
    // gives -1 when the query returns no row; the inner block destroys query and handle before
    // removeDatabase, which Qt needs to drop the connection without a warning.
    int registrierungen()
    {
        int n = -1;
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zaehlen"));
            db.setDatabaseName(demo.datenbank);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM ar_dokumente"));
            n = q.next() ? q.value(0).toInt() : -1;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("zaehlen"));
        return n;
    }

private slots:
    void initTestCase() { schlange = std::make_unique<drucktest::PdfWarteschlange>(); }
    void init()
    {
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
    }
    void cleanup()
    {
        fenster.reset();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    void druckOhneArchiv()
    {
        ScriptedDialogs dialoge;
        starten();
        const QString t = schlange->neuerTitel();
        // The print dialog's printer is pointed at the queue under a fresh title and the dialog is
        // answered through it, so the print ends up as a PDF that can be read back.
        schlange->vorbereiten(fenster->CmDialog1().Geraet(), t);
        drucktest::druckdialogBeantworten(dialoge, *schlange, t, 2);
        // Taken before printing so that any archive registration would show as a difference.
        const int vorher = registrierungen();
        ui(*fenster).M_File[6]->trigger();
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.m_file_click|Druck ohne Archivsystem|")));
        // Rendered too: poppler's rasterizer runs inside the main window's program.
        const auto seiten = drucktest::pdfLesen(schlange->pdf(t));
        // Both pages come back; page 2 is rendered to an image and its text holds the marker from
        // starten.
        QCOMPARE(seiten.size(), 2);
        QVERIFY(!seiten[1].bild.isNull());
        QVERIFY(seiten[1].text.contains(QStringLiteral("ANGEBOTSTEXT")));
        QCOMPARE(registrierungen(), vorher); // nothing registered with the archive
    }

    void druckvorschauAusMenueUndKnopf()
    {
        ScriptedDialogs dialoge;
        starten();
        int gezeigt = 0;
        // Counts each opening of the preview and checks its page label before closing it without
        // printing.
        dialoge.onForm(QStringLiteral("frmPrintPreview"), [&gezeigt](QDialog &d) {
            ++gezeigt;
            auto &f = static_cast<frmPrintPreview &>(d);
            QCOMPARE(f.lblPage->text(), QStringLiteral("Page 1 of 1"));
            d.reject();
        });
        const int zoom = ui(*fenster).RTXT->PrintZoom();
        ui(*fenster).M_File[7]->trigger();
        QCOMPARE(gezeigt, 1);
        // The log text is spelled as the code writes it.
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmsart.m_file_Click|Druckvorschau|")));
        ui(*fenster).cmbDruckvorschau->click();
        QCOMPARE(gezeigt, 2);
        // The preview leaves the editor's print zoom as it was.
        QCOMPARE(ui(*fenster).RTXT->PrintZoom(), zoom);
    }

    // A registration the archive refused before is sent once the window is up.
    void archivausgangNachDemStart()
    {
        // A registration is stored in the outbox before the window exists, so nothing can have
        // sent it yet.
        const QString verbindung = cacheapi::Verbindungstext(demo.datenbank, QStringLiteral("1972"));
        QVERIFY(globalVelmarisk::ArchivAusgang().ablegen(
            verbindung, {"1|K|10001|ABC|0", "BR|ABC1|1", "|", "N|||J", "|||", "||", "01.01.2025", "10:00:00"}));
        const int vorher = registrierungen();
        ScriptedDialogs dialoge;
        starten();
        // QTRY because the outbox is sent after start-up; the row count rises by one and the
        // outbox is empty afterwards.
        QTRY_COMPARE(registrierungen(), vorher + 1);
        QVERIFY(globalVelmarisk::ArchivAusgang().eintraege().isEmpty());
    }
};

VELMARISK_TEST_MAIN(TstFMStartDrucken)
#include "tst_fmstart_drucken.moc"
