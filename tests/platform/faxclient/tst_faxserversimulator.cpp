/*
 * Tests the fax server simulator both in-process and as a separate program. The simulator function
 * runs the binary named by FAXSERVER with the given arguments and collects its exit code and UTF-8
 * stdout and stderr. sendeEins sends a one-recipient message through a client session, darkPixels
 * counts dark pixels in a rendered page, and koerperText turns an RTF body into the text a cover
 * page shows. Each command-line test first creates a FaxTestServer and then runs the simulator. It
 * checks the outcome either in the printed output or through a session opened with
 * FaxTestServer::anmelden.
 */
#include "Deckblatt.h"
#include "FaxTestServer.h"
#include "FaxTiff.h"
#include "TestMain.h"

#include "textengine/TextInhalt.h"

#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

using namespace faxclient;

namespace {
// Outcome of one simulator run. The code stays -1 when the process timed out or did not exit
// normally, so any comparison against 0, 1 or 2 fails in those cases.
struct Lauf {
    int code = -1;
    QString aus;
    QString fehler;
};

Lauf simulator(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(FAXSERVER), args);
    Lauf l;
    // Waits at most 60 s. On timeout the process is killed and reaped, and the default Lauf comes
    // back with code -1 and empty output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    // exitCode only has meaning for a normal exit, so a crash is reported as -1.
    l.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.aus = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

// Sends a fixed one-line RTF body to one recipient and returns the id read after Send(). The tests
// then pass that id to the simulator's --id and to MessageById.
qint32 sendeEins(FaxSession &s, const QString &betreff)
{
    FaxMessage m = s.NewMessage();
    m.setSubject(betreff);
    m.setBody(QStringLiteral("{\\rtf1 Hallo\\par}"));
    FaxRecipient r = m.Recipients().Add();
    r.setName(QStringLiteral("Kaiser"));
    r.setFaxNumber(QStringLiteral("0711 1"));
    m.Send();
    return m.Id();
}

// Converts to 8-bit grayscale and counts pixels with a value below 128. The comparison yields 0 or
// 1 and is added directly. A full 1728 x 2292 page gives at most about 3.96 million, which is well
// within int.
int darkPixels(const QImage &bild)
{
    const QImage grau = bild.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = 0; y < grau.height(); ++y) {
        const uchar *z = grau.constScanLine(y);
        for (int x = 0; x < grau.width(); ++x) {
            n += z[x] < 128;
        }
    }
    return n;
}
// The text the cover page carries for a body, read back from the page's
// document (line ends as "\n").
QString koerperText(const QString &rtf)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // The body goes into an otherwise empty document, so the text read back holds only what the
    // body produced.
    faxserver::KoerperEinfuegen(c, rtf);
    // CRLF line ends are normalised so the expected strings can use plain \n.
    return textcontrol::klartext(doc).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

class TstFaxserverSimulator : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs an input body with the exact text expected. Input without an RTF header
    // passes through unchanged, braces and backslashes included.
    void rtfBecomesPlainText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("kein RTF") << QStringLiteral("Nur Text {mit} \\ Zeichen")
                                  << QStringLiteral("Nur Text {mit} \\ Zeichen");
        // The font, colour and stylesheet groups produce no text, and \b and \b0 only change
        // formatting. \tab becomes a tab, while \line and \par each become a newline. The CRLF
        // after a control word is ignored.
        QTest::newRow("Absätze und Tabellen")
            << QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                              "{\\stylesheet{\\s0 Normal;}}\\pard\\f0\\fs20 Sehr geehrte Damen und Herren,\\par\r\n"
                              "\\b anbei\\b0 :\\tab Angebot\\line Ende\\par}")
            << QStringLiteral("Sehr geehrte Damen und Herren,\nanbei:\tAngebot\nEnde\n");
        QTest::newRow("Windows-1252 und Unicode")
            << QStringLiteral("{\\rtf1 Gr\\'fc\\'dfe \\'80 \\u8364?\\uc2\\u8211\\'96\\'96 x}")
            << QStringLiteral("Grüße € €\u2013 x");
        // Escaped braces and an escaped backslash become literal characters.
        QTest::newRow("Zeichen mit Schrägstrich")
            << QStringLiteral("{\\rtf1 a\\{b\\}c\\\\d}") << QStringLiteral("a{b}c\\d");
        // Groups marked with \*, the info group and the pict group are dropped with their content,
        // so only the text outside them remains.
        QTest::newRow("Ziele ausgelassen")
            << QStringLiteral("{\\rtf1{\\*\\generator Msftedit;}{\\info{\\author X}}Text{\\pict\\pngblip 89504e47}.}")
            << QStringLiteral("Text.");
    }

    void rtfBecomesPlainText()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QCOMPARE(koerperText(rtf), text);
    }

    // A short body must fit on one page of 1728 x 2292 pixels that carries more than 1000 dark
    // pixels.
    void coverPageRendersTheTextOnFaxPages()
    {
        faxserver::DeckblattInhalt inhalt{QStringLiteral("Kaiser"),
                                          QStringLiteral("Baustoffe GmbH"),
                                          QStringLiteral("0711 1"),
                                          QStringLiteral("mueller"),
                                          QStringLiteral("Angebot"),
                                          QDateTime(QDate(2026, 5, 4), QTime(9, 30)),
                                          QStringLiteral("{\\rtf1 kurz\\par}")};
        const QList<QImage> kurz = faxserver::DeckblattRendern(inhalt);
        QCOMPARE(kurz.size(), 1);
        QCOMPARE(kurz.first().size(), QSize(1728, 2292));
        QVERIFY(darkPixels(kurz.first()) > 1000);
        // 150 separate paragraphs must spill onto at least a second page, and the last page must
        // still carry text.
        inhalt.rtf = QStringLiteral("{\\rtf1 ") + QStringLiteral("Zeile\\par ").repeated(150) + QLatin1Char('}');
        const QList<QImage> lang = faxserver::DeckblattRendern(inhalt);
        QVERIFY(lang.size() >= 2);
        QVERIFY(darkPixels(lang.last()) > 100);
    }

    void commandLineRoundTrip()
    {
        FaxTestServer server;
        // create prints the spool directory; a second create keeps what is there.
        Lauf l = simulator({QStringLiteral("create"), QStringLiteral("ZWEI"), QStringLiteral("schulz")});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.aus.trimmed(), server.wurzel() + QStringLiteral("/ZWEI"));
        QCOMPARE(simulator({QStringLiteral("adduser"), QStringLiteral("ZWEI"), QStringLiteral("Wagner")}).code, 0);
        QCOMPARE(simulator({QStringLiteral("create"), QStringLiteral("ZWEI")}).code, 0);
        Spool zwei(server.wurzel() + QStringLiteral("/ZWEI"));
        // The test expects vermittlung first, then the users in the order they were added, with
        // "Wagner" stored as "wagner". The second create without a user left them in place.
        QCOMPARE(zwei.benutzer(),
                 (QStringList{QStringLiteral("vermittlung"), QStringLiteral("schulz"), QStringLiteral("wagner")}));

        // receive prints the id of the new message, which must be positive. The --pages value 2
        // reappears in the list output below.
        l = simulator({QStringLiteral("receive"), FaxTestServer::Name, QStringLiteral("--user"),
                       QStringLiteral("meier"), QStringLiteral("--sender"), QStringLiteral("0711 4711"),
                       QStringLiteral("--pages"), QStringLiteral("2"), QStringLiteral("--text"),
                       QStringLiteral("Lieferschein")});
        QCOMPARE(l.code, 0);
        const qint32 empfangen = l.aus.trimmed().toInt();
        QVERIFY(empfangen > 0);

        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const qint32 eins = sendeEins(*s, QStringLiteral("eins"));
        const qint32 zwei_ = sendeEins(*s, QStringLiteral("zwei"));
        // transmit --id acts on that message only. It prints the id, the message ends at status 3
        // and the recipient's transmission status is the --result value 9. The other queued
        // message stays at status 0.
        l = simulator({QStringLiteral("transmit"), FaxTestServer::Name, QStringLiteral("--id"), QString::number(zwei_),
                       QStringLiteral("--result"), QStringLiteral("9")});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.aus.trimmed().toInt(), zwei_);
        QCOMPARE(s->MessageById(eins).Status(), 0);
        QCOMPARE(s->MessageById(zwei_).Status(), 3);
        QCOMPARE(s->MessageById(zwei_).Recipients().Item(1).TransmissionStatus(), 9);

        l = simulator({QStringLiteral("list"), FaxTestServer::Name});
        QCOMPARE(l.code, 0);
        // list prints one tab-separated line per message. The received fax shows owner meier,
        // folder Inbox, unread, its 2 pages and the sender number. The sent fax shows status 3,
        // read, its subject and the recipient with transmission status 9.
        QVERIFY(l.aus.contains(QStringLiteral("%1\tmeier\tInbox\t1\tungelesen\t2\t0711 4711").arg(empfangen)));
        QVERIFY(l.aus.contains(
            QStringLiteral("%1\tmueller\tSent Items\t3\tgelesen\t1\tmueller\tzwei\tKaiser, 0711 1, 9, ").arg(zwei_)));

        // Without --result the output must be exactly the id of eins, since toInt would fail on
        // two lines. So zwei, already transmitted, is not sent again, and eins ends at status 1.
        l = simulator({QStringLiteral("transmit"), FaxTestServer::Name, QStringLiteral("--all")});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.aus.trimmed().toInt(), eins);
        QCOMPARE(s->MessageById(eins).Status(), 1);
    }

    // Each case pairs arguments with the expected exit code and a fragment of stderr. Code 1 is
    // expected for an unknown user, a list on another name, a message id that does not exist and
    // an unreadable --file. Code 2 is expected for --result 0 with --all, transmit without --id or
    // --all, and an unknown command.
    void commandLineErrors()
    {
        FaxTestServer server;
        const struct {
            QStringList args;
            int code;
            const char *meldung;
        } faelle[] = {
            {{QStringLiteral("receive"), FaxTestServer::Name, QStringLiteral("--user"), QStringLiteral("niemand"),
              QStringLiteral("--sender"), QStringLiteral("x")},
             1,
             "Fehler -2147217152"},
            {{QStringLiteral("list"), QStringLiteral("FEHLT")}, 1, "Fehler -2147217151"},
            {{QStringLiteral("transmit"), FaxTestServer::Name, QStringLiteral("--id"), QStringLiteral("99")}, 1, "99"},
            {{QStringLiteral("transmit"), FaxTestServer::Name, QStringLiteral("--all"), QStringLiteral("--result"),
              QStringLiteral("0")},
             2,
             "Ergebnis"},
            {{QStringLiteral("transmit"), FaxTestServer::Name}, 2, "--all"},
            {{QStringLiteral("fliegen"), FaxTestServer::Name}, 2, "unbekannter Befehl"},
            {{QStringLiteral("receive"), FaxTestServer::Name, QStringLiteral("--user"), QStringLiteral("meier"),
              QStringLiteral("--sender"), QStringLiteral("x"), QStringLiteral("--file"),
              QStringLiteral("/gibt/es/nicht.tif")},
             1,
             "kein lesbares Bild"},
        };
        for (const auto &f : faelle) {
            const Lauf l = simulator(f.args);
            // The failure message shows the arguments, the actual code and stderr, so each failing
            // case can be told apart.
            QVERIFY2(l.code == f.code && l.fehler.contains(QString::fromUtf8(f.meldung)),
                     qPrintable(f.args.join(QLatin1Char(' ')) + QStringLiteral(" -> %1 ").arg(l.code) + l.fehler));
        }
    }

    // A two-page rendered test fax, written as a TIFF file, must arrive as a message whose
    // attachment still holds both pages at the 1728-pixel fax width.
    void receiveFromATiffFileKeepsItsPages()
    {
        FaxTestServer server;
        QTemporaryDir dir;
        const QString tif = dir.filePath(QStringLiteral("eingang.tif"));
        Spool::dateiSchreiben(tif, faxserver::FaxTiff(faxserver::TestfaxRendern(QStringLiteral("Seite"), 2)));
        const Lauf l = simulator({QStringLiteral("receive"), FaxTestServer::Name, QStringLiteral("--user"),
                                  QStringLiteral("mueller"), QStringLiteral("--sender"), QStringLiteral("Lieferant"),
                                  QStringLiteral("--file"), tif});
        QCOMPARE(l.code, 0);
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const FaxMessage m = s->MessageById(l.aus.trimmed().toInt());
        QCOMPARE(m.PageCount(), 2);
        const QString kopie = dir.filePath(QStringLiteral("kopie"));
        // Attachments, like Recipients, are addressed from Item(1) for the first entry.
        m.Attachments().Item(1).SaveToFile(kopie);
        QCOMPARE(faxserver::TiffSeiten(kopie), 2);
        const QList<QImage> seiten = faxserver::BildSeitenLesen(kopie);
        QCOMPARE(seiten.size(), 2);
        QCOMPARE(seiten.first().width(), 1728);
    }

    // A fax in standard resolution (204 x 98 dpi) is stored as it came: its
    // lines and its resolution, not as fine resolution (a squashed page).
    // A fine-resolution fax stays fine.
    void receiveKeepsTheResolution_data()
    {
        QTest::addColumn<int>("zeilenJeZoll");
        QTest::newRow("standard") << 98;
        QTest::newRow("fine") << 196;
    }
    void receiveKeepsTheResolution()
    {
        QFETCH(int, zeilenJeZoll);
        // An A4 page has 1145 lines at 98 lines per inch. The count scales linearly, so 196 gives
        // 1145 * 196 / 98 = 2290 lines.
        const int zeilen = 1145 * zeilenJeZoll / 98; // an A4 page
        QImage seite(faxserver::FaxBreite, zeilen, QImage::Format_RGB32);
        seite.fill(Qt::white);
        // Dots per metre are dpi / 0.0254; for example, 98 / 0.0254 ≈ 3858.
        seite.setDotsPerMeterX(qRound(faxserver::FaxDpiX / 0.0254));
        seite.setDotsPerMeterY(qRound(zeilenJeZoll / 0.0254));
        // An inch square of black at the top left.
        for (int y = 0; y < zeilenJeZoll; ++y) {
            for (int x = 0; x < faxserver::FaxDpiX; ++x) {
                seite.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        FaxTestServer server;
        QTemporaryDir dir;
        const QString tif = dir.filePath(QStringLiteral("eingang.tif"));
        // The page goes in with its own vertical resolution, so the simulator receives a
        // standard-resolution TIFF in the 98 row.
        Spool::dateiSchreiben(tif, faxserver::FaxTiff({seite}));
        const Lauf l = simulator({QStringLiteral("receive"), FaxTestServer::Name, QStringLiteral("--user"),
                                  QStringLiteral("mueller"), QStringLiteral("--sender"), QStringLiteral("Lieferant"),
                                  QStringLiteral("--file"), tif});
        QCOMPARE(l.code, 0);
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const QString kopie = dir.filePath(QStringLiteral("kopie"));
        s->MessageById(l.aus.trimmed().toInt()).Attachments().Item(1).SaveToFile(kopie);
        const QList<QImage> gespeichert = faxserver::BildSeitenLesen(kopie);
        QCOMPARE(gespeichert.size(), 1);
        const QImage &b = gespeichert.first();
        // Size, both resolutions and the exact pixel count of the black square (FaxDpiX *
        // zeilenJeZoll) must all survive. A standard page is therefore neither stretched nor
        // resampled.
        QCOMPARE(b.size(), seite.size());
        QCOMPARE(qRound(b.dotsPerMeterX() * 0.0254), faxserver::FaxDpiX);
        QCOMPARE(qRound(b.dotsPerMeterY() * 0.0254), zeilenJeZoll);
        QCOMPARE(darkPixels(b), faxserver::FaxDpiX * zeilenJeZoll);
    }

    void daemonTransmitsWhatIsQueued()
    {
        FaxTestServer server;
        QProcess daemon;
        // --interval 1 makes the daemon check for queued messages every second, and --result 21 is
        // the transmission status it records.
        daemon.start(QStringLiteral(FAXSERVER),
                     {QStringLiteral("daemon"), FaxTestServer::Name, QStringLiteral("--interval"), QStringLiteral("1"),
                      QStringLiteral("--result"), QStringLiteral("21")});
        QVERIFY(daemon.waitForStarted());
        auto s = FaxTestServer::anmelden(QStringLiteral("meier"));
        const qint32 id = sendeEins(*s, QStringLiteral("vom Daemon"));
        // Polls for up to 30 s until the daemon has moved the message away from status 0.
        QTRY_VERIFY_WITH_TIMEOUT(s->MessageById(id).Status() != 0, 30000);
        QCOMPARE(s->MessageById(id).Status(), 3);
        QCOMPARE(s->MessageById(id).Recipients().Item(1).TransmissionStatus(), 21);
        // terminate asks the daemon to stop. It must then end normally with code 0, and its stdout
        // must mention the transmitted id.
        daemon.terminate();
        QVERIFY(daemon.waitForFinished(10000));
        QCOMPARE(daemon.exitStatus(), QProcess::NormalExit);
        QCOMPARE(daemon.exitCode(), 0);
        QVERIFY(QString::fromUtf8(daemon.readAllStandardOutput()).contains(QString::number(id)));
    }
};

VELMARISK_TEST_MAIN(TstFaxserverSimulator)
#include "tst_faxserversimulator.moc"
