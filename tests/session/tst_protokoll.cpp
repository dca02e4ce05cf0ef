#include "TestMain.h"
#include "session/Protokoll.h"
#include "session_forms/frmProgrammverlauf.h"

#include <QTest>
#include <QTreeWidget>

using namespace globalVelmarisk;

class TstProtokoll : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ProgrammverlaufEntladen(); }

    void keepsNewest100()
    {
        for (int i = 1; i <= 101; ++i) {
            Protokoll(QStringLiteral("fmstart.Timer1_Timer"), QStringLiteral("Zeile"), QString::number(i));
        }
        auto &p = Programmverlauf();
        QCOMPARE(p.Anzahl(), 100);
        QCOMPARE(p.Zeile(0), (QStringList{"fmstart.Timer1_Timer", "Zeile", "101"}));
        QCOMPARE(p.Zeile(99).at(2), QStringLiteral("2"));
        // The window made afterwards shows the same lines under its headings.
        frmProgrammverlauf f(p);
        QCOMPARE(f.Anzahl(), 100);
        QCOMPARE(f.Zeile(0), p.Zeile(0));
        QCOMPARE(f.Zeile(99), p.Zeile(99));
        const auto *liste = f.findChild<QTreeWidget *>(QStringLiteral("Verlauf"));
        QVERIFY(liste);
        QCOMPARE(liste->headerItem()->text(0), QStringLiteral("Programmteil"));
        QCOMPARE(liste->headerItem()->text(1), QStringLiteral("Text"));
        QCOMPARE(liste->headerItem()->text(2), QStringLiteral("Parameter"));
        Protokoll(QStringLiteral("neu"), QStringLiteral("x"), QString());
        QCOMPARE(f.Anzahl(), 100);
        QCOMPARE(f.Zeile(0).at(0), QStringLiteral("neu"));
        QCOMPARE(f.Zeile(99).at(2), QStringLiteral("3"));
    }

    void hiddenWindowKeepsLines()
    {
        QWidget besitzer;
        frmProgrammverlauf f(Programmverlauf(), &besitzer);
        QVERIFY(f.isWindow());
        Protokoll(QStringLiteral("AnmeldenAmFaxserver"), QStringLiteral("Faxuser"), QStringLiteral("mueller"));
        QVERIFY(!f.isVisible());
        f.show();
        QVERIFY(f.isVisible());
        QCOMPARE(f.Anzahl(), 1);
        QVERIFY(!f.close()); // the user's close only hides
        QVERIFY(!f.isVisible());
        Protokoll(QStringLiteral("x"), QStringLiteral("y; mit Semikolon"), QString());
        f.show();
        QCOMPARE(f.Anzahl(), 2);
        QCOMPARE(f.Zeile(0), (QStringList{"x", "y; mit Semikolon", ""}));
        f.Entladen();
        QVERIFY(!f.isVisible());
    }

    void unloadEndsTheLog()
    {
        Protokoll(QStringLiteral("a"), QStringLiteral("b"));
        frmProgrammverlauf f(Programmverlauf());
        ProgrammverlaufEntladen();
        QCOMPARE(Programmverlauf().Anzahl(), 0);
        QCOMPARE(f.Anzahl(), 0);
    }
};

VELMARISK_TEST_MAIN(TstProtokoll)
#include "tst_protokoll.moc"
