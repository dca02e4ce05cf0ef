// Speed of the rich-text engine: reading RTF as text modules come (Word-like
// formatting, umlauts as \'xx), a 50-page letter, writing, and pasting a
// 2 KB text module at the caret of a 20-page letter.

#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <optional>

using namespace textcontrol;

namespace {

const QByteArray kopf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                        "{\\f1\\froman\\fcharset0 Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0"
                        "\\blue0;}\\viewkind4\\uc1";

// One paragraph as a word processor writes it into a text module.
QByteArray absatz(int i)
{
    QByteArray a = "\\pard\\plain\\qj\\li" + QByteArray::number((i % 3) * 283) + "\\sa120\\f0\\fs22 ";
    a += "Wir bedanken uns f\\'fcr Ihre Anfrage vom " + QByteArray::number(i % 28 + 1)
        + ". M\\'e4rz und bieten Ihnen folgende Artikel zu unseren allgemeinen Gesch\\'e4ftsbedingungen an: ";
    a += "{\\b Kalksandstein KS 20-2,0 NF} zum Preis von {\\cf2 4,35 \\u8364\\'80} je St\\'fcck, ";
    a += "{\\i frei Baustelle} bei Abnahme ganzer Paletten.\\tab Lieferzeit etwa " + QByteArray::number(i % 5 + 2)
        + " Wochen.\\par\r\n";
    return a;
}

// The same paragraph as Word writes it: every run in a group of its own
// with the bidirectional and revision-id words around it.
QByteArray wordAbsatz(int i)
{
    const QByteArray lauf = "{\\rtlch\\fcs1 \\af0\\afs22 \\ltrch\\fcs0 \\f0\\fs22\\lang1031\\langfe1031\\insrsid"
        + QByteArray::number(1000000 + i % 7) + " ";
    QByteArray a = "\\pard\\plain \\ltrpar\\qj \\li" + QByteArray::number((i % 3) * 283)
        + "\\ri0\\sa120\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin"
        + QByteArray::number((i % 3) * 283)
        + "\\itap0 \\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 "
          "\\f0\\fs22\\lang1031\\langfe1031\\cgrid\\langnp1031\\langfenp1031 ";
    a += lauf + "Wir bedanken uns f\\'fcr Ihre Anfrage vom " + QByteArray::number(i % 28 + 1)
        + ". M\\'e4rz und bieten Ihnen folgende Artikel zu unseren allgemeinen Gesch\\'e4ftsbedingungen an: }";
    a += "{\\rtlch\\fcs1 \\ab\\af0\\afs22 \\ltrch\\fcs0 \\b\\f0\\fs22\\insrsid1000001 Kalksandstein KS 20-2,0 NF}";
    a += lauf
        + " zum Preis von }{\\rtlch\\fcs1 \\af0\\afs22 \\ltrch\\fcs0 \\f0\\fs22\\cf2\\insrsid1000002 "
          "4,35 \\u8364\\'80}";
    a += lauf
        + " je St\\'fcck, }{\\rtlch\\fcs1 \\ai\\af0\\afs22 \\ltrch\\fcs0 \\i\\f0\\fs22\\insrsid1000003 "
          "frei Baustelle}";
    a += lauf + " bei Abnahme ganzer Paletten.\\tab Lieferzeit etwa " + QByteArray::number(i % 5 + 2)
        + " Wochen.\\par }";
    return a;
}

QByteArray wordDokument(int absaetze)
{
    QByteArray d = kopf
        + "{\\stylesheet{\\ql \\li0\\ri0\\sa200\\sl276\\slmult1 Normal;}}{\\*\\rsidtbl \\rsid1000001"
          "\\rsid1000002}{\\info{\\author Verkauf}{\\creatim\\yr2003\\mo4\\dy15}}";
    for (int i = 0; i < absaetze; ++i)
        d += wordAbsatz(i);
    d += "}";
    return d;
}

QByteArray dokument(int absaetze)
{
    QByteArray d = kopf;
    for (int i = 0; i < absaetze; ++i)
        d += absatz(i);
    d += "}";
    return d;
}

// Text module of about 2 KB, a letter of about `kb` KB.
QByteArray modul() { return dokument(5); }
QByteArray brief(int kb)
{
    int n = 1;
    while (dokument(n).size() < kb * 1024)
        n += 10;
    return dokument(n);
}

// Reading about 1 MB of RTF of each kind into one content.
void lesen(benchmark::State &state, const QByteArray &rtf)
{
    TextInhalt t;
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfLesen(rtf, t));
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["KB"] = rtf.size() / 1024.0;
}

// Modules as the text-module editor stores them (this writer's RTF).
void BM_RtfLesenBausteineEigene(benchmark::State &state)
{
    TextInhalt t;
    rtfLesen(dokument(2000), t);
    lesen(state, rtfDokument(*t.haupttext()));
}
BENCHMARK(BM_RtfLesenBausteineEigene)->Unit(benchmark::kMillisecond);

// Modules pasted from Word.
void BM_RtfLesenBausteineWord(benchmark::State &state) { lesen(state, wordDokument(1000)); }
BENCHMARK(BM_RtfLesenBausteineWord)->Unit(benchmark::kMillisecond);

// Compact RTF with a format change every 50 characters (WordPad-like): the
// hardest case per byte.
void BM_RtfLesenDicht(benchmark::State &state) { lesen(state, dokument(2000)); }
BENCHMARK(BM_RtfLesenDicht)->Unit(benchmark::kMillisecond);

// The same paragraph as LibreOffice Writer writes it: a style, the
// double-byte font words and every run in a group of its own.
QByteArray libreOfficeAbsatz(int i)
{
    QByteArray a = "\\pard\\plain \\s0\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1\\dbch\\af5\\langfe2052"
                   "\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\hich\\af3\\fs24\\lang1031\\sa120\\li"
        + QByteArray::number((i % 3) * 283) + "{\\rtlch \\ltrch\\loch Wir bedanken uns f\\u252\\'fcr Ihre Anfrage vom "
        + QByteArray::number(i % 28 + 1)
        + ". M\\u228\\'e4rz und bieten Ihnen folgende Artikel zu unseren allgemeinen Gesch\\u228\\'e4ftsbedingungen "
          "an: }";
    a += "{\\rtlch\\ab \\ltrch\\loch\\b Kalksandstein KS 20-2,0 NF}{\\rtlch \\ltrch\\loch  zum Preis von }"
         "{\\cf2\\rtlch \\ltrch\\loch 4,35 \\u8364\\'80}{\\rtlch \\ltrch\\loch  je St\\u252\\'fcck, }"
         "{\\rtlch\\ai \\ltrch\\loch\\i frei Baustelle}{\\rtlch \\ltrch\\loch  bei Abnahme ganzer Paletten.}"
         "{\\rtlch \\ltrch\\loch\\tab Lieferzeit etwa "
        + QByteArray::number(i % 5 + 2) + " Wochen.}\r\n\\par ";
    return a;
}

QByteArray libreOfficeDokument(qsizetype groesse)
{
    QByteArray d = "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                   "{\\f3\\fswiss\\fprq2\\fcharset0 Arial;}{\\f5\\fswiss\\fprq0\\fcharset128 Noto Sans CJK SC;}"
                   "{\\f6\\fswiss\\fprq0\\fcharset128 Lohit Devanagari;}}\r\n{\\colortbl;\\red0\\green0\\blue0;"
                   "\\red192\\green0\\blue0;}\r\n{\\stylesheet{\\s0\\snext0\\dbch\\af5\\langfe2052\\dbch\\af6\\afs24"
                   "\\alang1081\\loch\\f3\\fs24\\lang1031 Normal;}}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 "
                   "LibreOffice_project/40$Build-2}{\\info{\\creatim\\yr2026\\mo3\\dy2}}\\deftab709\r\n"
                   "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\sectd\\sbknone"
                   "\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134"
                   "\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc\\aftnrstcont"
                   "\\aftnstart1\\aftnnrlc\r\n";
    for (int i = 0; d.size() < groesse; ++i)
        d += libreOfficeAbsatz(i);
    d += "}";
    return d;
}

QByteArray wordPadDokument(qsizetype groesse)
{
    QByteArray d = kopf;
    for (int i = 0; d.size() < groesse; ++i)
        d += absatz(i);
    d += "}";
    return d;
}

// A paragraph as WordPad writes it: no groups, the formats switched on and
// off by toggles, eleven runs in about 390 bytes.
QByteArray wordPadDichtAbsatz(int i)
{
    const QByteArray n = QByteArray::number(i % 28 + 1);
    QByteArray a =
        "\\pard\\sa200\\sl276\\slmult1\\qj\\li" + QByteArray::number((i % 3) * 283) + "\\f0\\fs22\\lang1031 ";
    a += "Wir liefern Ihnen am " + n + ". M\\'e4rz \\b Kalksandstein KS 20-2,0 NF\\b0  und \\b Porenbeton\\b0 , ";
    a += "dazu \\i Mauerm\\'f6rtel MG IIa\\i0  in S\\'e4cken zu \\cf2 4,35 \\'80\\cf0  je St\\'fcck, ";
    a += "\\ul frei Baustelle\\ulnone  bei Abnahme ganzer Paletten, \\f1 Lieferzeit\\f0  etwa ";
    a += QByteArray::number(i % 5 + 2) + " Wochen ab Auftragseingang.\\par\r\n";
    return a;
}

QByteArray wordPadDichtDokument(qsizetype groesse)
{
    QByteArray d = kopf;
    for (int i = 0; d.size() < groesse; ++i)
        d += wordPadDichtAbsatz(i);
    d += "}";
    return d;
}

// Resident memory now and at its peak since the peak was last reset.
qint64 speicherKB(const char *feld)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        if (zeile.startsWith(feld))
            return zeile.mid(qstrlen(feld)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void spitzeZuruecksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Speed, and the memory one read takes at its peak beside the input, as a
// multiple of the input's size.
void lesenMitSpeicher(benchmark::State &state, const QByteArray &rtf)
{
    {
        // Measured first, with the freed memory of earlier runs given back.
        std::optional<TextInhalt> t;
        t.emplace();
        malloc_trim(0);
        spitzeZuruecksetzen();
        const qint64 vorher = speicherKB("VmRSS:");
        rtfLesen(rtf, *t);
        const qint64 spitze = speicherKB("VmHWM:");
        if (vorher > 0 && spitze > 0)
            state.counters["SpeicherFaktor"] = double(spitze - vorher) * 1024.0 / double(rtf.size());
    }
    lesen(state, rtf);
}

// The sizes the reading benchmarks run at: 100 KB to 20 MB.
void groessen(benchmark::internal::Benchmark *b)
{
    for (const int kb : {100, 1024, 3 * 1024, 10 * 1024, 20 * 1024})
        b->Arg(kb);
    b->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// WordPad-style input with a format change every 35 bytes: the hardest case
// per byte for the document's insertion.
void BM_RtfLesenGroesseWordPadDicht(benchmark::State &state)
{
    lesenMitSpeicher(state, wordPadDichtDokument(state.range(0) * 1024));
}
BENCHMARK(BM_RtfLesenGroesseWordPadDicht)->Apply(groessen);

// The document of the WordPad-style input built straight through QTextCursor,
// with no RTF read: the same paragraphs, runs and formats, one edit block,
// no undo. What the document's own insertion costs, as MB/s of the RTF the
// same document comes from.
void BM_DokumentOhneRtfWordPadDicht(benchmark::State &state)
{
    const QByteArray rtf = wordPadDichtDokument(state.range(0) * 1024);
    const int absaetze = int(rtf.count("\\par\r\n"));
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Arial")});
    normal.setFontPointSize(11);
    QTextCharFormat fett = normal, kursiv = normal, farbig = normal, unterstrichen = normal, times = normal;
    fett.setFontWeight(QFont::Bold);
    kursiv.setFontItalic(true);
    farbig.setForeground(QColor(192, 0, 0));
    unterstrichen.setFontUnderline(true);
    times.setFontFamilies({QStringLiteral("Times New Roman")});
    for (auto _ : state) {
        QTextDocument d;
        d.setUndoRedoEnabled(false);
        QTextCursor c(&d);
        c.beginEditBlock();
        for (int i = 0; i < absaetze; ++i) {
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignJustify);
            b.setLeftMargin((i % 3) * 283 / 15.0);
            b.setBottomMargin(200 / 15.0);
            if (i > 0)
                c.insertBlock(b, normal);
            else
                c.setBlockFormat(b);
            c.insertText(QStringLiteral("Wir liefern Ihnen am %1. März ").arg(i % 28 + 1), normal);
            c.insertText(QStringLiteral("Kalksandstein KS 20-2,0 NF"), fett);
            c.insertText(QStringLiteral(" und "), normal);
            c.insertText(QStringLiteral("Porenbeton"), fett);
            c.insertText(QStringLiteral(", dazu "), normal);
            c.insertText(QStringLiteral("Mauermörtel MG IIa"), kursiv);
            c.insertText(QStringLiteral(" in Säcken zu "), normal);
            c.insertText(QStringLiteral("4,35 €"), farbig);
            c.insertText(QStringLiteral(" je Stück, "), normal);
            c.insertText(QStringLiteral("frei Baustelle"), unterstrichen);
            c.insertText(QStringLiteral(" bei Abnahme ganzer Paletten, "), normal);
            c.insertText(QStringLiteral("Lieferzeit"), times);
            c.insertText(QStringLiteral(" etwa %1 Wochen ab Auftragseingang.").arg(i % 5 + 2), normal);
        }
        c.endEditBlock();
        if (d.blockCount() != absaetze)
            state.SkipWithError("Falsche Absatzzahl.");
        benchmark::DoNotOptimize(d.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["KB"] = rtf.size() / 1024.0;
}
BENCHMARK(BM_DokumentOhneRtfWordPadDicht)->Apply(groessen);

// Reading must stay linear: the same speed from 100 KB to 20 MB.
void BM_RtfLesenGroesseWordPad(benchmark::State &state)
{
    lesenMitSpeicher(state, wordPadDokument(state.range(0) * 1024));
}
BENCHMARK(BM_RtfLesenGroesseWordPad)->Apply(groessen);

void BM_RtfLesenGroesseLibreOffice(benchmark::State &state)
{
    lesenMitSpeicher(state, libreOfficeDokument(state.range(0) * 1024));
}
BENCHMARK(BM_RtfLesenGroesseLibreOffice)->Apply(groessen);

void BM_Brief50SeitenLesen(benchmark::State &state)
{
    const QByteArray rtf = brief(150);
    TextInhalt t;
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfLesen(rtf, t));
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["KB"] = rtf.size() / 1024.0;
}
BENCHMARK(BM_Brief50SeitenLesen)->Unit(benchmark::kMillisecond);

void BM_Brief50SeitenSchreiben(benchmark::State &state)
{
    TextInhalt t;
    rtfLesen(brief(150), t);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = t.rtf();
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Brief50SeitenSchreiben)->Unit(benchmark::kMillisecond);

void BM_BausteinAmCursorEinfuegen(benchmark::State &state)
{
    TextInhalt t;
    rtfLesen(brief(60), t); // about 20 pages
    const QByteArray baustein = modul();
    QTextDocument *doc = t.haupttext();
    doc->setUndoRedoEnabled(true);
    const int mitte = doc->characterCount() / 2;
    for (auto _ : state) {
        QTextCursor c(doc);
        c.setPosition(mitte);
        benchmark::DoNotOptimize(rtfEinfuegen(c, baustein));
        state.PauseTiming();
        doc->undo();
        state.ResumeTiming();
    }
    state.counters["BausteinKB"] = baustein.size() / 1024.0;
}
BENCHMARK(BM_BausteinAmCursorEinfuegen)->Unit(benchmark::kMicrosecond);

void BM_Brief50SeitenBlob(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("blob"));
    TextInhalt t;
    rtfLesen(brief(150), t);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Save(pfad, 0));
        TextInhalt l;
        benchmark::DoNotOptimize(l.Load(pfad, 0));
    }
}
BENCHMARK(BM_Brief50SeitenBlob)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
