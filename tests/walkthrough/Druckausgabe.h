#pragma once
// What a run printed: the PDFs the test print system's cups-pdf queue
// wrote, read back with poppler.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRectF>
#include <QString>

#include <memory>
#include <poppler-qt6.h>

namespace durchlauf {

// The print system of scripts/test-services.sh with its PDF queue is there.
inline bool druckwarteschlangeDa()
{
    return qEnvironmentVariableIsSet("CUPS_SERVER") && !qEnvironmentVariable("VELMARISK_CUPS_PDF").isEmpty();
}

// The PDFs the print queue finished after a point in time that carry a
// mark of this run (other programs print to the same queue meanwhile).
struct Gedruckt {
    int seiten = 0;
    QString text;
};
inline Gedruckt druckausgabe(const QDateTime &seit, const QString &marke)
{
    Gedruckt g;
    const QDir ausgabe(qEnvironmentVariable("VELMARISK_CUPS_PDF"));
    for (const QFileInfo &fi : ausgabe.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (fi.lastModified() < seit) {
            continue;
        }
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(fi.absoluteFilePath());
        if (!doc) {
            continue;
        }
        QString text;
        for (int i = 0; i < doc->numPages(); ++i) {
            text += doc->page(i)->text(QRectF());
        }
        if (text.contains(marke)) {
            g.text += text;
            g.seiten += doc->numPages();
        }
    }
    return g;
}

} // namespace durchlauf
