#pragma once
// Printing tests: a PDF queue on the real print system (the CUPS scheduler
// of scripts/test-services.sh with its cups-pdf queue), or, where that
// scheduler cannot run, Qt's own PDF output with a loud warning. With
// VELMARISK_TESTDIENSTE_PFLICHT=1 (CI) the fallback fails the test instead.
// The printed PDF is read back with poppler: pages, text and word boxes.

#include "ScriptedDialogs.h"
#include "Testdienste.h"
#include "druck/Druckerdialog.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <memory>

namespace drucktest {

struct Wort {
    QString text;
    QRectF box; // points, origin top left of the page
};

struct PdfSeite {
    QString text;
    QList<Wort> woerter;
    QSizeF groesse; // points
    QImage bild;    // rendered at 72 dpi
};

// Reads every page of a PDF; empty when it cannot be read. bilder false
// leaves the pages unrendered.
inline QList<PdfSeite> pdfLesen(const QString &datei, bool bilder = true)
{
    QList<PdfSeite> seiten;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(datei);
    if (!doc || doc->isLocked()) {
        return seiten;
    }
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> p = doc->page(i);
        PdfSeite s;
        s.groesse = p->pageSizeF();
        s.text = p->text(QRectF());
        for (const auto &w : p->textList()) {
            s.woerter << Wort{w->text(), w->boundingBox()};
        }
        if (bilder) {
            s.bild = p->renderToImage(72, 72);
        }
        seiten << s;
    }
    return seiten;
}

// The word's box on the page, or an empty rectangle.
inline QRectF wortBox(const PdfSeite &s, const QString &wort)
{
    for (const auto &w : s.woerter) {
        if (w.text == wort) {
            return w.box;
        }
    }
    return {};
}

class PdfWarteschlange
{
public:
    PdfWarteschlange()
    {
        m_ausgabe = qEnvironmentVariable("VELMARISK_CUPS_PDF");
        m_echt = !m_ausgabe.isEmpty() && qEnvironmentVariableIsSet("CUPS_SERVER")
            && QPrinterInfo::availablePrinterNames().contains(QStringLiteral("velmarisk-pdf"));
        if (!m_echt) {
            if (testsupport::diensteSindPflicht()) {
                qFatal("Kein CUPS-Testserver (CUPS_SERVER/VELMARISK_CUPS_PDF), hier aber Pflicht");
            }
            qWarning("************************************************************************");
            qWarning("* KEIN CUPS-TESTSERVER: die Drucktests schreiben nur Qt-PDF-Dateien.    *");
            qWarning("* Die echte Druckstrecke (CUPS, cups-pdf) wird hier NICHT geprüft.      *");
            qWarning("* scripts/test-services.sh startet den Server (als root).               *");
            qWarning("************************************************************************");
        }
    }

    bool echt() const { return m_echt; }

    // A job title no other job (other runs, other test programs) carries.
    // Short: cups-pdf keeps only the first characters of a title.
    QString neuerTitel() { return QStringLiteral("v%1n%2x").arg(QCoreApplication::applicationPid()).arg(++m_nummer); }

    // The printer goes to the queue; the job carries a title of its own.
    void vorbereiten(QPrinter &p, const QString &titel)
    {
        p.setDocName(titel);
        if (m_echt) {
            p.setPrinterName(QStringLiteral("velmarisk-pdf"));
            p.setOutputFormat(QPrinter::NativeFormat);
        } else {
            nachDialog(p, titel);
        }
    }
    // The fallback's output file, set again after the dialog chose a printer.
    void nachDialog(QPrinter &p, const QString &titel)
    {
        if (!m_echt) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(m_dir.filePath(titel + QStringLiteral(".pdf")));
        }
    }

    // The finished PDF of the job with that title ("" after the time-out).
    QString pdf(const QString &titel, int wartenMs = 60000)
    {
        if (!m_echt) {
            const QString f = m_dir.filePath(titel + QStringLiteral(".pdf"));
            return QFile::exists(f) ? f : QString();
        }
        // cups-pdf writes into the output folder directly: the file is
        // complete once it ends with the PDF's end mark.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < wartenMs) {
            const QStringList da = QDir(m_ausgabe).entryList({titel + QStringLiteral("*.pdf")}, QDir::Files);
            if (!da.isEmpty()) {
                const QString datei = QDir(m_ausgabe).filePath(da.first());
                QFile f(datei);
                if (f.open(QIODevice::ReadOnly) && f.size() > 32) {
                    f.seek(f.size() - 32);
                    if (f.read(32).contains("%%EOF")) {
                        return datei;
                    }
                }
            }
            QTest::qWait(50);
        }
        return {};
    }
    // Whether any job with that title arrived within the time.
    bool nichtsGekommen(const QString &titel, int wartenMs = 3000) { return pdf(titel, wartenMs).isEmpty(); }

private:
    bool m_echt = false;
    int m_nummer = 0;
    QString m_ausgabe;
    QTemporaryDir m_dir;
};

// Answers the printer dialog as a user would: copies and, when von > 0, the
// page range typed into the dialog's own fields, then OK.
inline void druckdialogBeantworten(ScriptedDialogs &dialoge, PdfWarteschlange &schlange, const QString &titel,
                                   int kopien, int von = 0, int bis = 0)
{
    dialoge.onForm(QLatin1String(druck::Druckerdialog::Objektname), [&schlange, titel, kopien, von, bis](QDialog &d) {
        d.show();
        auto *k = d.findChild<QSpinBox *>(QStringLiteral("copies"));
        QVERIFY2(k, "Kopienfeld des Druckdialogs nicht gefunden");
        k->setValue(kopien);
        if (von > 0) {
            auto *bereich = d.findChild<QRadioButton *>(QStringLiteral("printRange"));
            auto *vonFeld = d.findChild<QSpinBox *>(QStringLiteral("from"));
            auto *bisFeld = d.findChild<QSpinBox *>(QStringLiteral("to"));
            QVERIFY2(bereich && vonFeld && bisFeld, "Seitenbereich des Druckdialogs nicht gefunden");
            bereich->setChecked(true);
            vonFeld->setValue(von);
            bisFeld->setValue(bis);
        }
        d.accept();
        auto &pd = static_cast<QPrintDialog &>(d);
        schlange.nachDialog(*pd.printer(), titel);
    });
}

} // namespace drucktest
