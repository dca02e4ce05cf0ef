#pragma once
// A letter of n pages for the printing tests: A4 with the company's margins,
// header and footer, and on page n the marker "SEITE-n" (pages are forced by
// page breaks, so each marker starts its own page).

#include "textcontrol/TextControl.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace drucktest {

inline void briefSeite(textcontrol::TextControl &tc)
{
    tc.setPageHeight(16838);
    tc.setPageWidth(11907);
    tc.setPageMarginT(1417);
    tc.setPageMarginB(1134);
    tc.setPageMarginL(1417);
    tc.setPageMarginR(850.5);
    tc.setViewMode(textcontrol::TextControl::ViewSeiten);
}

inline void brief(textcontrol::TextControl &tc, int seiten, int absaetzeProSeite = 3)
{
    using textcontrol::TextControl;
    briefSeite(tc);
    tc.setHeaderFooter(TextControl::KopfFussAn);
    tc.setHeaderFooterDistance(2, 720);
    tc.setHeaderFooterDistance(4, 567);
    QTextCursor k(tc.dokument(TextControl::TeilKopf));
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    fett.setFontPointSize(16);
    k.insertText(QStringLiteral("MUSTERBAU GMBH"), fett);
    k.insertBlock();
    k.insertText(QStringLiteral("Baustoffe und Fliesen"), QTextCharFormat());
    QTextCursor f(tc.dokument(TextControl::TeilFuss));
    f.insertText(QStringLiteral("Bankverbindung Musterbank"));
    QTextCursor c(tc.dokument(TextControl::TeilText));
    for (int s = 1; s <= seiten; ++s) {
        if (s > 1) {
            QTextBlockFormat umbruch;
            umbruch.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(umbruch);
        }
        c.insertText(QStringLiteral("SEITE-%1").arg(s));
        for (int a = 1; a <= absaetzeProSeite; ++a) {
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("Absatz %1: Wir bedanken uns für Ihre Anfrage und bieten Ihnen "
                                        "Zement, Kies und Fliesen zu den genannten Preisen an.")
                             .arg(a));
        }
    }
}

} // namespace drucktest
