// The link source "FileOpen": a local socket whose events are only logged.
#include "TestUmgebung.h"

#include "main_window/FileOpenQuelle.h"
#include "session/Protokoll.h"
#include "session/frmProgrammverlauf.h"

#include <QLocalSocket>
#include <QTest>


class TstFileOpen : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;

private slots:
    void cleanup() { globalVelmarisk::ProgrammverlaufEntladen(); }

    void eventsAreLoggedOnly()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        QCOMPARE(FileOpenQuelle::Name(), QStringLiteral("velmarisk-FileOpen-testnutzer"));

        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Name());
        QVERIFY(s.waitForConnected(2000));
        s.write("[FileOpen(\"/tmp/a.ntf\")]\r\nrm -rf /\n");
        s.flush();
        QTRY_COMPARE(protokollZeilen().size(), 3);
        s.disconnectFromServer();
        QTRY_COMPARE(protokollZeilen().size(), 4);
        QCOMPARE(protokollZeilen(), (QStringList{"Form_LinkOpen|Link Open|0",
                                        "Form_LinkExecute|Link Execute|[FileOpen(\"/tmp/a.ntf\")]",
                                        "Form_LinkExecute|Link Execute|rm -rf /", "Form_LinkClose|Link Close|"}));
    }

    void overlongCommandIsCut()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Name());
        QVERIFY(s.waitForConnected(2000));
        s.write(QByteArray(3 * FileOpenQuelle::MaxBefehl, 'x') + "\nkurz\n");
        s.flush();
        QTRY_COMPARE(protokollZeilen().size(), 3);
        QCOMPARE(globalVelmarisk::Programmverlauf().Zeile(1).at(2).size(), FileOpenQuelle::MaxBefehl);
        QCOMPARE(protokollZeilen().last(), QStringLiteral("Form_LinkExecute|Link Execute|kurz"));
    }

    void staleSocketFileIsTakenOver()
    {
        {
            FileOpenQuelle erste;
            QVERIFY(erste.Starten());
            // A second program of the same user finds the socket in use.
            FileOpenQuelle zweite;
            QVERIFY(!zweite.Starten());
        }
        FileOpenQuelle danach;
        QVERIFY(danach.Starten());
        danach.Beenden();
        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Name());
        QVERIFY(!s.waitForConnected(200));
    }
};

QTEST_MAIN(TstFileOpen)
#include "tst_fileopen.moc"
