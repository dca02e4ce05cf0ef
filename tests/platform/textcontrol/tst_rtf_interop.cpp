// LibreOffice reads the RTF this engine writes: a handful of documents read
// from the fixtures, written back, converted by soffice to text and to PDF,
// and the text compared. Skips when soffice is not installed.

#include "TestMain.h"
#include "Testdienste.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

using namespace textcontrol;

namespace {

// Reads a fixture from fremd; if it is missing or cannot be opened, qFatal ends the whole run.
QByteArray fixture(const QString &name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("fremd/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s fehlt", qPrintable(name));
    return f.readAll();
}

// Words only: the two programs may break lines and lay out blanks apart.
QString worte(const QString &s) { return s.simplified().remove(QChar(0xFEFF)); }

// The text as LibreOffice exports it to plain text: hidden text included.
QString mitVerstecktem(const QTextDocument &doc)
{
    // Collects the text the way the txt export does: hidden text is included, and each block ends
    // in a space that worte later collapses.
    QString s;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A hidden-text object adds its stored string. Other fragments lose their U+FFFC
            // placeholders, such as those of pictures.
            if (f.charFormat().objectType() == VersteckterTextObjekt)
                s += f.charFormat().stringProperty(VersteckterTextEigenschaft);
            else
                s += f.text().remove(QChar::ObjectReplacementCharacter);
        }
        s += QLatin1Char(' ');
    }
    return s;
}

// What a poppler tool says about a PDF (pdfimages lists its pictures).
QString pdfAusgabe(const QString &werkzeug, const QString &pdf)
{
    QProcess p;
    QStringList argumente{pdf};
    // With -list, pdfimages prints a table of the pictures instead of writing them out.
    if (werkzeug == QStringLiteral("pdfimages"))
        argumente.prepend(QStringLiteral("-list"));
    p.start(werkzeug, argumente);
    // On timeout a message comes back instead of tool output, so any count on it fails.
    if (!p.waitForFinished(60000))
        return QStringLiteral("%1 ist nicht fertig geworden").arg(werkzeug);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstRtfInterop : public QObject
{
    Q_OBJECT
private slots:
    void libreOfficeLiestGeschriebenesRtf()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            VELMARISK_DIENST_FEHLT(QStringLiteral("soffice (LibreOffice) fehlt"));
        QTemporaryDir dir;
        const QStringList dateien = {
            QStringLiteral("wordpad_codepage.rtf"),        QStringLiteral("wordpad_hochgestellt.rtf"),
            QStringLiteral("word_fussnote_link_stil.rtf"), QStringLiteral("word_kopf_titelseite.rtf"),
            QStringLiteral("libreoffice_tabelle.rtf"),     QStringLiteral("libreoffice_logo_fussnote.rtf")};
        QStringList geschrieben;
        // Two expectations per file: erwartet from Text(), without hidden text, for the PDF;
        // erwartetTxt with hidden text, for the txt export.
        QHash<QString, QString> erwartet, erwartetTxt;
        for (const QString &d : dateien) {
            TextInhalt t;
            QVERIFY(t.setzeRtf(fixture(d)).ok);
            const QString pfad = dir.filePath(d);
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(t.rtf());
            geschrieben << pfad;
            erwartet.insert(d, worte(t.Text()));
            erwartetTxt.insert(d, worte(mitVerstecktem(*t.haupttext())));
        }
        // soffice gets its own user profile in the temporary directory, given as a file URL as
        // -env:UserInstallation expects.
        const QString profil = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString();
        // One soffice run per target format converts all written files at once; each run may take
        // up to 240 seconds.
        for (const char *art : {"txt:Text (encoded):UTF8", "pdf"}) {
            QProcess p;
            p.start(soffice,
                    QStringList{QStringLiteral("-env:UserInstallation=") + profil, QStringLiteral("--headless"),
                                QStringLiteral("--convert-to"), QString::fromLatin1(art), QStringLiteral("--outdir"),
                                dir.path()}
                        + geschrieben);
            QVERIFY(p.waitForFinished(240000));
            QCOMPARE(p.exitCode(), 0);
        }
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            VELMARISK_DIENST_FEHLT(QStringLiteral("pdftotext (poppler-utils) fehlt"));
        for (const QString &d : dateien) {
            // completeBaseName drops .rtf; the converted files are named from the input's base
            // name in the output directory.
            const QString basis = dir.filePath(QFileInfo(d).completeBaseName());
            QFile txt(basis + QStringLiteral(".txt"));
            QVERIFY2(txt.open(QIODevice::ReadOnly), qPrintable(d));
            const QString gelesen = worte(QString::fromUtf8(txt.readAll()));
            // The body as LibreOffice reads it is our text.
            QVERIFY2(gelesen.contains(erwartetTxt.value(d)), qPrintable(d + QStringLiteral(": ") + gelesen));
            QProcess p;
            p.start(pdftotext, {basis + QStringLiteral(".pdf"), QStringLiteral("-")});
            QVERIFY(p.waitForFinished(60000));
            const QString pdf = worte(QString::fromUtf8(p.readAllStandardOutput()));
            // Only the first word of the expected text is looked for in the PDF.
            QVERIFY2(pdf.contains(erwartet.value(d).section(QLatin1Char(' '), 0, 0)),
                     qPrintable(d + QStringLiteral(": ") + pdf));
            if (d == QStringLiteral("word_kopf_titelseite.rtf")) {
                // LibreOffice keeps the fields live and the first-page footer.
                QVERIFY2(pdf.contains(QStringLiteral("Erstseite 1 von 2")), qPrintable(pdf));
                QVERIFY2(pdf.contains(QStringLiteral("Seite 2 von 2")), qPrintable(pdf));
            }
            if (d == QStringLiteral("word_fussnote_link_stil.rtf")) {
                // hidden text stays hidden
                QVERIFY2(pdf.contains(QStringLiteral("Preisliste.")), qPrintable(pdf));
                QVERIFY2(!pdf.contains(QStringLiteral("verborgen")), qPrintable(pdf));
            }
            if (d == QStringLiteral("libreoffice_logo_fussnote.rtf")) {
                // the logo once and in its size: one page with one picture
                QVERIFY2(pdf.contains(QStringLiteral("Fußnote1 (Fußnotentext)")), qPrintable(pdf));
                // Counts lines that read exactly "Pages: 1", which requires a one-page PDF.
                QCOMPARE(pdfAusgabe(QStringLiteral("pdfinfo"), basis + QStringLiteral(".pdf"))
                             .count(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                                       QRegularExpression::MultilineOption)),
                         1);
                // The listing has one line per picture after its heading, split into non-empty
                // lines.
                const QStringList bilder = pdfAusgabe(QStringLiteral("pdfimages"), basis + QStringLiteral(".pdf"))
                                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                QCOMPARE(bilder.size(), 3); // two lines of heading
            }
            if (d == QStringLiteral("wordpad_hochgestellt.rtf")) {
                // after the superscript the paragraph goes on where it was
                QVERIFY2(pdf.contains(QStringLiteral("zum Preis von 4 €")), qPrintable(pdf));
            }
        }
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstRtfInterop)
#include "tst_rtf_interop.moc"
