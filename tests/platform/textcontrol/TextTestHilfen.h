#pragma once
// Small fixtures the rich-text tests share.

#include "textcontrol/TextControl.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace textcontrol::testhilfen {

// A one-coloured PNG picture of w x h pixels.
inline QByteArray pngDaten(int w, int h, QColor farbe)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(farbe);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// The font family of every character of the document, as its format names it.
inline QStringList schriftenJeZeichen(const QTextDocument &doc)
{
    QStringList l;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString familie = it.fragment().charFormat().fontFamilies().toStringList().value(0);
            for (int i = 0; i < it.fragment().length(); ++i)
                l << familie;
        }
    }
    return l;
}

// Letter paper: A4 with the company's margins (a fractional right one), page view.
inline void briefSeite(TextControl &tc)
{
    tc.setPageHeight(16838);
    tc.setPageWidth(11907);
    tc.setPageMarginT(1417);
    tc.setPageMarginB(1134);
    tc.setPageMarginL(1417);
    tc.setPageMarginR(850.5);
    tc.setViewMode(TextControl::ViewSeiten);
}

} // namespace textcontrol::testhilfen
