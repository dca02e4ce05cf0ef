// The application's filter against Alt chords that type: every kind of
// field the forms use, every way a chord or AltGr arrives, and a mnemonic
// beside them that must still fire.
#include "TestMain.h"
#include "forms/AltTastenSperre.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The text a field holds, whatever its kind.
QString Inhalt(QWidget *w)
{
    // Each kind is checked by its class. An unknown widget gives an empty string, and a combo box
    // gives its current text whether or not it is editable.
    if (auto *zeile = qobject_cast<QLineEdit *>(w))
        return zeile->text();
    if (auto *kombi = qobject_cast<QComboBox *>(w))
        return kombi->currentText();
    if (auto *text = qobject_cast<QPlainTextEdit *>(w))
        return text->toPlainText();
    if (auto *zahl = qobject_cast<QSpinBox *>(w))
        return zahl->text();
    return {};
}

} // namespace

// One window with a mnemonic button and the six kinds of field. geklickt counts the button's
// clicks.
class TstAltTasten : public QObject
{
    Q_OBJECT

    QWidget fenster;
    QPushButton *datei = nullptr;
    QList<QWidget *> felder;
    int geklickt = 0;

private slots:
    void initTestCase()
    {
        // Installed on the application, the filter sees key events for every widget before the
        // widget does. qApp owns it.
        qApp->installEventFilter(new runtime::AltTastenSperre(qApp));
        auto *l = new QVBoxLayout(&fenster);
        // The "&" makes Alt+D this button's mnemonic, which mnemonicsStillWork presses.
        datei = new QPushButton(QStringLiteral("&Datei"), &fenster);
        connect(datei, &QPushButton::clicked, this, [this] { ++geklickt; });
        l->addWidget(datei);
        auto *passwort = new QLineEdit(&fenster);
        passwort->setEchoMode(QLineEdit::Password);
        auto *editierbar = new QComboBox(&fenster);
        editierbar->setEditable(true);
        auto *liste = new QComboBox(&fenster);
        // The list's first item is "1", so choosing index 0 gives the same starting text the other
        // fields get by typing 1.
        liste->addItems({QStringLiteral("1"), QStringLiteral("Kalk"), QStringLiteral("Quarz")});
        auto *zahl = new QSpinBox(&fenster);
        zahl->setRange(0, 9999);
        felder = {new QLineEdit(&fenster), passwort, editierbar, liste, new QPlainTextEdit(&fenster), zahl};
        for (QWidget *w : felder)
            l->addWidget(w);
        fenster.show();
        fenster.activateWindow();
        // Key events reach the focused field only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
    }

    // taste and text form the key event and umschalt holds its modifiers as an int. altGrGehalten
    // wraps it in a separate AltGr press and release. tippt says whether the text must appear.
    // Plain Alt chords must be blocked; plain Q and each form of AltGr must type.
    void altChordsTypeNothing_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("umschalt");
        QTest::addColumn<bool>("altGrGehalten");
        QTest::addColumn<bool>("tippt");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << QStringLiteral("q") << alt << false << false;
        QTest::newRow("Alt+Shift+Q") << int(Qt::Key_Q) << QStringLiteral("Q") << int(alt | Qt::ShiftModifier) << false
                                     << false;
        QTest::newRow("Alt+7") << int(Qt::Key_7) << QStringLiteral("7") << alt << false << false;
        QTest::newRow("Q") << int(Qt::Key_Q) << QStringLiteral("q") << 0 << false << true;
        QTest::newRow("Ctrl+Alt+Q (AltGr unter Windows)")
            << int(Qt::Key_At) << QStringLiteral("@") << int(alt | Qt::ControlModifier) << false << true;
        QTest::newRow("AltGr+Q als Gruppenwechsel")
            << int(Qt::Key_At) << QStringLiteral("@") << int(Qt::GroupSwitchModifier) << false << true;
        QTest::newRow("AltGr+E ohne Umschalter") << 0x20AC << QStringLiteral("€") << 0 << true << true;
        // AltGr is held, yet the event carries Alt's modifier. It must still type "{".
        QTest::newRow("AltGr+7 auf Alts Umschalter")
            << int(Qt::Key_BraceLeft) << QStringLiteral("{") << alt << true << true;
    }
    void altChordsTypeNothing()
    {
        QFETCH(int, taste);
        QFETCH(QString, text);
        QFETCH(int, umschalt);
        QFETCH(bool, altGrGehalten);
        QFETCH(bool, tippt);
        const auto mod = Qt::KeyboardModifiers(umschalt);
        for (QWidget *feld : std::as_const(felder)) {
            const QByteArray art = feld->metaObject()->className();
            feld->setFocus();
            QTRY_VERIFY(feld->hasFocus());
            // A list that cannot be edited takes no typing, so it is set to its first item. Every
            // other field gets a typed "1". Either way each field starts with known text.
            if (auto *kombi = qobject_cast<QComboBox *>(feld); kombi && !kombi->isEditable())
                kombi->setCurrentIndex(0);
            else
                QTest::keyClick(feld, Qt::Key_1);
            const QString vorher = Inhalt(feld);
            // The AltGr key is pressed before the chord and released after it, as a keyboard with
            // AltGr sends them.
            if (altGrGehalten)
                QTest::sendKeyEvent(QTest::Press, feld, Qt::Key_AltGr, QString(), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Press, feld, Qt::Key(taste), text, mod);
            QTest::sendKeyEvent(QTest::Release, feld, Qt::Key(taste), text, mod);
            if (altGrGehalten)
                QTest::sendKeyEvent(QTest::Release, feld, Qt::Key_AltGr, QString(), Qt::NoModifier);
            const QString nachher = Inhalt(feld);
            // A list picks no "@", a spin box takes digits only.
            auto *kombi = qobject_cast<QComboBox *>(feld);
            // nimmtZeichen is false for a fixed list and for a spin box given a non-digit. For
            // those, only blocked rows are checked. For example, "@" on the spin box asserts
            // nothing, while Alt+7 there must still leave the text unchanged.
            const bool nimmtZeichen =
                !(kombi && !kombi->isEditable()) && !(qobject_cast<QSpinBox *>(feld) && !text.at(0).isDigit());
            if (!tippt) {
                QVERIFY2(nachher == vorher, art + ": " + nachher.toUtf8());
            } else if (nimmtZeichen) {
                QVERIFY2(nachher.endsWith(text), art + ": " + nachher.toUtf8());
            }
            // Clearing keeps one row's text from reaching the next field's check.
            Leeren(feld);
        }
    }

    // The chord of a mnemonic still fires it, from any field, and types nothing.
    void mnemonicsStillWork()
    {
        for (QWidget *feld : std::as_const(felder)) {
            feld->setFocus();
            QTRY_VERIFY(feld->hasFocus());
            const QString vorher = Inhalt(feld);
            const int vorherGeklickt = geklickt;
            // The chord goes to the field that has focus, not to the button.
            QTest::keyClick(feld, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(geklickt, vorherGeklickt + 1); // the button clicks after its press animation
            QCOMPARE(Inhalt(feld), vorher);
        }
    }

private:
    // A fixed list is left as it is, and a spin box returns to 0.
    static void Leeren(QWidget *feld)
    {
        if (auto *zeile = qobject_cast<QLineEdit *>(feld))
            zeile->clear();
        else if (auto *kombi = qobject_cast<QComboBox *>(feld); kombi && kombi->isEditable())
            kombi->setEditText(QString());
        else if (auto *text = qobject_cast<QPlainTextEdit *>(feld))
            text->clear();
        else if (auto *zahl = qobject_cast<QSpinBox *>(feld))
            zahl->setValue(0);
    }
};

VELMARISK_TEST_MAIN(TstAltTasten)
#include "tst_alttasten.moc"
