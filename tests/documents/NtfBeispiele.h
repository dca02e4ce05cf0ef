#pragma once
// Pages and documents for the format tests: real content blobs of the
// rich-text engine, so readers see what the program writes.

#include "ntf/NtfFormat.h"
#include "textengine/TextInhalt.h"

#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>

inline QByteArray blobVon(const QString &text)
{
    textcontrol::TextInhalt t;
    QTextCursor(t.haupttext()).insertText(text);
    QTemporaryFile f;
    if (!f.open())
        return {};
    const QString pfad = f.fileName();
    f.close();
    const textcontrol::BlobErgebnis e = t.Save(pfad, 0);
    QFile d(pfad);
    d.open(QIODevice::ReadOnly);
    return d.read(e.wert());
}

inline ntf::Seite beispielSeite(int boxen, const QString &wort = QStringLiteral("Box"))
{
    ntf::Seite s;
    for (int i = 0; i < boxen; ++i) {
        s.boxen.append({960.0f + float(i) * 100, 120.0f + float(i) * 400, 3615, 375});
        s.boxTexte.append(blobVon(wort + QString::number(i + 1)));
    }
    s.hintergrund = blobVon(QStringLiteral("Hintergrund ") + wort);
    return s;
}
