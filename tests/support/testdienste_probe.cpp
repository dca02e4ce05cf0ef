// A test program whose service is missing, for tst_testdienste.
#include "TestMain.h"
#include "Testdienste.h"

class ProbeDienst : public QObject
{
    Q_OBJECT
private slots:
    void brauchtDenDienst()
    {
        VELMARISK_DIENST_FEHLT(QStringLiteral("Probedienst fehlt"));
        QFAIL("nach dem fehlenden Dienst weitergelaufen");
    }
};

VELMARISK_TEST_GUILESS_MAIN(ProbeDienst)
#include "testdienste_probe.moc"
