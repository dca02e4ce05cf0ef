// The program's one Windows-1252 table: what the RTF reader, the RTF writer
// and the password scramble all rely on.
#include "TestMain.h"
#include "runtime/Windows1252.h"

#include <QTest>

class TstWindows1252 : public QObject
{
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        QByteArray alle;
        for (int b = 0; b < 256; ++b)
            alle.append(char(b));
        const QString text = runtime::Windows1252Dekodieren(alle);
        QCOMPARE(text.size(), 256);
        QCOMPARE(runtime::Windows1252Kodieren(text), alle);
    }

    void table_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("zeichen");
        QTest::newRow("Euro") << 0x80 << 0x20AC;
        QTest::newRow("Anführung unten") << 0x84 << 0x201E;
        QTest::newRow("Gedankenstrich") << 0x96 << 0x2013;
        QTest::newRow("Y Trema") << 0x9F << 0x0178;
        // The unassigned bytes stand for the control characters of their value.
        QTest::newRow("frei 81") << 0x81 << 0x81;
        QTest::newRow("frei 8D") << 0x8D << 0x8D;
        QTest::newRow("frei 8F") << 0x8F << 0x8F;
        QTest::newRow("frei 90") << 0x90 << 0x90;
        QTest::newRow("frei 9D") << 0x9D << 0x9D;
        QTest::newRow("ü") << 0xFC << 0xFC;
    }
    void table()
    {
        QFETCH(int, byte);
        QFETCH(int, zeichen);
        QCOMPARE(int(runtime::ausWindows1252(quint8(byte))), zeichen);
        QCOMPARE(runtime::nachWindows1252(char16_t(zeichen)), byte);
    }

    void charactersOutsideThePage()
    {
        // C1 controls whose byte Windows-1252 gives to another character.
        QCOMPARE(runtime::nachWindows1252(u'\u0080'), -1);
        QCOMPARE(runtime::nachWindows1252(u'\u0096'), -1);
        QCOMPARE(runtime::nachWindows1252(u'\u20AD'), -1);
        QCOMPARE(runtime::Windows1252Kodieren(u"a\u0100b\u20ACc"),
                 QByteArray("a?b\x80"
                            "c"));
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstWindows1252)
#include "tst_windows1252.moc"
