// The window functions on a real X server (an Xvfb of the test's own):
// stacking order, titles and classes, raising and typing Enter; and nothing
// at all where there is no X11.
#include "EigenesX11.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "desktop/Fenster.h"

#include <QScopeGuard>

class TstFenster : public QObject
{
    Q_OBJECT
    // Upper bound for the server (and the window manager) to show a change.
    static constexpr int kWartenMs = 60000;
    std::unique_ptr<testsupport::EigenesXvfb> x;

private slots:
    void initTestCase()
    {
        x = std::make_unique<testsupport::EigenesXvfb>();
        if (!x->laeuft()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein Xvfb (scripts/install-deps.sh)"));
        }
    }
    void cleanupTestCase() { x.reset(); }

    void stackingOrderTitlesAndClasses()
    {
        testsupport::TestFenster unten(QStringLiteral("Posteingang - Mail"), QStringLiteral("Mailprogramm"));
        testsupport::TestFenster oben(QStringLiteral("Bestellung Ärger & Co."), QStringLiteral("Editor"));
        const QList<desktop::FensterId> liste = desktop::FensterVonOben();
        QVERIFY(liste.indexOf(oben.id()) >= 0);
        QVERIFY(liste.indexOf(oben.id()) < liste.indexOf(unten.id()));
        QCOMPARE(desktop::Titel(oben.id()), QStringLiteral("Bestellung Ärger & Co."));
        QCOMPARE(desktop::Klasse(unten.id()), QStringLiteral("Mailprogramm"));
        QCOMPARE(desktop::FensterMitTitel(QStringLiteral("Posteingang - Mail")), unten.id());
        // Exactly the title, not a part of it.
        QCOMPARE(desktop::FensterMitTitel(QStringLiteral("Posteingang")), desktop::FensterId(0));
        QCOMPARE(desktop::Titel(0), QString());
    }

    void raisedWindowIsOnTopAndGetsEnter_data()
    {
        QTest::addColumn<bool>("mitFensterManager");
        QTest::newRow("bloßer Server") << false;
        QTest::newRow("openbox") << true;
    }
    // Each step waits for what the server reports (its stacking order, the
    // focus, the key in the window's queue), with a generous upper bound.
    void raisedWindowIsOnTopAndGetsEnter()
    {
        QFETCH(bool, mitFensterManager);
        if (mitFensterManager && !x->fensterManagerStarten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein openbox (scripts/install-deps.sh)"));
        }
        const auto wmEnde = qScopeGuard([this] { x->fensterManagerBeenden(); });
        testsupport::TestFenster ziel(QStringLiteral("Ziel"), QStringLiteral("Test"));
        testsupport::TestFenster davor(QStringLiteral("Davor"), QStringLiteral("Test"));
        QVERIFY2(ziel.id() && davor.id(), "Testfenster nicht angelegt");
        QTRY_COMPARE_WITH_TIMEOUT(desktop::FensterVonOben().value(0), davor.id(), kWartenMs);
        QVERIFY(desktop::NachVorne(ziel.id()));
        QTRY_COMPARE_WITH_TIMEOUT(desktop::FensterVonOben().value(0), ziel.id(), kWartenMs);
        QTRY_COMPARE_WITH_TIMEOUT(ziel.fokus(), ziel.id(), kWartenMs);
        QVERIFY(desktop::EnterSenden());
        QCOMPARE(ziel.tasten(kWartenMs), QList<unsigned long>{testsupport::TasteEnter});
        // The key went out before the other window's queue is read back
        // (a round trip): had the key gone there too, it would be there.
        QVERIFY(davor.tasten(0).isEmpty());
    }

    void withoutX11NothingIsFound_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("wert");
        QTest::newRow("Wayland-Sitzung") << QByteArray("XDG_SESSION_TYPE") << QByteArray("wayland");
        QTest::newRow("Wayland-Display") << QByteArray("WAYLAND_DISPLAY") << QByteArray("wayland-0");
        QTest::newRow("kein Display") << QByteArray("DISPLAY") << QByteArray();
    }
    void withoutX11NothingIsFound()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, wert);
        testsupport::TestFenster fenster(QStringLiteral("Da"), QStringLiteral("Test"));
        testsupport::UmgebungSichern sichern;
        qputenv(variable.constData(), wert);
        QVERIFY(!desktop::Verfuegbar());
        QVERIFY(desktop::FensterVonOben().isEmpty());
        QCOMPARE(desktop::FensterMitTitel(QStringLiteral("Da")), desktop::FensterId(0));
        QVERIFY(!desktop::NachVorne(fenster.id()));
        QVERIFY(!desktop::EnterSenden());
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstFenster)
#include "tst_fenster.moc"
