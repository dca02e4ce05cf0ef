// The common test main itself: a test program that went past it would
// hang on a box or write into the real home folder unnoticed.
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

// Collects the failures of the default hook while it lives, instead of
// failing the test that provokes them on purpose.
class FehlerSammeln
{
public:
    // Takes the installed dialog hook only if it is a ScriptedDialogs, keeps its current failure
    // reporter and puts in one that appends each message to fehler. With any other hook m_hook
    // stays null, nothing is changed, and aktiv() reports false.
    FehlerSammeln()
        : m_hook(dynamic_cast<ScriptedDialogs *>(runtime::dialogHook()))
    {
        if (m_hook) {
            m_vorher = m_hook->fehlermelder();
            m_hook->setFehlermelder([this](const QString &t) { fehler << t; });
        }
    }
    // Puts the saved reporter back, so failures after this scope are reported as before. It must
    // run before fehler goes away, since the installed lambda writes into this object.
    ~FehlerSammeln()
    {
        if (m_hook) {
            m_hook->setFehlermelder(m_vorher);
        }
    }
    // Copying is deleted because the installed reporter captures this: a copy would restore the
    // saved reporter a second time.
    FehlerSammeln(const FehlerSammeln &) = delete;
    FehlerSammeln &operator=(const FehlerSammeln &) = delete;
    bool aktiv() const { return m_hook != nullptr; }
    QStringList fehler;

private:
    ScriptedDialogs *m_hook;
    ScriptedDialogs::Fehlermelder m_vorher;
};

class TstTestMain : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a button set with the answer an unscripted box must give. For example,
    // vbYesNo expects vbNo and vbAbortRetryIgnore expects vbAbort, never the answer that goes
    // ahead.
    void unscriptedBoxFailsAndGetsTheSafestAnswer_data()
    {
        QTest::addColumn<int>("knoepfe");
        QTest::addColumn<int>("antwort");
        QTest::newRow("ok") << int(runtime::vbOKOnly) << int(runtime::vbOK);
        QTest::newRow("ok abbrechen") << int(runtime::vbOKCancel) << int(runtime::vbCancel);
        QTest::newRow("ja nein") << int(runtime::vbYesNo) << int(runtime::vbNo);
        QTest::newRow("ja nein abbrechen") << int(runtime::vbYesNoCancel) << int(runtime::vbCancel);
        QTest::newRow("abbrechen wiederholen ignorieren") << int(runtime::vbAbortRetryIgnore) << int(runtime::vbAbort);
        QTest::newRow("wiederholen abbrechen") << int(runtime::vbRetryCancel) << int(runtime::vbCancel);
    }
    // The MsgBox and the InputBox are both unscripted, so exactly two failures are expected, in
    // call order. Each names its prompt, and the InputBox gives an empty string.
    void unscriptedBoxFailsAndGetsTheSafestAnswer()
    {
        QFETCH(int, knoepfe);
        QFETCH(int, antwort);
        FehlerSammeln sammeln;
        QVERIFY(sammeln.aktiv());
        QCOMPARE(runtime::MsgBox(QStringLiteral("Daten löschen?"), knoepfe, QStringLiteral("Achtung")), antwort);
        QCOMPARE(runtime::InputBox(QStringLiteral("Faxnummer")), QString());
        QCOMPARE(sammeln.fehler.size(), 2);
        QVERIFY2(sammeln.fehler.at(0).contains(QStringLiteral("Daten löschen?")), qPrintable(sammeln.fehler.at(0)));
        QVERIFY2(sammeln.fehler.at(1).contains(QStringLiteral("Faxnummer")), qPrintable(sammeln.fehler.at(1)));
    }

    // ZeigeModal on a form the script does not know returns Rejected and reports one failure that
    // carries the form's objectName.
    void unscriptedModalFormIsRejected()
    {
        FehlerSammeln sammeln;
        QDialog form;
        form.setObjectName(QStringLiteral("FMServer"));
        QCOMPARE(runtime::ZeigeModal(form), int(QDialog::Rejected));
        QCOMPARE(sammeln.fehler.size(), 1);
        QVERIFY(sammeln.fehler.at(0).contains(QStringLiteral("FMServer")));
    }

    // A ScriptedDialogs made inside the test takes over while it lives. Its expectation
    // "Speichern" matches the box text "Speichern?" and answers vbYes. After its scope the hook
    // must be the same strict object again, compared by pointer.
    void testsOwnHookPutsTheStrictOneBack()
    {
        runtime::DialogHook *const streng = runtime::dialogHook();
        QVERIFY(dynamic_cast<ScriptedDialogs *>(streng));
        {
            ScriptedDialogs eigene;
            eigene.expectBox(QStringLiteral("Speichern"), runtime::vbYes);
            QCOMPARE(runtime::MsgBox(QStringLiteral("Speichern?"), runtime::vbYesNo, QString()), int(runtime::vbYes));
        }
        QCOMPARE(runtime::dialogHook(), streng);
    }

    // Dialogs run past the hook would block until the time-out.
    void modalDialogPastTheHookIsClosed()
    {
        // exec() is called directly rather than through the runtime. It must still come back
        // Rejected and be reported. QMessageBox::question with Yes as default must still yield No,
        // as the second failure.
        FehlerSammeln sammeln;
        QDialog form;
        form.setObjectName(QStringLiteral("AmHookVorbei"));
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QCOMPARE(sammeln.fehler.size(), 1);
        QVERIFY2(sammeln.fehler.at(0).contains(QStringLiteral("AmHookVorbei")), qPrintable(sammeln.fehler.at(0)));

        const auto b = QMessageBox::question(nullptr, QStringLiteral("Frage"), QStringLiteral("Wirklich?"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(b, QMessageBox::No);
        QCOMPARE(sammeln.fehler.size(), 2);
        QVERIFY(sammeln.fehler.at(1).contains(QStringLiteral("Frage")));
    }

    // A shown modeless dialog must stay visible and report nothing. The exposure wait allows up to
    // 60 s.
    void modelessWindowIsLeftAlone()
    {
        FehlerSammeln sammeln;
        QDialog form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, 60000));
        QVERIFY(form.isVisible());
        QVERIFY(sammeln.fehler.isEmpty());
    }

    // The home folder's parent is the run's root, whose name starts with "vt-". For example, home
    // /x/vt-1/home gives root /x/vt-1. Each of the six variables must lie below root/ and be a
    // writable folder. Qt's temp, generic config and generic data locations must agree with that
    // root and those variables.
    void userFoldersAreTheProgramsOwn()
    {
        const QString home = QDir::homePath();
        const QString wurzel = QFileInfo(home).path();
        QVERIFY2(QFileInfo(wurzel).fileName().startsWith(QStringLiteral("vt-")), qPrintable(home));
        for (const char *v :
             {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString pfad = qEnvironmentVariable(v);
            QVERIFY2(pfad.startsWith(wurzel + QLatin1Char('/')), v);
            QVERIFY2(QFileInfo(pfad).isDir() && QFileInfo(pfad).isWritable(), v);
        }
        QCOMPARE(QDir::tempPath(), wurzel + QStringLiteral("/tmp"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                 qEnvironmentVariable("XDG_DATA_HOME"));
    }

    // UmgebungSichern undoes, at the end of its scope, a change, a removal, a new variable and a
    // changed HOME. Afterwards the test removes the two variables it set itself.
    void environmentComesBack()
    {
        qputenv("VT_GEAENDERT", "alt");
        qputenv("VT_GELOESCHT", "da");
        qunsetenv("VT_NEU");
        const QByteArray home = qgetenv("HOME");
        {
            testsupport::UmgebungSichern sichern;
            qputenv("VT_GEAENDERT", "neu");
            qunsetenv("VT_GELOESCHT");
            qputenv("VT_NEU", "x");
            qputenv("HOME", "/nirgends");
        }
        QCOMPARE(qgetenv("VT_GEAENDERT"), QByteArray("alt"));
        QCOMPARE(qgetenv("VT_GELOESCHT"), QByteArray("da"));
        QVERIFY(!qEnvironmentVariableIsSet("VT_NEU"));
        QCOMPARE(qgetenv("HOME"), home);
        qunsetenv("VT_GEAENDERT");
        qunsetenv("VT_GELOESCHT");
    }
};

VELMARISK_TEST_MAIN(TstTestMain)
#include "tst_testmain.moc"
