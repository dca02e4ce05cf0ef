#pragma once
// Internal: the RTF writer. Collects the fonts and colours of all the text
// it is given, so that one document with header, footer and main text shares
// one font and colour table.

#include "textengine/TextInhalt.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QStringList>

class QTextCharFormat;
class QTextBlock;
class QTextTable;

namespace textcontrol::intern {

class RtfSchreiber
{
public:
    // RTF of the text from `von` to `bis` (document positions); a paragraph
    // mark inside the range is written as \par.
    QByteArray abschnitt(const QTextDocument &doc, int von, int bis);
    // The whole document around the pieces: font and colour tables, then
    // `vorspann` (page settings, header, footer), then `text`.
    QByteArray dokument(const QByteArray &vorspann, const QByteArray &text) const;

private:
    struct Zeichen {
        int font = 0, fs = 24, cf = 0, hl = 0;
        bool b = false, i = false, strike = false;
        int ul = 0, hoch = 0;
        bool operator==(const Zeichen &) const = default;
    };
    Zeichen zeichen(const QTextCharFormat &f, const QTextDocument &doc);
    Zeichen zeichenBei(int formatIndex, const QTextCharFormat &f, const QTextDocument &doc);
    void zeichenWechsel(QByteArray &out, const Zeichen &z);
    void feldWechsel(QByteArray &out, const QTextCharFormat &f);
    void absatz(QByteArray &out, const QTextBlock &block);
    void absatzAnfang(QByteArray &out, const QTextBlock &block, bool inZelle);
    void absatzInhalt(QByteArray &out, const QTextDocument &doc, const QTextBlock &block, int von, int bis);
    void tabelle(QByteArray &out, const QTextDocument &doc, QTextTable *t);
    void zeilenDef(QByteArray &out, QTextTable *t, int zeile);
    void text(QByteArray &out, QStringView s);
    void bild(QByteArray &out, const QTextDocument &doc, const QTextCharFormat &f);
    int schrift(const QString &name);
    int farbe(const QColor &c);
    void wort(QByteArray &out, const char *w);
    void wort(QByteArray &out, const char *w, qint64 param);

    QStringList m_schriften;
    QHash<QString, int> m_schriftIndex;
    QList<QColor> m_farben;
    QHash<QRgb, int> m_farbIndex;
    QHash<int, Zeichen> m_zeichenZuIndex;
    QHash<int, QByteArray> m_absatzZuIndex;
    Zeichen m_aktuell;
    bool m_trenner = false;          // a control word was written last
    QString m_feld;                  // the field being written ("" none)
    Zeichen m_vorFeld;               // the format outside it
    qsizetype m_verstecktEnde = -1;  // end of the hidden-text group written last
    bool m_verstecktTrenner = false; // ... and whether its text needed a blank next
};

} // namespace textcontrol::intern
