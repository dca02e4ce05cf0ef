// Shared form helpers on real widgets: password boxes, room for titles, the
// order in which windows were opened.
#include "TestMain.h"
#include "forms/DialogHook.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TstFensterhilfen : public QObject
{
    Q_OBJECT

private slots:
    // AlsPasswortFeld turns on password echo. text() keeps the seven typed characters of "geheim!"
    // while displayText() shows one asterisk for each of them.
    void passwordBoxShowsOneAsteriskPerCharacter()
    {
        QLineEdit feld;
        runtime::AlsPasswortFeld(&feld);
        feld.show();
        QTest::keyClicks(&feld, QStringLiteral("geheim!"));
        QCOMPARE(feld.text(), QStringLiteral("geheim!"));
        QCOMPARE(feld.displayText(), QStringLiteral("*******"));
    }

    // In both rows the title, not the text, sets the width: a four-digit number in one and a
    // single character in the other.
    void messageBoxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");
        QTest::newRow("database error") << QStringLiteral("Caché Zugriffsfehler") << QStringLiteral("5001");
        QTest::newRow("short text, long title")
            << QStringLiteral("Anwendungsaufrauf? Mit diesem Filetype ist nichts verbunden") << QStringLiteral("x");
    }

    void messageBoxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, titel);
        QFETCH(QString, text);
        runtime::BoxRecord box;
        box.title = titel;
        box.text = text;
        box.buttons = runtime::vbOKOnly;
        box.icon = runtime::vbExclamation;
        // MeldungsFenster builds a message box from the BoxRecord and hands it back through an
        // owning pointer, so the box is destroyed when mb goes out of scope.
        const auto mb = runtime::MeldungsFenster(box);
        mb->show();
        // The test waits until the window is exposed so that the width it reads is the one the
        // window is shown with.
        QVERIFY(QTest::qWaitForWindowExposed(mb.get()));
        QCOMPARE(mb->windowTitle(), titel);
        QCOMPARE(mb->text(), text);
        // On failure the message shows the actual width beside the width the title needs.
        QVERIFY2(mb->width() >= runtime::TitelBreite(titel),
                 qPrintable(QStringLiteral("%1 < %2").arg(mb->width()).arg(runtime::TitelBreite(titel))));
        // The title alone needs more than the text and the button.
        QVERIFY(runtime::TitelBreite(titel) > QFontMetrics(mb->font()).horizontalAdvance(titel));
        mb->close();
    }

    // vbYesNo gives a Ja and a Nein button. Each button's "ergebnis" property holds the value
    // MsgBox returns for it: 6 for Ja, 7 for Nein.
    void messageBoxButtonsCarryTheirResults()
    {
        runtime::BoxRecord box;
        box.title = QStringLiteral("Beenden");
        box.text = QStringLiteral("Wollen Sie das Programm verlassen?");
        box.buttons = runtime::vbYesNo;
        // defaultButton counts from zero, so 1 picks the second button, Nein.
        box.defaultButton = 1;
        const auto mb = runtime::MeldungsFenster(box);
        QStringList knoepfe;
        for (QAbstractButton *b : mb->buttons()) {
            knoepfe << b->text() + QLatin1Char('=') + b->property("ergebnis").toString();
        }
        // The list is sorted so the test does not depend on the order buttons() returns.
        knoepfe.sort();
        QCOMPARE(knoepfe, (QStringList{"&Ja=6", "&Nein=7"}));
        QCOMPARE(mb->defaultButton()->text(), QStringLiteral("&Nein"));
    }

    void dialogIsWideEnoughForItsTitle()
    {
        QDialog d;
        d.setWindowTitle(QStringLiteral("Löschen einer Mailbox"));
        // TitelPlatzGeben is called before show(), and the width checked afterwards must still
        // leave room for the whole title.
        runtime::TitelPlatzGeben(&d);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.width() >= runtime::TitelBreite(d.windowTitle()));
    }

    void germanQtTexts()
    {
        // The key sequence is built before the German texts are loaded, yet it prints "Strg+P"
        // afterwards, so its text is translated when toString runs.
        const QKeySequence drucken(Qt::CTRL | Qt::Key_P);
        QVERIFY(runtime::DeutscheQtTexteLaden());
        // A second load must still report success.
        QVERIFY(runtime::DeutscheQtTexteLaden()); // once is enough
        QCOMPARE(drucken.toString(QKeySequence::NativeText), QStringLiteral("Strg+P"));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1).toString(QKeySequence::NativeText),
                 QStringLiteral("Strg+Umschalt+F1"));
        QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        QCOMPARE(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(knoepfe.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    }

    // FensterfolgeVerfolgen has to run before any window is shown so that the show events are
    // recorded.
    void windowsInTheOrderTheyWereOpened()
    {
        runtime::FensterfolgeVerfolgen();
        // Created in one order, opened in another.
        auto a = std::make_unique<QWidget>();
        auto b = std::make_unique<QWidget>();
        auto c = std::make_unique<QWidget>();
        auto nieGezeigt = std::make_unique<QWidget>();
        for (auto *w : {a.get(), b.get(), c.get(), nieGezeigt.get()}) {
            w->setAttribute(Qt::WA_DontShowOnScreen);
        }
        // The windows are shown in the order c, a, b, which is not the order they were created (a,
        // b, c).
        c->show();
        a->show();
        b->show();
        a->hide();
        // Hiding a window and showing it again leaves its place at its first opening.
        a->show(); // shown again: still opened second
        QList<QWidget *> folge = runtime::FensterInOeffnungsfolge();
        // A tracked widget that was never shown appears first, ahead of every window that was
        // opened.
        QCOMPARE(folge.indexOf(nieGezeigt.get()), 0);
        folge.removeAll(nieGezeigt.get());
        QCOMPARE(folge, (QList<QWidget *>{c.get(), a.get(), b.get()}));
        // Deleting a removes it from the list, and the others keep their order.
        a.reset();
        QCOMPARE(runtime::FensterInOeffnungsfolge(), (QList<QWidget *>{nieGezeigt.get(), c.get(), b.get()}));
    }
};

VELMARISK_TEST_MAIN(TstFensterhilfen)
#include "tst_fensterhilfen.moc"
