// Keys typed for real into the real program, under a private X server with
// a window manager and a German keyboard: an Alt chord that no menu or
// button takes types nothing in any field, AltGr types its characters, and
// a Ctrl-click on a page makes a box that takes what is typed next.

#include "Fensterdurchlauf.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "EigenesX11.h"
#include "ntf/NtfFormat.h"
#include "textengine/TextInhalt.h"

using durchlauf::Programm;

// Waits for a condition of a run; fails with what it waited for.
#define WARTE(programm, was, ...)                                                                                      \
    do {                                                                                                               \
        const QString fehler_ = (programm).warteAuf(was, __VA_ARGS__);                                                 \
        QVERIFY2(fehler_.isEmpty(), qPrintable(fehler_));                                                              \
    } while (false)
#define DIALOGE_OK(programm)                                                                                           \
    QVERIFY2((programm).probleme().isEmpty(), qPrintable((programm).probleme().join(QLatin1Char('\n'))))

namespace {

QJsonObject antwort(const char *text, const char *antwortText)
{
    return {{QStringLiteral("text"), QString::fromUtf8(text)},
            {QStringLiteral("antwort"), QString::fromUtf8(antwortText)}};
}

QString fokus(const Programm &p) { return p.karte().value(QStringLiteral("fokus")).toString(); }
QString fokustext(const Programm &p) { return p.karte().value(QStringLiteral("fokustext")).toString(); }

// The plain text of a box's content blob.
QString blobText(const QByteArray &blob)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("blob")));
    if (!f.open(QIODevice::WriteOnly) || f.write(blob) != blob.size()) {
        return {};
    }
    f.close();
    textcontrol::TextInhalt inhalt;
    return inhalt.Load(f.fileName(), 0).ok() ? inhalt.Text() : QString();
}

} // namespace

class TstTasten : public QObject
{
    Q_OBJECT

    // A server of the test's own with a window manager (the editors are
    // windows of their own) and the German layout, on which AltGr is
    // ISO_Level3_Shift.
    std::unique_ptr<testsupport::EigenesXvfb> deutscherDesktop()
    {
        auto xw = durchlauf::mitFensterManager();
        if (xw
            && QProcess::execute(QStringLiteral("setxkbmap"),
                                 {QStringLiteral("-display"), xw->display(), QStringLiteral("de")})
                != 0) {
            durchlauf::dienstFehltMelden(
                QStringLiteral("setxkbmap oder die deutsche Tastaturbelegung fehlen (scripts/install-deps.sh)"));
            return nullptr;
        }
        return xw;
    }

    // Clicks a field and waits until typing goes there.
    void hinein(Programm &p, const QString &feld, const QString &ziel)
    {
        p.klicken(feld);
        WARTE(p, QStringLiteral("den Fokus in ") + ziel, [&] { return fokus(p) == ziel; });
    }

    // Types "xy", the keys, then "z"; what the field holds around its caret afterwards.
    QString eingeben(Programm &p, const QStringList &tasten)
    {
        p.tippen(QStringLiteral("xy"));
        for (const QString &t : tasten) {
            p.taste(t);
        }
        p.tippen(QStringLiteral("z"));
        return fokustext(p);
    }

private slots:
    // One run through the fields of the main window, both editors and the
    // log-in dialog: Alt chords leave the text as it was, AltGr types
    // "@", "€" and "{", and the menus' mnemonics still open them.
    void altChordsTypeNothing()
    {
        auto xw = deutscherDesktop();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        // Nothing for the mail timer to ask in between.
        p.faxPruefungenAus();
        // The editors' save questions on leaving: the template editor's
        // (its new template is changed); the text module's only if a chord changed it.
        p.skript({
            {QStringLiteral("meldungen"),
             QJsonArray{antwort("Änderungen sichern?", "nein"),
                        antwort("Wollen Sie Ihre Änderungen sichern?", "nein")}},
        });
        QVERIFY(p.starten());
        // A letter to a customer, with the address fields beside it (the
        // letter starts over the whole width).
        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/txt_KKRNr"));
        p.tippen(QStringLiteral("10001"));
        p.taste(QStringLiteral("Return"));
        p.klicken(QStringLiteral("FMStart/cmdBausteine"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/cmb_AdzuHanden(1)")), qPrintable(p.bericht()));

        const QStringList alt{QStringLiteral("alt+q"), QStringLiteral("alt+w"), QStringLiteral("alt+k"),
                              QStringLiteral("alt+shift+q")};
        const QStringList altGr{QStringLiteral("ISO_Level3_Shift+q"), QStringLiteral("ISO_Level3_Shift+e"),
                                QStringLiteral("ISO_Level3_Shift+7")};
        // Each field of the main window with Alt chords, then with AltGr.
        for (const char *feld : {"FMStart/RTXT", "FMStart/txt_Betreff", "FMStart/cmb_AdzuHanden(1)"}) {
            for (const bool mitAltGr : {false, true}) {
                const QString name = QString::fromLatin1(feld);
                hinein(p, name, name);
                const QString text = eingeben(p, mitAltGr ? altGr : alt);
                const QString erwartet = mitAltGr ? QStringLiteral("xy@€{z") : QStringLiteral("xyz");
                QVERIFY2(text.contains(erwartet), qPrintable(name + (mitAltGr ? " AltGr: " : " Alt: ") + text));
            }
        }

        // A new template: its name field.
        p.taste(QStringLiteral("F4"));
        // The window manager places the editor first; its buttons are where the map says after that.
        WARTE(p, QStringLiteral("das aktive Fenster \"Definition Vorlage\""), [] {
            return testsupport::AktivesFenster() == desktop::FensterMitTitel(QStringLiteral("Definition Vorlage"));
        });
        p.ruhe();
        p.klicken(QStringLiteral("frmVorlage/cmd__New"));
        hinein(p, QStringLiteral("frmVorlage/txtVorlage"), QStringLiteral("frmVorlage/txtVorlage"));
        QCOMPARE(eingeben(p, alt), QStringLiteral("xyz"));
        p.klicken(QStringLiteral("frmVorlage/cmd__Exit"));

        // A new text module, saved: "&Sichern" leaves its whole text
        // selected in the editor, and an Alt chord must not replace it.
        p.taste(QStringLiteral("F3"));
        // The window manager places the editor first; its buttons are where the map says after that.
        WARTE(p, QStringLiteral("das aktive Fenster \"Definition Bausteine\""), [] {
            return testsupport::AktivesFenster() == desktop::FensterMitTitel(QStringLiteral("Definition Bausteine"));
        });
        p.ruhe();
        p.klicken(QStringLiteral("frmBausteine/cmd__New"));
        hinein(p, QStringLiteral("frmBausteine/txtArt"), QStringLiteral("frmBausteine/txtArt"));
        QCOMPARE(eingeben(p, alt), QStringLiteral("xyz"));
        hinein(p, QStringLiteral("frmBausteine/txtStelle"), QStringLiteral("frmBausteine/txtStelle"));
        p.tippen(QStringLiteral("01"));
        hinein(p, QStringLiteral("frmBausteine/txtStelleBez"), QStringLiteral("frmBausteine/txtStelleBez"));
        p.tippen(QStringLiteral("Tasten"));
        hinein(p, QStringLiteral("frmBausteine/txtText"), QStringLiteral("frmBausteine/txtText"));
        QCOMPARE(eingeben(p, alt), QStringLiteral("xyz"));
        p.klicken(QStringLiteral("frmBausteine/cmd__Save"));
        WARTE(p, QStringLiteral("den Fokus im Text des Bausteins"),
              [&] { return fokus(p) == QStringLiteral("frmBausteine/txtText"); });
        p.taste(QStringLiteral("alt+i"));
        QCOMPARE(fokustext(p), QStringLiteral("xyz"));
        p.klicken(QStringLiteral("frmBausteine/cmd__Exit"));

        // The menus' mnemonics: Alt+D opens "&Datei".
        hinein(p, QStringLiteral("FMStart/txt_Betreff"), QStringLiteral("FMStart/txt_Betreff"));
        p.taste(QStringLiteral("alt+d"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("Datei/Datei/Beenden")), "Alt+D öffnet das Menü Datei nicht");
        p.taste(QStringLiteral("Escape"));

        // The log-in dialog opened during the session: its password field
        // selects its text when entered, so "xy" replaces it.
        p.klicken(QStringLiteral("FMStart/cmbUser"));
        WARTE(p, QStringLiteral("den Fokus im Passwortfeld"),
              [&] { return fokus(p) == QStringLiteral("FMPass/BPASSWORT"); });
        QCOMPARE(eingeben(p, alt + QStringList{QStringLiteral("alt+a")}), QStringLiteral("***"));
        DIALOGE_OK(p);
    }

    // A Ctrl-click on a page of an image document makes a new box, and what
    // is typed next goes into it: it is in the page as saved when the user
    // turns to the cover page.
    void ctrlClickBoxTakesTheTyping()
    {
        auto xw = deutscherDesktop();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        p.faxPruefungenAus();
        durchlauf::faxEmpfangen(1);
        p.skript(durchlauf::empfangUebernehmenSkript(QJsonArray{antwort("Soll diese Dokument zur bearbeitung", "ja")}));
        QVERIFY(p.starten());
        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/Menue/H_Edit(8)"));
        p.klicken(QStringLiteral("H_Edit(8)/H_Edit(8)/M_Edit(12)"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/LEADImgList1#1")), qPrintable(p.bericht()));
        p.klicken(QStringLiteral("FMStart/LEADImgList1#1"));
        WARTE(p, QStringLiteral("den Fokus im ersten Textfeld der Faxseite"),
              [&] { return fokus(p) == QStringLiteral("FMStart/TXTEdit(1)"); });

        const QJsonArray seite = p.karte().value(QStringLiteral("FMStart/RTXT")).toArray();
        p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(seite.at(0).toInt() + 200),
                   QString::number(seite.at(1).toInt() + 150), QStringLiteral("keydown"), QStringLiteral("ctrl"),
                   QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
        p.ruhe();
        QVERIFY2(p.karte().contains(QStringLiteral("FMStart/TXTEdit(2)")), "Strg+Klick macht kein neues Textfeld");
        QCOMPARE(fokus(p), QStringLiteral("FMStart/TXTEdit(2)"));
        p.tippen(QStringLiteral("Geprueft"));
        QCOMPARE(fokustext(p), QStringLiteral("Geprueft"));

        // Turning to the cover page saves the fax's page (its work file,
        // "ImageEditDocSeite" and the page number, in the temporary folder).
        p.klicken(QStringLiteral("FMStart/LEADImgList1#0"));
        QStringList texte;
        WARTE(p, QStringLiteral("die Faxseite mit dem neuen Textfeld"), [&] {
            QFile f(p.pfad(QStringLiteral("tmp/ImageEditDocSeite1")));
            const ntf::SeitenErgebnis gelesen =
                f.open(QIODevice::ReadOnly) ? ntf::seiteLesen(f.readAll()) : ntf::SeitenErgebnis(ntf::Seite{});
            texte.clear();
            if (gelesen.ok()) {
                for (const QByteArray &blob : gelesen.wert().boxTexte) {
                    texte << blobText(blob);
                }
            }
            return texte.size() == 2;
        });
        QVERIFY2(texte.at(1).contains(QStringLiteral("Geprueft")), qPrintable(texte.join(QLatin1Char('|'))));
        DIALOGE_OK(p);
    }
};

VELMARISK_TEST_MAIN(TstTasten)
#include "tst_tasten.moc"
