// The windows the main window opens from its menus, in the real program
// under a window manager: each names the main window as its owner, opens
// over it and stays in front of it when the letter is clicked; and the
// log-in dialog opened during the session, whose Escape and close box
// leave the session as it is.

#include "Fensterdurchlauf.h"
#include "TestMain.h"

using namespace durchlauf;

namespace {

// The first window from the top whose title begins with anfang; 0 when none.
desktop::FensterId fensterMitTitelAnfang(const QString &anfang)
{
    for (desktop::FensterId f : desktop::FensterVonOben()) {
        if (desktop::Titel(f).startsWith(anfang)) {
            return f;
        }
    }
    return 0;
}

} // namespace

class TstFensterbesitz : public QObject
{
    Q_OBJECT

    // Back into the letter, at a spot no window of the program covers; the
    // main window is active then.
    static void inDenBrief(Programm &p)
    {
        const QPoint stelle = freieStelle(p.karte(), QStringLiteral("FMStart/RTXT"));
        QVERIFY2(!stelle.isNull(), "Der Brief ist ganz verdeckt");
        klickenBei(p, stelle);
        WARTE(p, QStringLiteral("das aktive Hauptfenster"),
              [] { return testsupport::AktivesFenster() == hauptfenster(); });
    }

    // Opens the log-in dialog from the file menu; waits until typing goes into it.
    static void anmeldungOeffnen(Programm &p)
    {
        p.klicken(QStringLiteral("FMStart/Menue/Datei"));
        p.klicken(QStringLiteral("Datei/Datei/mLogin"));
        WARTE(p, QStringLiteral("die Eingabe im Anmeldedialog"), [&p] {
            return p.karte().value(QStringLiteral("fokus")).toString() == QLatin1String("FMPass/BPASSWORT");
        });
    }

private slots:
    void ownedWindowsStayInFrontOfTheMainWindow()
    {
        auto xw = mitFensterManager();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        // The mailbox menu on; no timer tick in between to ask anything.
        p.parameter(QStringLiteral("MAILE_JN"), QStringLiteral("J"));
        p.mailTimer(3600000);
        QVERIFY(p.starten());
        WARTE(p, QStringLiteral("das Hauptfenster"), [] { return hauptfenster() != 0; });
        const desktop::FensterId haupt = hauptfenster();

        const struct {
            QStringList eingabe; // "Taste:..." or what is clicked, in order
            const char *fenster;
            const char *titel;
        } faelle[] = {
            {{"Taste:F3"}, "frmBausteine", "Definition Bausteine"},
            {{"FMStart/Menue/Datei", "Datei/Datei/mDefVorlagen"}, "frmVorlage", "Definition Vorlage"},
            {{"FMStart/Menue/H_FaxServer", "H_FaxServer/H_FaxServer/M_FaxServer(0)"},
             "frmFaxServer",
             "Faxe am Faxserver"},
            {{"FMStart/Menue/Datei", "Datei/Datei/mLogin"}, "FMPass", "TOLVAR Benutzeranmeldung"},
            {{"FMStart/cmbUser"}, "FMPass", "TOLVAR Benutzeranmeldung"},
            {{"FMStart/Menue/H_MailServer", "H_MailServer/H_MailServer/m_Mailbox(0)"},
             "fmNew",
             "Hinzufügen einer Mailbox"},
            {{"FMStart/Menue/H_MailServer", "H_MailServer/H_MailServer/m_Mailbox(1)"},
             "fmEdit",
             "Mailboxen Bearbeiten"},
            {{"FMStart/Menue/H_MailServer", "H_MailServer/H_MailServer/m_Mailbox(2)"},
             "fmDelete",
             "Löschen einer Mailbox"},
            {{"FMStart/Menue/H_MailServer", "H_MailServer/H_MailServer/m_Mailbox(4)"},
             "fmVorschau",
             "Anzeige einer Mailbox"},
            {{"FMStart/Menue/Hilfe", "Hilfe/Hilfe/HilfeUeber"}, "frmAbout", "Info zu "},
        };
        for (const auto &fall : faelle) {
            const QString name = QString::fromLatin1(fall.fenster);
            const QString titel = QString::fromUtf8(fall.titel);
            const QString wie = fall.eingabe.join(QStringLiteral(" > "));
            inDenBrief(p);
            for (const QString &e : fall.eingabe) {
                if (e.startsWith(QLatin1String("Taste:"))) {
                    p.taste(e.mid(6));
                } else {
                    p.klicken(e);
                }
            }
            QVERIFY2(p.warteAufFenster(name + QLatin1Char('/') + name),
                     qPrintable(wie + QStringLiteral(" öffnet nichts\n") + p.bericht()));
            WARTE(p, titel, [&] { return fensterMitTitelAnfang(titel) != 0; });
            const desktop::FensterId fenster = fensterMitTitelAnfang(titel);
            QVERIFY2(testsupport::TransientFuer(fenster) == haupt,
                     qPrintable(wie + QStringLiteral(": gehört nicht dem Hauptfenster")));

            // Over the main window, not in a corner of the screen.
            const QRect r = rechteck(p.karte(), name + QLatin1Char('/') + name);
            const QPoint mitte = rechteck(p.karte(), QStringLiteral("FMStart/FMStart")).center();
            QVERIFY2(qAbs(r.center().x() - mitte.x()) < 60 && qAbs(r.center().y() - mitte.y()) < 60,
                     qPrintable(QStringLiteral("%1: bei %2,%3 statt über der Mitte %4,%5 des Hauptfensters")
                                    .arg(wie)
                                    .arg(r.center().x())
                                    .arg(r.center().y())
                                    .arg(mitte.x())
                                    .arg(mitte.y())));

            inDenBrief(p);
            const QList<desktop::FensterId> stapel = desktop::FensterVonOben();
            QVERIFY2(stapel.contains(fenster) && stapel.indexOf(fenster) < stapel.indexOf(haupt),
                     qPrintable(wie + QStringLiteral(": liegt hinter dem Hauptfenster")));

            // Closed through the window manager, as its close box does.
            testsupport::SchliessenAnfordern(fenster);
            WARTE(p, name + QStringLiteral(" geschlossen"),
                  [&] { return !p.karte().contains(name + QLatin1Char('/') + name); });
        }
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // During the session the log-in dialog's Escape and close box only close
    // it; "Abbruch" ends the program through the main window, whose question
    // comes first: "Nein" keeps the program and the letter, "Ja" ends it.
    void logInDialogDuringTheSession()
    {
        if (!druckwarteschlangeDa()) {
            VELMARISK_DIENST_FEHLT(
                QStringLiteral("Kein CUPS-Testserver mit PDF-Warteschlange (scripts/test-services.sh)"));
        }
        auto xw = mitFensterManager();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        p.faxPruefungenAus();
        p.skript({{QStringLiteral("meldungen"),
                   QJsonArray{antwort("Wollen Sie das Programm verlassen?", "nein"),
                              antwort("Wollen Sie das Programm verlassen?", "ja")}},
                  {QStringLiteral("formulare"),
                   QJsonObject{{QStringLiteral("Druckerdialog"),
                                QJsonObject{{QStringLiteral("aktion"), QStringLiteral("annehmen")}}}}}});
        QVERIFY(p.starten());
        WARTE(p, QStringLiteral("das Hauptfenster"), [] { return hauptfenster() != 0; });
        const desktop::FensterId haupt = hauptfenster();
        const QString brief = marke("Estrich");
        inDenBrief(p);
        p.tippen(brief);
        const QString frage = QStringLiteral("Wollen Sie das Programm verlassen?");

        for (const char *weg : {"Escape", "Schließfeld"}) {
            anmeldungOeffnen(p);
            if (qstrcmp(weg, "Escape") == 0) {
                p.taste(QStringLiteral("Escape"));
            } else {
                testsupport::SchliessenAnfordern(fensterMitTitelAnfang(QStringLiteral("TOLVAR Benutzeranmeldung")));
            }
            WARTE(p, QStringLiteral("der geschlossene Anmeldedialog"),
                  [&] { return !p.karte().contains(QStringLiteral("FMPass/FMPass")); });
            p.ruhe(); // still running
            QVERIFY2(!p.dialogDa(frage), weg);
            QVERIFY2(p.karte().contains(QStringLiteral("FMStart/RTXT")), weg);
        }

        // "Abbruch", answered "Nein": the program stays, minimised, so the
        // marker key has no window to go to until it is back.
        anmeldungOeffnen(p);
        p.klickAuf(QStringLiteral("FMPass/BUAusst"), 1);
        WARTE(p, frage, [&] { return p.dialogDa(frage); });
        WARTE(p, QStringLiteral("das minimierte Hauptfenster"), [haupt] { return testsupport::Minimiert(haupt); });
        WARTE(p, QStringLiteral("das Programm ohne Tastatur"),
              [&p] { return !p.karte().contains(QStringLiteral("fokus")); });
        // The letter is still there: back to the front, as from the task bar,
        // it prints whole. The program says when it has the keyboard again;
        // a request the window manager took while it still minimised the
        // window is made once more.
        const auto tastaturDa = [&p] {
            return p.karte().value(QStringLiteral("fokus")).toString().startsWith(QLatin1String("FMStart/"));
        };
        QVERIFY2(Programm::warte(
                     [&] {
                         desktop::NachVorne(haupt);
                         return Programm::warte(tastaturDa, 10000);
                     },
                     AntwortMs),
                 "Das Hauptfenster kommt nicht wieder nach vorne");
        p.ruhe();
        QVERIFY(!p.karte().contains(QStringLiteral("FMPass/FMPass")));
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);
        inDenBrief(p);
        p.taste(QStringLiteral("ctrl+p"));
        Gedruckt g;
        WARTE_LANG(p, QStringLiteral("der gedruckte Brief"),
                   [&] { return (g = druckausgabe(beginn, brief)).seiten > 0; });

        // "Abbruch", answered "Ja": the program ends.
        anmeldungOeffnen(p);
        p.klickenZumEnde(QStringLiteral("FMPass/BUAusst"));
        QVERIFY2(p.warteAufEnde(AntwortMs), qPrintable(p.bericht()));
        int fragen = 0;
        for (const QJsonObject &d : p.dialoge()) {
            fragen += d.value(QStringLiteral("text")).toString().contains(frage);
        }
        QCOMPARE(fragen, 2);
        DIALOGE_OK(p);
    }
};

VELMARISK_TEST_MAIN(TstFensterbesitz)
#include "tst_fensterbesitz.moc"
