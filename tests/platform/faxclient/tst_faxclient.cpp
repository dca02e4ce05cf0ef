/*
 * Exercises the fax client end to end against a simulated server spool that init builds fresh for
 * every test slot and cleanup removes. Tests log on through FaxSession, send with the senden
 * helper, let the simulator transmit or receive faxes, and read results back through folders,
 * 1-based lists and MessageById. Sessions are often new ones, to show that the state lives in the
 * spool. Several tests change the spool on disk directly, through Spool or plain file operations,
 * and announce the Qt warnings that reading must then give for damaged, linked, moved or rewritten
 * records. Locking and message numbering are checked with a forked lock holder and with two helper
 * processes sending at once.
 */
#include "FaxTestServer.h"
#include "FaxTiff.h"
#include "TestMain.h"

#include "faxclient/FaxSpool.h"
#include "runtime/Uhr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

using namespace faxclient;

namespace {
// Default body for senden. Tests compare Body() against it, so the text must come back through the
// spool unchanged.
const QString Rtf = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Sehr geehrte Damen und Herren,\\par anbei das Angebot.\\par}");

// One recipient: the fields go unchanged into setName, setName2 and setFaxNumber, and an empty
// QString is passed on as it is.
struct Empfaenger {
    QString name, name2, nummer;
};

// A send in the order the program uses.
FaxMessage senden(FaxSession &s, const QString &betreff, const QList<Empfaenger> &empfaenger,
                  const QStringList &anhaenge = {}, const QString &body = Rtf)
{
    FaxMessage m = s.NewMessage();
    const FaxProfiles profile = s.Profiles();
    // Profiles count from 1. The first one flagged default is set, and if no profile is flagged,
    // setProfile is never called.
    for (int i = 1; i <= profile.Count(); ++i) {
        if (profile.Item(i).IsDefault()) {
            m.setProfile(profile.Item(i));
            break;
        }
    }
    m.setSubject(betreff);
    m.setBody(body);
    for (const auto &e : empfaenger) {
        // The fields set on the handle that Add returns reach the sent message, as the read-back
        // in the first test shows.
        FaxRecipient r = m.Recipients().Add();
        r.setName(e.name);
        r.setName2(e.name2);
        r.setFaxNumber(e.nummer);
    }
    for (const QString &a : anhaenge) {
        m.Attachments().Add(a, 0, 0);
    }
    // Send gives the message its Id. A refused send leaves the Id at 0, as sendRefusals checks.
    m.Send();
    return m;
}

// Finds a top-level folder by its exact name. A missing folder throws std::runtime_error, not
// FaxError, so fehlerNummer does not catch it.
FaxFolder ordner(FaxSession &s, const QString &name)
{
    const FaxFolders unter = s.RootFolder().SubFolders();
    for (int i = 1; i <= unter.Count(); ++i) {
        if (unter.Item(i).Name() == name) {
            return unter.Item(i);
        }
    }
    throw std::runtime_error("Ordner fehlt");
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    // A missing or unreadable file yields an empty array, so a comparison fails instead of
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    // QVERIFY can only return from this helper. A failed open marks the test failed, and the
    // calling test continues after the call.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Fields from the first TIFF directory. Zeros remain when the file cannot be opened or a tag is
// absent.
struct TiffKopf {
    int kompression = 0;
    int breite = 0;
    float xdpi = 0, ydpi = 0;
};

TiffKopf tiffKopf(const QString &pfad)
{
    TiffKopf k;
    TIFF *t = TIFFOpen(QFile::encodeName(pfad).constData(), "r");
    if (!t) {
        return k;
    }
    // libtiff writes COMPRESSION as a uint16_t and IMAGEWIDTH as a uint32_t through the variadic
    // pointers, so these locals need exactly those types before they are widened into the int
    // fields. The resolutions are float tags and go straight into k.
    uint16_t c = 0;
    uint32_t w = 0;
    TIFFGetField(t, TIFFTAG_COMPRESSION, &c);
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &k.xdpi);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &k.ydpi);
    k.kompression = c;
    k.breite = int(w);
    TIFFClose(t);
    return k;
}
} // namespace

class TstFaxclient : public QObject
{
    Q_OBJECT
private slots:
    // Each slot gets its own FaxTestServer, with a new temporary spool and environment variable.
    // m_dateien lives as long as the test object, so files written there remain across slots.
    void init()
    {
        m_server = std::make_unique<FaxTestServer>();
        QVERIFY(m_dateien.isValid());
    }
    // Destroying the server unsets the variable and lets its temporary directory go before the
    // next init.
    void cleanup() { m_server.reset(); }

    void sentMessageReadsBackInAnotherSession()
    {
        const QString pdf = m_dateien.filePath(QStringLiteral("angebot.PDF"));
        const QString ohneEndung = m_dateien.filePath(QStringLiteral("scan"));
        schreiben(pdf, "%PDF-1.4 Angebot");
        // The explicit length of 6 keeps the NUL and control bytes, which a plain literal would
        // cut off at the first NUL. The file has no extension, so its FileType is expected to be
        // empty.
        schreiben(ohneEndung, QByteArray("\0\1\2roh", 6));
        qint32 id = 0;
        {
            auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
            FaxMessage m = s->NewMessage();
            // An unsent message has Id 0.
            QCOMPARE(m.Id(), 0);
            // The subject holds non-ASCII characters and the first name has spaces at both ends.
            // The read-back expects both to come back exactly.
            m = senden(
                *s, QStringLiteral("Angebot 4711 \u2013 Öl"),
                {{QStringLiteral(" Herr Kaiser "), QStringLiteral("Baustoffe GmbH"), QStringLiteral("0711/123-45")},
                 {QStringLiteral("persönlich"), QString(), QStringLiteral("089 1")}},
                {pdf, ohneEndung});
            // The id is carried out of the block, so the sending session is destroyed before the
            // read-back.
            id = m.Id();
            QVERIFY(id > 0);
        }
        QFile::remove(pdf); // the server keeps its own copy

        // The second log-on spells the user name in a different case, yet sees the same messages.
        auto s = FaxTestServer::anmelden(QStringLiteral("MUELLER")); // user names are not case-sensitive
        const FaxFolders unter = s->RootFolder().SubFolders();
        // The folder order is fixed: Sent Items is item 1 and Inbox is item 2.
        QCOMPARE(unter.Count(), 2);
        QCOMPARE(unter.Item(1).Name(), QStringLiteral("Sent Items"));
        QCOMPARE(unter.Item(2).Name(), QStringLiteral("Inbox"));
        QCOMPARE(ordner(*s, QStringLiteral("Inbox")).Messages().Count(), 0);
        const FaxMessages gesendet = ordner(*s, QStringLiteral("Sent Items")).Messages();
        QCOMPARE(gesendet.Count(), 1);
        // The same checks run on the message from the listing and on the one fetched by id, so
        // both paths must give identical data.
        for (const FaxMessage &m : {gesendet.Item(1), s->MessageById(id)}) {
            QCOMPARE(m.Id(), id);
            QCOMPARE(m.Subject(), QStringLiteral("Angebot 4711 \u2013 Öl"));
            QCOMPARE(m.Body(), Rtf);
            QCOMPARE(m.Sender(), QStringLiteral("mueller"));
            // Before any transmission, the message and recipient statuses are 0 and the
            // transmission time is invalid.
            QCOMPARE(m.Status(), 0);
            QVERIFY(m.Profile().has_value());
            QVERIFY(m.Profile()->IsDefault());
            QCOMPARE(m.RecipientCount(), 2);
            const FaxRecipient r = m.Recipients().Item(1);
            QCOMPARE(r.Name(), QStringLiteral(" Herr Kaiser "));
            QCOMPARE(r.Name2(), QStringLiteral("Baustoffe GmbH"));
            QCOMPARE(r.FaxNumber(), QStringLiteral("0711/123-45"));
            QCOMPARE(r.TransmissionStatus(), 0);
            QVERIFY(!r.TransmissionTime().isValid());
            QCOMPARE(m.Recipients().Item(2).Name(), QStringLiteral("persönlich"));
            QCOMPARE(m.Attachments().Count(), 2);
            QCOMPARE(m.DocumentCount(), 3); // two attachments and the cover page
            QCOMPARE(m.Attachments().Item(1).FileType(), QStringLiteral("pdf"));
            QCOMPARE(m.Attachments().Item(2).FileType(), QString());
        }
        const FaxMessage m = gesendet.Item(1);
        const QString ziel = m_dateien.filePath(QStringLiteral("Anhang_1.pdf"));
        // The saved content comes back although the source PDF was removed above, so SaveToFile
        // reads the spool's copy.
        m.Attachments().Item(1).SaveToFile(ziel);
        QCOMPARE(lesen(ziel), QByteArray("%PDF-1.4 Angebot"));
        m.Attachments().Item(2).SaveToFile(ziel); // overwrites
        QCOMPARE(lesen(ziel), QByteArray("\0\1\2roh", 6));

        // Sent messages are fixed; items count from 1.
        QCOMPARE(fehlerNummer([&] { FaxMessage(m).setSubject(QStringLiteral("x")); }), Fehler::BereitsGesendet);
        // With two recipients, Item(3) is out of range, and Item(0) is too. Valid indices run from
        // 1 to Count.
        QCOMPARE(fehlerNummer([&] { m.Recipients().Item(3); }), Fehler::IndexUngueltig);
        QCOMPARE(fehlerNummer([&] { m.Attachments().Item(0); }), Fehler::IndexUngueltig);

        // Another user sees none of it.
        auto meier = FaxTestServer::anmelden(QStringLiteral("meier"));
        // The second user has separate folders. MessageById does not reach another user's message
        // and reports the id as unknown.
        QCOMPARE(ordner(*meier, QStringLiteral("Sent Items")).Messages().Count(), 0);
        QCOMPARE(fehlerNummer([&] { meier->MessageById(id); }), Fehler::NachrichtUnbekannt);
    }

    void messageWithoutDefaultProfileOrBody()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        FaxMessage m = s->NewMessage();
        m.setSubject(QStringLiteral("ohne"));
        m.Recipients().Add().setFaxNumber(QStringLiteral("1"));
        // Sent without a profile, a body or an attachment.
        m.Send();
        const FaxMessage zurueck = s->MessageById(m.Id());
        // No profile was set, so the optional is empty. The document count is 0, so no cover page
        // is counted here either, unlike the 3 in the first test.
        QVERIFY(!zurueck.Profile().has_value());
        QCOMPARE(zurueck.DocumentCount(), 0);
    }

    void transmitSetsStateResultTimeAndCoverPage()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const QString tif = m_dateien.filePath(QStringLiteral("zwei.tif"));
        // Two blank pages from the simulator make a two-page TIFF attachment.
        schreiben(tif, faxserver::FaxTiff({faxserver::LeereFaxSeite(), faxserver::LeereFaxSeite()}));
        QString langerText = QStringLiteral("{\\rtf1 ");
        // 120 lines of RTF, enough for the rendered cover page to run past one page.
        for (int i = 0; i < 120; ++i) {
            langerText += QStringLiteral("Zeile %1\\par ").arg(i);
        }
        langerText += QLatin1Char('}');
        const qint32 gut =
            senden(*s, QStringLiteral("gut"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {tif}).Id();
        const qint32 schlecht = senden(*s, QStringLiteral("schlecht"),
                                       {{QStringLiteral("B"), QStringLiteral("B GmbH"), QStringLiteral("2")},
                                        {QStringLiteral("C"), QString(), QStringLiteral("3")}},
                                       {}, langerText)
                                    .Id();
        const QString deckblatt = m_dateien.filePath(QStringLiteral("CoverPage.tif"));
        // Saving a cover page before the server has transmitted fails with DateiFehler.
        QCOMPARE(fehlerNummer([&] { s->MessageById(gut).Recipients().Item(1).SaveCoverPage(deckblatt); }),
                 Fehler::DateiFehler); // not rendered before the server transmits

        // The id selects the message, and Uebertragen returns the ids it handled. The second value
        // reappears as each recipient's TransmissionStatus: 1 here, 34 for the next call.
        QCOMPARE(faxserver::Uebertragen(FaxTestServer::Name, {gut, 1, 0}), QList<qint32>{gut});
        // With no id, the next queued message is taken. With the first message already out of the
        // queue, that is the second one.
        QCOMPARE(faxserver::Uebertragen(FaxTestServer::Name, {std::nullopt, 34, 0}), QList<qint32>{schlecht});
        QCOMPARE(fehlerNummer([&] {
                     faxserver::Uebertragen(FaxTestServer::Name, {gut, 1, 0});
                 }),
                 Fehler::NachrichtUnbekannt); // no longer queued

        // The message status after the transmission with 1 is checked alongside the recipient's
        // status and time.
        const FaxMessage g = s->MessageById(gut);
        QCOMPARE(g.Status(), 1);
        QCOMPARE(g.Recipients().Item(1).TransmissionStatus(), 1);
        QVERIFY(g.Recipients().Item(1).TransmissionTime().isValid());
        g.Recipients().Item(1).SaveCoverPage(deckblatt);
        // The cover page is its own one-page TIFF. PageCount adds the attachment's two pages,
        // giving 3.
        QCOMPARE(faxserver::TiffSeiten(deckblatt), 1);
        QCOMPARE(g.PageCount(), 3); // cover page and the two pages of the attachment
        // The expected header is Group 4 compression, width 1728, and 204 by 196 dpi. tiffKopf
        // returns zeros for a file it cannot open, so these checks also catch a missing file.
        const TiffKopf kopf = tiffKopf(deckblatt);
        QCOMPARE(kopf.kompression, int(COMPRESSION_CCITTFAX4));
        QCOMPARE(kopf.breite, 1728);
        QCOMPARE(kopf.xdpi, 204.0f);
        QCOMPARE(kopf.ydpi, 196.0f);

        // Item(2) because the listing is in number order and this message was sent second.
        const FaxMessage f = ordner(*s, QStringLiteral("Sent Items")).Messages().Item(2);
        QCOMPARE(f.Id(), schlecht);
        QCOMPARE(f.Status(), 3);
        QCOMPARE(f.Recipients().Item(1).TransmissionStatus(), 34);
        // The second recipient's cover page carries the long text. With no attachment, the
        // message's PageCount equals the pages of that cover page.
        f.Recipients().Item(2).SaveCoverPage(deckblatt);
        QVERIFY(faxserver::TiffSeiten(deckblatt) >= 2); // the long text runs on
        QCOMPARE(f.PageCount(), faxserver::TiffSeiten(deckblatt));
    }

    void receivedFaxesAndPersistentReadFlag()
    {
        const QString png = m_dateien.filePath(QStringLiteral("brief.png"));
        // A 600x800 white image, saved as PNG, becomes the document of the second received fax.
        QImage bild(600, 800, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QVERIFY(bild.save(png));
        // Received at exactly midnight: the time survives the store unchanged.
        const QDateTime mitternacht(QDate(2026, 3, 2), QTime(0, 0, 0));
        // The clock sits in an optional so it can be dropped after both receipts. While it exists,
        // the receipt time comes out as the value it was given, as the comparison with mitternacht
        // shows.
        std::optional<runtime::FesteUhr> uhr(std::in_place, mitternacht);
        // With no file given, the stored document is a three-page TIFF, matching the fifth value.
        // The sixth value reappears as the recipient's TransmissionStatus, for example 7 for the
        // second fax.
        const qint32 erstes = faxserver::Empfangen(
            FaxTestServer::Name, {QStringLiteral("mueller"), QStringLiteral("0711 999"), QString(), QString(), 3, 1});
        const qint32 zweites = faxserver::Empfangen(
            FaxTestServer::Name, {QStringLiteral("mueller"), QStringLiteral("Lieferant"), png, QString(), 1, 7});
        uhr.reset();
        {
            auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
            const FaxMessages eingang = ordner(*s, QStringLiteral("Inbox")).Messages();
            QCOMPARE(eingang.Count(), 2);
            FaxMessage m = eingang.Item(1);
            QCOMPARE(m.Id(), erstes);
            QCOMPARE(m.Sender(), QStringLiteral("0711 999"));
            // A received fax has no subject and exactly one document, a TIFF.
            QCOMPARE(m.Subject(), QString());
            QCOMPARE(m.PageCount(), 3);
            QCOMPARE(m.Status(), 1);
            QVERIFY(m.Unread());
            QCOMPARE(m.DocumentCount(), 1);
            QCOMPARE(m.Attachments().Item(1).FileType(), QStringLiteral("tif"));
            QCOMPARE(m.Recipients().Item(1).TransmissionTime(), mitternacht);
            const QString ziel = m_dateien.filePath(QStringLiteral("image"));
            // The target name has no extension. The check reads the saved file as a Group 4 TIFF
            // of three pages.
            m.Attachments().Item(1).SaveToFile(ziel);
            QCOMPARE(faxserver::TiffSeiten(ziel), 3);
            QCOMPARE(tiffKopf(ziel).kompression, int(COMPRESSION_CCITTFAX4));
            // Clearing the flag is written to the spool, which the new session below reads.
            m.setUnread(false);
            QCOMPARE(eingang.Item(2).Recipients().Item(1).TransmissionStatus(), 7);
            QCOMPARE(eingang.Item(2).PageCount(), 1);
        }
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        // The first fax is read and the second is still unread. Only the message that changed is
        // affected.
        QVERIFY(!s->MessageById(erstes).Unread());
        QVERIFY(s->MessageById(zweites).Unread());
        // Setting the flag on a temporary returned by MessageById still reaches the spool, as the
        // fresh listing shows.
        s->MessageById(erstes).setUnread(true);
        QVERIFY(ordner(*s, QStringLiteral("Inbox")).Messages().Item(1).Unread());
        // Receiving for a user the server does not know throws UnbekannterBenutzer.
        QCOMPARE(fehlerNummer([] {
                     faxserver::Empfangen(FaxTestServer::Name,
                                          {QStringLiteral("niemand"), QStringLiteral("x"), QString(), QString(), 1, 1});
                 }),
                 Fehler::UnbekannterBenutzer);
    }

    // Messages of two listings share what the folder kept; the read flag set
    // through one changes that one (and its copies) and the spool, not the
    // message the other listing handed out.
    void readFlagOfOneListingLeavesTheOther()
    {
        // The clock is placed a minute ahead, so files count as settled and a listing may reuse
        // what it kept.
        const runtime::FesteUhr uhr(QDateTime::currentDateTime().addSecs(60));
        const qint32 id = faxserver::Empfangen(
            FaxTestServer::Name, {QStringLiteral("mueller"), QStringLiteral("0711 999"), QString(), QString(), 1, 1});
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const FaxMessage erste = ordner(*s, QStringLiteral("Inbox")).Messages().Item(1);
        // A second, independent listing of the same folder, plus a copy of its message.
        FaxMessage zweite = ordner(*s, QStringLiteral("Inbox")).Messages().Item(1);
        const FaxMessage kopie = zweite;
        QCOMPARE(zweite.Id(), id);
        QVERIFY(erste.Unread());

        // The change through the second listing shows in its copy. The message from the first
        // listing keeps its old flag, while a new listing and MessageById see the flag cleared.
        zweite.setUnread(false);
        QVERIFY(!kopie.Unread());
        QVERIFY(erste.Unread());
        QCOMPARE(erste.Sender(), QStringLiteral("0711 999"));
        QVERIFY(!ordner(*s, QStringLiteral("Inbox")).Messages().Item(1).Unread());
        QVERIFY(!s->MessageById(id).Unread());
    }

    void logonErrors()
    {
        struct Fall {
            const char *server;
            const char *benutzer;
            int nummer;
        };
        // A server directory whose server.json is not JSON. Logging on to it must fail like
        // logging on to a missing server.
        const QString kaputt = m_server->wurzel() + QStringLiteral("/KAPUTT");
        QDir().mkpath(kaputt);
        schreiben(kaputt + QStringLiteral("/server.json"), "{ nicht json");
        // The byte arrays outlive the table, so the constData pointers stored in it stay valid.
        const QByteArray absolut = m_server->spool().toUtf8();
        const QByteArray kaputtPfad = kaputt.toUtf8();
        // The cases are an unknown user, the switchboard account, a different case of a user name,
        // the spool's absolute path as server, an unknown server, a relative path, an empty name
        // and the broken server. Only the expected number is compared.
        const Fall faelle[] = {
            {"TESTSRV", "schulz", Fehler::UnbekannterBenutzer},
            {"TESTSRV", "vermittlung", 0},
            {"TESTSRV", "Meier", 0},
            {absolut.constData(), "mueller", 0},
            {"GIBTESNICHT", "mueller", Fehler::ServerNichtErreichbar},
            {"../TESTSRV", "mueller", Fehler::ServerNichtErreichbar},
            {"", "mueller", Fehler::ServerNichtErreichbar},
            {kaputtPfad.constData(), "mueller", Fehler::ServerNichtErreichbar},
        };
        for (const Fall &f : faelle) {
            FaxSession s;
            QString beschreibung;
            const int nummer = fehlerNummer(
                [&] { s.Logon(QString::fromUtf8(f.server), QString::fromUtf8(f.benutzer), QString()); }, &beschreibung);
            // On a mismatch, the message names the server, the user and the number that came back.
            QVERIFY2(nummer == f.nummer, qPrintable(QStringLiteral("%1/%2: %3").arg(f.server, f.benutzer).arg(nummer)));
            // Every failure must carry a non-empty description.
            QVERIFY(nummer == 0 || !beschreibung.isEmpty());
        }
        // The raw value of this error number is fixed, so changing the constant fails here.
        QCOMPARE(Fehler::UnbekannterBenutzer, -2147217152);

        // The switchboard account is known even when the user list is gone.
        QVERIFY(QFile::remove(m_server->spool() + QStringLiteral("/users.json")));
        // With users.json removed, only the switchboard account can still log on.
        QCOMPARE(fehlerNummer([] { FaxTestServer::anmelden(QStringLiteral("vermittlung")); }), 0);

        // Without log-on, and after log-off, nothing reaches the server.
        FaxSession s;
        // Without a log-on, the first call that needs the server fails.
        QCOMPARE(fehlerNummer([&] { s.RootFolder(); }), Fehler::NichtAngemeldet);
        s.Logon(FaxTestServer::Name, QStringLiteral("vermittlung"), QString());
        FaxMessage neu = s.NewMessage();
        neu.Recipients().Add();
        FaxFolder wurzel = s.RootFolder();
        // Logoff also cuts off objects obtained before it: the folder and the unsent message both
        // fail afterwards.
        s.Logoff();
        QCOMPARE(fehlerNummer([&] { wurzel.SubFolders(); }), Fehler::NichtAngemeldet);
        QCOMPARE(fehlerNummer([&] { neu.Send(); }), Fehler::NichtAngemeldet);
        // CreateObject rejects an unknown name with ObjektErstellung and returns an object for the
        // name checked below.
        QCOMPARE(fehlerNummer([] { CreateObject(QStringLiteral("fax.andere")); }), Fehler::ObjektErstellung);
        QVERIFY(CreateObject(QStringLiteral("facsys.faxsession")));
    }

    void sendRefusals()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        FaxMessage ohne = s->NewMessage();
        ohne.setSubject(QStringLiteral("ohne Empfänger"));
        QString beschreibung;
        // The refusal comes with a fixed German description, and the Id stays 0.
        QCOMPARE(fehlerNummer([&] { ohne.Send(); }, &beschreibung), Fehler::KeinEmpfaenger);
        QCOMPARE(beschreibung, QStringLiteral("Die Nachricht hat keinen Empfänger."));
        QCOMPARE(ohne.Id(), 0);
        // A missing file is refused when it is added, before any Send.
        QCOMPARE(fehlerNummer([&] { ohne.Attachments().Add(m_dateien.filePath(QStringLiteral("fehlt.tif")), 0, 0); }),
                 Fehler::DateiFehler);

        // A spool that cannot be written (also for root): its work folder is a file.
        const QString tmp = m_server->spool() + QStringLiteral("/tmp");
        // Replacing the work folder with a file makes writes fail even for a process that could
        // write anywhere.
        QVERIFY(QDir(tmp).removeRecursively());
        schreiben(tmp, "kein Verzeichnis");
        FaxMessage m = s->NewMessage();
        m.Recipients().Add().setFaxNumber(QStringLiteral("1"));
        // Send fails with SpoolSchreibfehler and leaves neither an Id nor a listed message.
        QCOMPARE(fehlerNummer([&] { m.Send(); }, &beschreibung), Fehler::SpoolSchreibfehler);
        QVERIFY(!beschreibung.isEmpty());
        QCOMPARE(m.Id(), 0);
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 0);
    }

    void damagedMessageIsReportedAndSkipped()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        QList<qint32> ids;
        for (int i = 0; i < 4; ++i) {
            const QString datei = m_dateien.filePath(QStringLiteral("a%1.txt").arg(i));
            schreiben(datei, "x");
            ids << senden(*s, QString::number(i), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {datei})
                       .Id();
        }
        // A Spool on the same path gives each message's directory, so the test can damage records
        // directly.
        Spool spool(m_server->spool());
        const auto verzeichnis = [&](qint32 id) {
            return spool.nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, id);
        };
        // The second message gets a truncated record, and the third loses its attachment file.
        schreiben(verzeichnis(ids[1]) + QStringLiteral("/message.json"), "{ halb geschrieben");
        QVERIFY(QFile::remove(verzeichnis(ids[2]) + QStringLiteral("/anhang-1.txt")));
        // What a crash leaves behind: a half-built message in the work folder.
        QDir().mkpath(m_server->spool() + QStringLiteral("/tmp/neu-abgebrochen"));
        // Listing and numbering must still give the results below with this leftover in place.
        schreiben(m_server->spool() + QStringLiteral("/tmp/neu-abgebrochen/message.json"), "{");

        // Announces one expected warning. The id is padded with zeros to ten digits, for example 2
        // becomes 0000000002, and grund, when not empty, must follow it.
        const auto warnung = [](qint32 id, const QString &grund) {
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(
                    QStringLiteral("Nachricht .*%1 ist beschädigt.*%2").arg(id, 10, 10, QLatin1Char('0')).arg(grund)));
        };
        // Two warnings are announced for the listing. Each read reports again, so one more is
        // announced before MessageById.
        warnung(ids[1], QString());
        warnung(ids[2], QStringLiteral("anhang-1.txt fehlt"));
        const FaxMessages liste = ordner(*s, QStringLiteral("Sent Items")).Messages();
        // Both damaged messages are skipped, and the listing keeps the first and fourth in number
        // order.
        QCOMPARE(liste.Count(), 2);
        QCOMPARE(liste.Item(1).Id(), ids[0]);
        QCOMPARE(liste.Item(2).Id(), ids[3]);
        warnung(ids[1], QString());
        QCOMPARE(fehlerNummer([&] { s->MessageById(ids[1]); }), Fehler::NachrichtUnbekannt);

        // A lost counter never leads to a number used twice.
        schreiben(m_server->spool() + QStringLiteral("/counter"), "Unsinn");
        QCOMPARE(senden(*s, QStringLiteral("neu"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}).Id(),
                 ids[3] + 1);
    }

    // A folder listed again reads only what changed since, but sees every
    // change: a record replaced by the server, one rewritten in place (here
    // damaged), a document gone, a message removed.
    void folderListedAgainSeesEveryChange()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        QList<qint32> ids;
        for (int i = 0; i < 4; ++i) {
            const QString datei = m_dateien.filePath(QStringLiteral("b%1.txt").arg(i));
            schreiben(datei, "x");
            ids << senden(*s, QString::number(i), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {datei})
                       .Id();
        }
        // This first listing reads all four messages, and later listings may build on what it
        // kept.
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 4);

        Spool spool(m_server->spool());
        const auto verzeichnis = [&](qint32 id) {
            return spool.nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, id);
        };
        // aendern rewrites the first record through the Spool, changing its status and subject.
        spool.aendern(QStringLiteral("mueller"), Ordner::Gesendet, ids[0], [](NachrichtDaten &n, const QString &) {
            n.status = 3;
            n.subject = QStringLiteral("geändert");
        });
        // One change each: a truncated record, a missing attachment and a removed directory.
        schreiben(verzeichnis(ids[1]) + QStringLiteral("/message.json"), "{ halb geschrieben");
        QVERIFY(QFile::remove(verzeichnis(ids[2]) + QStringLiteral("/anhang-1.txt")));
        QVERIFY(QDir(verzeichnis(ids[3])).removeRecursively());
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("Nachricht .*%1 ist beschädigt").arg(ids[1], 10, 10, QLatin1Char('0'))));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Nachricht .*%1 ist beschädigt.*anhang-1.txt fehlt")
                                                    .arg(ids[2], 10, 10, QLatin1Char('0'))));

        const FaxMessages liste = ordner(*s, QStringLiteral("Sent Items")).Messages();
        // Only the first message survives, and it shows its changed values, not the kept ones.
        QCOMPARE(liste.Count(), 1);
        QCOMPARE(liste.Item(1).Id(), ids[0]);
        QCOMPARE(liste.Item(1).Status(), 3);
        QCOMPARE(liste.Item(1).Subject(), QStringLiteral("geändert"));
    }

    // A folder listed again takes a message unchanged since as it was, but
    // a document removed (the record unchanged) and a record rewritten in
    // place to the same size are seen.
    void changeAfterListingIsSeen()
    {
        // Every file counts as settled, so the second listing takes what the
        // first one read.
        const runtime::FesteUhr uhr(QDateTime::currentDateTime().addSecs(60));
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const QString datei = m_dateien.filePath(QStringLiteral("sofort.txt"));
        schreiben(datei, "x");
        const qint32 id =
            senden(*s, QStringLiteral("a"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {datei}).Id();
        const qint32 zweite =
            senden(*s, QStringLiteral("b"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {datei}).Id();
        // Listed twice, so that the second listing can take the kept records.
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 2);
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 2);

        const Spool spool(m_server->spool());
        const QString verzeichnis = spool.nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, id);
        QVERIFY(QFile::remove(verzeichnis + QStringLiteral("/anhang-1.txt")));
        // Rewritten in place to the same size: only the times could tell.
        const QString zweiterEintrag = spool.nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, zweite)
            + QStringLiteral("/message.json");
        QByteArray inhalt = lesen(zweiterEintrag);
        // The subject "b" is found in the JSON, and its one letter is replaced by 'c', so the file
        // keeps its exact size.
        const qsizetype stelle = inhalt.indexOf("\"subject\": \"b\"");
        QVERIFY(stelle >= 0);
        inhalt[stelle + qsizetype(qstrlen("\"subject\": \""))] = 'c';
        QFile f(zweiterEintrag);
        // ReadWrite does not truncate, so the same bytes are written over the file in place. Only
        // the file times can show the change.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(inhalt), inhalt.size());
        f.close();

        // The first message lost its document while its record stayed the same, and the listing
        // still reports it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt.*anhang-1.txt fehlt")));
        const FaxMessages liste = ordner(*s, QStringLiteral("Sent Items")).Messages();
        // The listing keeps only the second message, and its subject shows the change made in
        // place.
        QCOMPARE(liste.Count(), 1);
        QCOMPARE(liste.Item(1).Id(), zweite);
        QCOMPARE(liste.Item(1).Subject(), QStringLiteral("c"));
    }

    // A folder read again walks the records it kept alongside the listing:
    // a message back between kept ones, one gone from their middle and
    // directories that name no message (reported in name order) leave the
    // messages in number order, each as it is now.
    void listedAgainInNumberOrder()
    {
        const runtime::FesteUhr uhr(QDateTime::currentDateTime().addSecs(60));
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        QList<qint32> ids;
        for (int i = 0; i < 5; ++i) {
            // Five messages without attachments.
            ids << senden(*s, QString::number(i), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}).Id();
        }
        Spool spool(m_server->spool());
        const auto verzeichnis = [&](qint32 id) {
            return spool.nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, id);
        };
        // The parent of a message directory is the Sent Items directory of the spool.
        const QString gesendet = QFileInfo(verzeichnis(ids[0])).path();
        // Not only digits, too short, beyond every message number, a name;
        // in name order.
        const QStringList fremde{QStringLiteral("0000000002a"), QStringLiteral("00000001"),
                                 QStringLiteral("9999999999"), QStringLiteral("alt")};
        // Foreign directories are created next to the messages.
        for (const QString &f : fremde) {
            QVERIFY(QDir().mkpath(gesendet + QLatin1Char('/') + f));
        }
        const QString beiseite = m_server->spool() + QStringLiteral("/tmp/beiseite");
        // The third message is moved out of the folder into the work folder.
        QVERIFY(QDir().rename(verzeichnis(ids[2]), beiseite));

        // The messages as (number, subject) and the directories reported.
        const auto lesen = [&] {
            QStringList beschaedigt;
            // One warning per foreign directory. Each read reports all four again, so every call
            // announces four.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt")));
            QList<QPair<qint32, QString>> liste;
            for (const NachrichtDaten &n :
                 spool.nachrichten(QStringLiteral("mueller"), Ordner::Gesendet, &beschaedigt)) {
                liste.append({n.id, n.subject});
            }
            QStringList namen;
            for (const QString &b : std::as_const(beschaedigt)) {
                // Each report begins with a path before ": ". Its last part is compared against
                // fremde, which tests the name order too.
                namen << QFileInfo(b.section(QStringLiteral(": "), 0, 0)).fileName();
            }
            return std::make_pair(liste, namen);
        };
        const QList<QPair<qint32, QString>> erste{{ids[0], QStringLiteral("0")},
                                                  {ids[1], QStringLiteral("1")},
                                                  {ids[3], QStringLiteral("3")},
                                                  {ids[4], QStringLiteral("4")}};
        // Reading twice must give the same result, so kept records must not change the outcome.
        QCOMPARE(lesen(), std::make_pair(erste, fremde));
        QCOMPARE(lesen(), std::make_pair(erste, fremde));

        // The third message comes back between kept ones, the fourth disappears and the fifth gets
        // a new subject.
        QVERIFY(QDir().rename(beiseite, verzeichnis(ids[2])));
        QVERIFY(QDir(verzeichnis(ids[3])).removeRecursively());
        spool.aendern(QStringLiteral("mueller"), Ordner::Gesendet, ids[4],
                      [](NachrichtDaten &n, const QString &) { n.subject = QStringLiteral("vier"); });
        const QList<QPair<qint32, QString>> zweite{{ids[0], QStringLiteral("0")},
                                                   {ids[1], QStringLiteral("1")},
                                                   {ids[2], QStringLiteral("2")},
                                                   {ids[4], QStringLiteral("vier")}};
        // The result is again in number order, with each message as it is now.
        QCOMPARE(lesen(), std::make_pair(zweite, fremde));
        QCOMPARE(lesen(), std::make_pair(zweite, fremde));
    }

    void collectionsCountFromOne()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        senden(*s, QStringLiteral("eins"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}});
        const FaxFolders ordnerListe = s->RootFolder().SubFolders();
        const FaxMessages gesendet = ordner(*s, QStringLiteral("Sent Items")).Messages();
        const FaxProfiles profile = s->Profiles();
        QCOMPARE(ordnerListe.Count(), 2);
        QCOMPARE(gesendet.Count(), 1);
        QCOMPARE(profile.Count(), 1);
        QCOMPARE(ordnerListe.Item(2).Name(), QStringLiteral("Inbox"));
        QCOMPARE(gesendet.Item(1).Subject(), QStringLiteral("eins"));
        // Both 0 and -1 are out of range for every collection.
        for (int i : {0, -1}) {
            QCOMPARE(fehlerNummer([&] { ordnerListe.Item(i); }), Fehler::IndexUngueltig);
            QCOMPARE(fehlerNummer([&] { gesendet.Item(i); }), Fehler::IndexUngueltig);
            QCOMPARE(fehlerNummer([&] { profile.Item(i); }), Fehler::IndexUngueltig);
        }
        QCOMPARE(fehlerNummer([&] { ordnerListe.Item(3); }), Fehler::IndexUngueltig);
        QCOMPARE(fehlerNummer([&] { gesendet.Item(2); }), Fehler::IndexUngueltig);
        // Sent Items has no subfolders, so Item(1) of that empty list fails.
        QCOMPARE(fehlerNummer([&] { ordnerListe.Item(1).SubFolders().Item(1); }), Fehler::IndexUngueltig);
    }

    void counterBelowHighestNumberTakesNextFree()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const Empfaenger a{QStringLiteral("A"), QString(), QStringLiteral("1")};
        for (int i = 0; i < 3; ++i) {
            senden(*s, QString::number(i), {a});
        }
        // A counter restored from an old backup lags behind the messages.
        schreiben(m_server->spool() + QStringLiteral("/counter"), "1\n");
        // Messages 1 to 3 exist and the counter says 1. The send takes the next free number, 4,
        // and writes 4 back, so the following send gets 5.
        QCOMPARE(senden(*s, QStringLiteral("neu"), {a}).Id(), 4);
        QCOMPARE(lesen(m_server->spool() + QStringLiteral("/counter")).trimmed(), QByteArray("4"));
        QCOMPARE(senden(*s, QStringLiteral("danach"), {a}).Id(), 5);
    }

    void documentLinkedOutOfSpoolIsDamaged()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const QString datei = m_dateien.filePath(QStringLiteral("anhang.txt"));
        schreiben(datei, "harmlos");
        const FaxMessage gesendet =
            senden(*s, QStringLiteral("x"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}}, {datei});
        // Loaded before the attachment is replaced by a link.
        const FaxMessage geladen = s->MessageById(gesendet.Id());
        const QString geheim = m_dateien.filePath(QStringLiteral("geheim.txt"));
        schreiben(geheim, "geheim");
        const QString anhang =
            Spool(m_server->spool()).nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, gesendet.Id())
            + QStringLiteral("/anhang-1.txt");
        QVERIFY(QFile::remove(anhang));
        // The attachment becomes a symbolic link to a file outside the spool.
        QVERIFY(QFile::link(geheim, anhang));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("beschädigt.*anhang-1.txt ist ein Verweis")));
        // The listing reports the link and skips the message. MessageById below reports it again
        // and throws.
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt.*Verweis")));
        QCOMPARE(fehlerNummer([&] { s->MessageById(gesendet.Id()); }), Fehler::NachrichtUnbekannt);
        // A handle read before the link appeared does not follow it either.
        const QString ziel = m_dateien.filePath(QStringLiteral("kopie.txt"));
        // The earlier handle also refuses to save through the link and creates no target file.
        QCOMPARE(fehlerNummer([&] { geladen.Attachments().Item(1).SaveToFile(ziel); }), Fehler::DateiFehler);
        QVERIFY(!QFileInfo::exists(ziel));

        // The record itself as a link to a record elsewhere.
        const FaxMessage zweite =
            senden(*s, QStringLiteral("y"), {{QStringLiteral("A"), QString(), QStringLiteral("1")}});
        const QString verzeichnis =
            Spool(m_server->spool()).nachrichtVerzeichnis(QStringLiteral("mueller"), Ordner::Gesendet, zweite.Id());
        const QString woanders = m_dateien.filePath(QStringLiteral("message.json"));
        // The record is moved out and linked back in its place.
        QVERIFY(QFile::rename(verzeichnis + QStringLiteral("/message.json"), woanders));
        QVERIFY(QFile::link(woanders, verzeichnis + QStringLiteral("/message.json")));
        // Two warnings are announced for the listing that follows.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt.*Verweis")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("beschädigt.*Verweis")));
        QCOMPARE(ordner(*s, QStringLiteral("Sent Items")).Messages().Count(), 0);
    }

    void spoolLockTimesOutAndStaleLockIsTakenOver()
    {
        auto s = FaxTestServer::anmelden(QStringLiteral("mueller"));
        const Empfaenger a{QStringLiteral("A"), QString(), QStringLiteral("1")};
        const QString sperrdatei = m_server->spool() + QStringLiteral("/lock");
        {
            // Held by a live holder: waiting ends with an error, not a hang.
            QLockFile fremd(sperrdatei);
            // The lock is taken at once, so this process is a live holder.
            QVERIFY(fremd.tryLock(0));
            QString text;
            // Constructing a SpoolSperre while the lock is held throws SpoolSchreibfehler with a
            // text naming the lock, instead of blocking.
            QCOMPARE(fehlerNummer([&] { SpoolSperre sperre(m_server->spool(), 300); }, &text),
                     Fehler::SpoolSchreibfehler);
            QVERIFY2(text.contains(QStringLiteral("gesperrt")), qPrintable(text));
        }
        // Left by a process that died holding it: taken over at once.
        const pid_t kind = ::fork();
        if (kind == 0) {
            QLockFile verlassen(sperrdatei);
            ::_exit(verlassen.tryLock(0) ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        // Exit code 0 means the child really took the lock.
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(sperrdatei));
        // The send takes over the stale lock, gets number 1 in this fresh spool and leaves no lock
        // file behind.
        QCOMPARE(senden(*s, QStringLiteral("nach Absturz"), {a}).Id(), 1);
        QVERIFY(!QFileInfo::exists(sperrdatei));
    }

    void twoProcessesSendingAtOnce()
    {
        constexpr int ProProzess = 25;
        QProcess a, b;
        for (QProcess *p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::SeparateChannels);
        }
        // Both helpers start at once, one per user, and send into the same spool.
        a.start(QStringLiteral(SENDEHELFER),
                {FaxTestServer::Name, QStringLiteral("mueller"), QString::number(ProProzess)});
        b.start(QStringLiteral(SENDEHELFER),
                {FaxTestServer::Name, QStringLiteral("meier"), QString::number(ProProzess)});
        // Meanwhile a reader lists both folders over and over: every message
        // it sees is complete, and none is ever reported damaged.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("beschädigt")));
        auto leserM = FaxTestServer::anmelden(QStringLiteral("mueller"));
        auto leserB = FaxTestServer::anmelden(QStringLiteral("meier"));
        bool fertigA = false, fertigB = false;
        int gesehen = 0;
        QElapsedTimer uhr;
        uhr.start();
        // Polls each helper for 5 ms at a time and lists both folders between polls, with 120
        // seconds in all as the limit.
        while (!(fertigA && fertigB) && uhr.elapsed() < 120000) {
            fertigA = fertigA || a.waitForFinished(5);
            fertigB = fertigB || b.waitForFinished(5);
            for (auto *s : {leserM.get(), leserB.get()}) {
                const FaxMessages liste = ordner(*s, QStringLiteral("Sent Items")).Messages();
                for (int i = 1; i <= liste.Count(); ++i) {
                    // Every message that is visible must be complete: one attachment, one
                    // recipient and a subject.
                    QCOMPARE(liste.Item(i).Attachments().Count(), 1);
                    QCOMPARE(liste.Item(i).RecipientCount(), 1);
                    QVERIFY(!liste.Item(i).Subject().isEmpty());
                }
                gesehen += liste.Count();
            }
        }
        // Both helpers must have finished in time, and the reader must have seen at least one
        // message.
        QVERIFY(fertigA && fertigB);
        QVERIFY(gesehen > 0);
        QSet<qint32> alle;
        for (QProcess *p : {&a, &b}) {
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            const QList<QByteArray> zeilen = p->readAllStandardOutput().split('\n');
            for (const QByteArray &z : zeilen) {
                if (!z.isEmpty()) {
                    // Collects every number the helpers printed.
                    alle.insert(z.toInt());
                }
            }
        }
        // 50 distinct numbers whose highest is 50 means the two processes used 1 to 50 with no gap
        // and no number twice.
        QCOMPARE(alle.size(), 2 * ProProzess);
        QCOMPARE(*std::max_element(alle.begin(), alle.end()), 2 * ProProzess);
        for (const QString &benutzer : {QStringLiteral("mueller"), QStringLiteral("meier")}) {
            auto s = FaxTestServer::anmelden(benutzer);
            const FaxMessages liste = ordner(*s, QStringLiteral("Sent Items")).Messages();
            QCOMPARE(liste.Count(), ProProzess);
            for (int i = 1; i <= liste.Count(); ++i) {
                QVERIFY(alle.contains(liste.Item(i).Id()));
                // The listing is in number order, so item i of a user is that user's i-th send,
                // "%1 Nr. %2".
                QCOMPARE(liste.Item(i).Subject(), QStringLiteral("%1 Nr. %2").arg(benutzer).arg(i));
                QCOMPARE(liste.Item(i).Attachments().Count(), 1);
            }
        }
    }

private:
    // Replaced in every init and reset in every cleanup.
    std::unique_ptr<FaxTestServer> m_server;
    // Created with the test object and shared by all slots.
    QTemporaryDir m_dateien;
};

VELMARISK_TEST_MAIN(TstFaxclient)
#include "tst_faxclient.moc"
