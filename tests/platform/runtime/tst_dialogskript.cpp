// The script that answers the program's dialogs for a test driver: boxes by
// their text, input boxes, forms filled in order, what nothing answers, the
// log of every dialog and the window map.
#include "TestMain.h"

#include "forms/Dialogskript.h"
#include "forms/MessageBox.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Reads the log as JSON lines, one object per non-empty line. A missing file gives an empty list,
// and a line that is not valid JSON gives an empty object.
QList<QJsonObject> zeilen(const QString &datei)
{
    QList<QJsonObject> l;
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &z : f.readAll().split('\n')) {
            if (!z.isEmpty())
                l << QJsonDocument::fromJson(z).object();
        }
    }
    return l;
}

// A form as the program's forms are: fields, a list whose choice the form
// hears, and an OK button that closes it.
struct Formular : QDialog {
    // The object names set in the constructor are what a script addresses, and the window map uses
    // them as keys.
    QLineEdit *nummer = new QLineEdit(this);
    QSpinBox *kopien = new QSpinBox(this);
    QComboBox *art = new QComboBox(this);
    QPushButton *ok = new QPushButton(this);
    QString gehoert;
    Formular()
    {
        setObjectName(QStringLiteral("frmTest"));
        nummer->setObjectName(QStringLiteral("txtNummer"));
        kopien->setObjectName(QStringLiteral("copies"));
        art->setObjectName(QStringLiteral("cmbArt"));
        ok->setObjectName(QStringLiteral("OKButton"));
        art->addItems({QString(), QStringLiteral("AU Auftrag"), QStringLiteral("RE Rechnung")});
        // activated comes only from a user-style choice, not from setCurrentIndex. It records the
        // item text followed by the number, so "AU Auftrag4711" also shows that the number was
        // filled first.
        connect(art, &QComboBox::activated, this, [this](int i) { gehoert = art->itemText(i) + nummer->text(); });
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

} // namespace

// Each test writes s.json, then builds runtime::Dialogskript from the script, log and map paths;
// an empty map path means no map.
class TstDialogskript : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString skript() const { return dir.filePath(QStringLiteral("s.json")); }
    QString protokoll() const { return dir.filePath(QStringLiteral("s.log")); }
    // Truncating makes every call replace the script whole, which the rewrite tests depend on.
    void schreiben(const QJsonObject &o)
    {
        QFile f(skript());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }

private slots:
    // Removing the log before each test lets log counts start at zero.
    void init() { QFile::remove(protokoll()); }

    void boxesByTheirText()
    {
        // Each entry names part of a box's text. "Drucken" answers yes, "Suchbegriff" types
        // "Zement", and "Faxnummer" keeps the default given to the box.
        schreiben({{QStringLiteral("meldungen"),
                    QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Drucken")},
                                           {QStringLiteral("antwort"), QStringLiteral("ja")}},
                               QJsonObject{{QStringLiteral("text"), QStringLiteral("Suchbegriff")},
                                           {QStringLiteral("eingabe"), QStringLiteral("Zement")}},
                               QJsonObject{{QStringLiteral("text"), QStringLiteral("Faxnummer")},
                                           {QStringLiteral("übernehmen"), true}}}}});
        runtime::Dialogskript s(skript(), protokoll(), QString());
        // Not in the script's order: each box takes the entry its text names.
        QCOMPARE(runtime::InputBox(QStringLiteral("Geben Sie den Suchbegriff ein!"), QStringLiteral("Suche")),
                 QStringLiteral("Zement"));
        QCOMPARE(runtime::MsgBox(QStringLiteral("Brief Drucken?"), runtime::vbYesNo), int(runtime::vbYes));
        QCOMPARE(runtime::InputBox(QStringLiteral("Bitte Faxnummer bestätigen."), QString(), QStringLiteral("0511")),
                 QStringLiteral("0511"));
        // Used up: the same box again gets the safest answer.
        QCOMPARE(runtime::MsgBox(QStringLiteral("Brief Drucken?"), runtime::vbYesNo), int(runtime::vbNo));
        // Unscripted boxes get OK when it is the only button and Cancel for retry/cancel.
        QCOMPARE(runtime::MsgBox(QStringLiteral("Fehler"), runtime::vbOKOnly), int(runtime::vbOK));
        QCOMPARE(runtime::MsgBox(QStringLiteral("Wiederholen?"), runtime::vbRetryCancel), int(runtime::vbCancel));

        const auto log = zeilen(protokoll());
        QCOMPARE(log.size(), 6);
        QCOMPARE(log.at(1).value(QStringLiteral("text")).toString(), QStringLiteral("Brief Drucken?"));
        QVERIFY(log.at(1).value(QStringLiteral("erwartet")).toBool());
        QVERIFY(!log.at(3).value(QStringLiteral("erwartet")).toBool());
        QCOMPARE(log.at(3).value(QStringLiteral("antwort")).toInt(), int(runtime::vbNo));
    }

    // A box held open as while the user reads it: the program goes on
    // (its timers fire) until the box is answered.
    void boxHeldOpen()
    {
        // offenMs keeps the box open 300 ms before its answer.
        schreiben({{QStringLiteral("meldungen"),
                    QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Weiter?")},
                                           {QStringLiteral("antwort"), QStringLiteral("ja")},
                                           {QStringLiteral("offenMs"), 300}}}}});
        runtime::Dialogskript s(skript(), protokoll(), QString());
        bool getickt = false;
        // A zero-delay timer fires only if events are processed while the box is open.
        QTimer::singleShot(0, this, [&getickt] { getickt = true; });
        QElapsedTimer offen;
        offen.start();
        QCOMPARE(runtime::MsgBox(QStringLiteral("Seite 2 ... Weiter?"), runtime::vbYesNo), int(runtime::vbYes));
        QVERIFY(offen.elapsed() >= 300);
        QVERIFY(getickt);
    }

    // Fields in the script's order, as the user fills them; the script is
    // read again when the driver rewrites it.
    void formsFilledInOrder()
    {
        // With an empty script the form is not listed and is rejected without input.
        schreiben({});
        runtime::Dialogskript s(skript(), protokoll(), QString());
        Formular ohne;
        QCOMPARE(runtime::ZeigeModal(ohne), int(QDialog::Rejected));

        // Each pair names a widget and its value, applied in order. gibtEsNicht names no widget,
        // and true for OKButton clicks it, which accepts the form.
        const QJsonArray felder{
            QJsonArray{QStringLiteral("txtNummer"), QStringLiteral("4711")}, QJsonArray{QStringLiteral("copies"), 2},
            QJsonArray{QStringLiteral("cmbArt"), QStringLiteral("AU Auftrag")},
            QJsonArray{QStringLiteral("gibtEsNicht"), 1}, QJsonArray{QStringLiteral("OKButton"), true}};
        schreiben({{QStringLiteral("formulare"),
                    QJsonObject{{QStringLiteral("frmTest"), QJsonObject{{QStringLiteral("felder"), felder}}}}}});
        Formular f;
        QCOMPARE(runtime::ZeigeModal(f), int(QDialog::Accepted));
        QCOMPARE(f.nummer->text(), QStringLiteral("4711"));
        QCOMPARE(f.kopien->value(), 2);
        QCOMPARE(f.gehoert, QStringLiteral("AU Auftrag4711"));
        QVERIFY(!f.isVisible());

        const auto log = zeilen(protokoll());
        // Two lines: the unscripted form is logged as not expected. The filled one logs its result
        // and the names that found no widget.
        QCOMPARE(log.size(), 2);
        QVERIFY(!log.at(0).value(QStringLiteral("erwartet")).toBool());
        QCOMPARE(log.at(1).value(QStringLiteral("ergebnis")).toInt(), int(QDialog::Accepted));
        QCOMPARE(log.at(1).value(QStringLiteral("fehlt")).toArray(), QJsonArray{QStringLiteral("gibtEsNicht")});
    }

    // A script rewritten with the same size within the same tick of the
    // file system's clock is still read again.
    void rewrittenScriptOfTheSameSizeAndTime()
    {
        const auto antwort = [this](const char *a) {
            schreiben({{QStringLiteral("meldungen"),
                        QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Drucken")},
                                               {QStringLiteral("antwort"), QString::fromLatin1(a)}}}}});
        };
        antwort("ja");
        QFile datei(skript());
        const QDateTime zeit = QFileInfo(datei).lastModified();
        const qint64 groesse = QFileInfo(datei).size();
        runtime::Dialogskript s(skript(), protokoll(), QString());
        QCOMPARE(runtime::MsgBox(QStringLiteral("Brief Drucken?"), runtime::vbYesNo), int(runtime::vbYes));
        antwort("ok");
        QCOMPARE(QFileInfo(datei).size(), groesse);
        QVERIFY(datei.open(QIODevice::ReadWrite));
        QVERIFY(datei.setFileTime(zeit, QFileDevice::FileModificationTime));
        datei.close();
        QCOMPARE(runtime::MsgBox(QStringLiteral("Brief Drucken?"), runtime::vbOKCancel), int(runtime::vbOK));
    }

    void windowMap()
    {
        schreiben({});
        const QString karte = dir.filePath(QStringLiteral("karte.json"));
        runtime::Dialogskript s(skript(), protokoll(), karte);
        Formular f;
        f.setGeometry(100, 120, 300, 200);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The map appears some time after the window is shown, so the test waits up to 60 s for
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(karte), 60000);
        QFile datei(karte);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(datei.readAll()).object();
        // Keys are "form/widget" by object name, each holding four numbers. The first three are
        // checked against the button's global x, y and width.
        const QJsonArray ok = o.value(QStringLiteral("frmTest/OKButton")).toArray();
        QCOMPARE(ok.size(), 4);
        const QPoint p = f.ok->mapToGlobal(QPoint(0, 0));
        QCOMPARE(ok.at(0).toInt(), p.x());
        QCOMPARE(ok.at(1).toInt(), p.y());
        QCOMPARE(ok.at(2).toInt(), f.ok->width());
    }

    // The driver's marker key: counted into the map, never seen by a widget.
    void markerKeyIsCountedAndSwallowed()
    {
        schreiben({});
        const QString karte = dir.filePath(QStringLiteral("marke.json"));
        runtime::Dialogskript s(skript(), protokoll(), karte);
        Formular f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Counts key presses that reach the number field and never filters them out.
        struct Tasten : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::KeyPress;
                return false;
            }
        } tasten;
        f.nummer->installEventFilter(&tasten);
        // Reads "marke" from the map, or -1 while the map is missing or unreadable.
        const auto marke = [&] {
            QFile datei(karte);
            return datei.open(QIODevice::ReadOnly)
                ? QJsonDocument::fromJson(datei.readAll()).object().value(QStringLiteral("marke")).toInt(-1)
                : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(marke(), 0, 60000);
        QTest::keyClick(f.nummer, Qt::Key_X);
        // Both Launch9 presses raise the mark to 2, while only X reaches the field, which shows
        // "x".
        QTest::keyClick(f.nummer, Qt::Key_Launch9);
        QTest::keyClick(f.nummer, Qt::Key_Launch9);
        QTRY_COMPARE_WITH_TIMEOUT(marke(), 2, 60000);
        QCOMPARE(tasten.n, 1);
        QCOMPARE(f.nummer->text(), QStringLiteral("x"));
    }
};

VELMARISK_TEST_MAIN(TstDialogskript)
#include "tst_dialogskript.moc"
