/*
 * Maps RTF control word names to the Kmd values the reader acts on. kommandoListe pairs each name
 * with its value, and several names share one value, such as the header variants, the border
 * styles and the many destinations taken as Ueberspringen. On the first call kommando builds a
 * KommandoTabelle once as a function-local static, an open-addressing table with linear probing
 * over an FNV-1a hash, and every lookup then probes it, returning nullptr for words not listed.
 */
#include "textengine/RtfKommandos.h"

#include <QtGlobal>

namespace textcontrol::intern {

namespace {

// Names match exactly and case-sensitively. If a name were listed twice, lookups would find
// whichever copy lies first on its probe path. The list must stay well below 512 entries, because
// the insertion and lookup loops end only at an empty slot.
const KommandoEintrag kommandoListe[] = {
    {"fonttbl", Kmd::Fonttbl},
    {"colortbl", Kmd::Colortbl},
    {"pict", Kmd::Pict},
    {"header", Kmd::Header},
    {"headerl", Kmd::Header},
    {"headerr", Kmd::Header},
    {"headerf", Kmd::Headerf},
    {"footer", Kmd::Footer},
    {"footerl", Kmd::Footer},
    {"footerr", Kmd::Footer},
    {"footerf", Kmd::Footerf},
    {"stylesheet", Kmd::Stylesheet},
    {"footnote", Kmd::Footnote},
    {"chftn", Kmd::Chftn},
    {"field", Kmd::Field},
    {"fldinst", Kmd::Fldinst},
    {"fldrslt", Kmd::Fldrslt},
    {"shp", Kmd::Shp},
    {"shpinst", Kmd::Shpinst},
    {"shprslt", Kmd::Shprslt},
    {"defchp", Kmd::Defchp},
    {"shptxt", Kmd::Ueberspringen},
    {"ansicpg", Kmd::Ansicpg},
    {"fcharset", Kmd::Fcharset},
    {"cpg", Kmd::Cpg},
    {"titlepg", Kmd::Titlepg},
    {"sectd", Kmd::Sectd},
    {"sbknone", Kmd::Sbknone},
    {"sbkpage", Kmd::Sbkpage},
    {"sbkcol", Kmd::Sbkpage},
    {"sbkeven", Kmd::Sbkpage},
    {"sbkodd", Kmd::Sbkpage},
    {"marglsxn", Kmd::Marglsxn},
    {"margrsxn", Kmd::Margrsxn},
    {"margtsxn", Kmd::Margtsxn},
    {"margbsxn", Kmd::Margbsxn},
    {"pgwsxn", Kmd::Pgwsxn},
    {"pghsxn", Kmd::Pghsxn},
    {"s", Kmd::S},
    {"cs", Kmd::Cs},
    {"sbasedon", Kmd::Sbasedon},
    {"shppict", Kmd::Shppict},
    {"vmseite", Kmd::Vmseite},
    {"info", Kmd::Ueberspringen},
    {"annotation", Kmd::Ueberspringen},
    {"nonshppict", Kmd::Ueberspringen},
    {"objdata", Kmd::Ueberspringen},
    {"objclass", Kmd::Ueberspringen},
    {"objname", Kmd::Ueberspringen},
    {"listtable", Kmd::Ueberspringen},
    {"listoverridetable", Kmd::Ueberspringen},
    {"revtbl", Kmd::Ueberspringen},
    {"rsidtbl", Kmd::Ueberspringen},
    {"filetbl", Kmd::Ueberspringen},
    {"pn", Kmd::Ueberspringen},
    {"xe", Kmd::Ueberspringen},
    {"tc", Kmd::Ueberspringen},
    {"txe", Kmd::Ueberspringen},
    {"rxe", Kmd::Ueberspringen},
    {"ftnsep", Kmd::Ueberspringen},
    {"ftnsepc", Kmd::Ueberspringen},
    {"ftncn", Kmd::Ueberspringen},
    {"aftnsep", Kmd::Ueberspringen},
    {"aftnsepc", Kmd::Ueberspringen},
    {"aftncn", Kmd::Ueberspringen},
    {"template", Kmd::Ueberspringen},
    {"falt", Kmd::Ueberspringen},
    {"pgdsctbl", Kmd::Ueberspringen},
    {"xmlnstbl", Kmd::Ueberspringen},
    {"comment", Kmd::Ueberspringen},
    {"private", Kmd::Ueberspringen},
    {"deff", Kmd::Deff},
    {"uc", Kmd::Uc},
    {"paperw", Kmd::Paperw},
    {"paperh", Kmd::Paperh},
    {"margl", Kmd::Margl},
    {"margr", Kmd::Margr},
    {"margt", Kmd::Margt},
    {"margb", Kmd::Margb},
    {"headery", Kmd::Headery},
    {"footery", Kmd::Footery},
    {"par", Kmd::Par},
    {"sect", Kmd::Sect},
    {"page", Kmd::Page},
    {"line", Kmd::Line},
    {"tab", Kmd::Tab},
    {"cell", Kmd::Cell},
    {"nestcell", Kmd::Nestcell},
    {"row", Kmd::Row},
    {"nestrow", Kmd::Nestrow},
    {"intbl", Kmd::Intbl},
    {"itap", Kmd::Itap},
    {"trowd", Kmd::Trowd},
    {"trgaph", Kmd::Trgaph},
    {"trleft", Kmd::Trleft},
    {"trqc", Kmd::Trqc},
    {"trqr", Kmd::Trqr},
    {"cellx", Kmd::Cellx},
    {"clmgf", Kmd::Clmgf},
    {"clmrg", Kmd::Clmrg},
    {"clvmgf", Kmd::Clvmgf},
    {"clvmrg", Kmd::Clvmrg},
    {"clcbpat", Kmd::Clcbpat},
    {"clvertalc", Kmd::Clvertalc},
    {"clvertalb", Kmd::Clvertalb},
    {"clbrdrt", Kmd::Clbrdrt},
    {"clbrdrl", Kmd::Clbrdrl},
    {"clbrdrb", Kmd::Clbrdrb},
    {"clbrdrr", Kmd::Clbrdrr},
    {"trhdr", Kmd::Trhdr},
    {"clpadl", Kmd::Clpadl},
    {"clpadr", Kmd::Clpadr},
    {"clpadt", Kmd::Clpadt},
    {"clpadb", Kmd::Clpadb},
    {"trbrdrt", Kmd::Trbrdr},
    {"trbrdrl", Kmd::Trbrdr},
    {"trbrdrb", Kmd::Trbrdr},
    {"trbrdrr", Kmd::Trbrdr},
    {"trbrdrh", Kmd::Trbrdr},
    {"trbrdrv", Kmd::Trbrdr},
    {"brdrs", Kmd::Brdrs},
    {"brdrth", Kmd::Brdrs},
    {"brdrdb", Kmd::Brdrs},
    {"brdrdot", Kmd::Brdrs},
    {"brdrdash", Kmd::Brdrs},
    {"brdrhair", Kmd::Brdrs},
    {"brdrsh", Kmd::Brdrs},
    {"brdrnone", Kmd::Brdrnone},
    {"brdrnil", Kmd::Brdrnone},
    {"brdrw", Kmd::Brdrw},
    {"brdrcf", Kmd::Brdrcf},
    {"emdash", Kmd::Emdash},
    {"endash", Kmd::Endash},
    {"bullet", Kmd::Bullet},
    {"lquote", Kmd::Lquote},
    {"rquote", Kmd::Rquote},
    {"ldblquote", Kmd::Ldblquote},
    {"rdblquote", Kmd::Rdblquote},
    {"u", Kmd::U},
    {"plain", Kmd::Plain},
    {"f", Kmd::F},
    {"fs", Kmd::Fs},
    {"b", Kmd::B},
    {"i", Kmd::I},
    {"ul", Kmd::Ul},
    {"ulnone", Kmd::Ulnone},
    {"uld", Kmd::Uld},
    {"uldash", Kmd::Uldash},
    {"uldashd", Kmd::Uldash},
    {"uldashdd", Kmd::Uldash},
    {"ulwave", Kmd::Ulwave},
    {"uldb", Kmd::Ul},
    {"ulw", Kmd::Ul},
    {"ulth", Kmd::Ul},
    {"strike", Kmd::Strike},
    {"striked", Kmd::Strike},
    {"cf", Kmd::Cf},
    {"highlight", Kmd::Highlight},
    {"cb", Kmd::Highlight},
    {"chcbpat", Kmd::Highlight},
    {"super", Kmd::Super},
    {"sub", Kmd::Sub},
    {"nosupersub", Kmd::Nosupersub},
    {"v", Kmd::V},
    {"pard", Kmd::Pard},
    {"ql", Kmd::Ql},
    {"qr", Kmd::Qr},
    {"qc", Kmd::Qc},
    {"qj", Kmd::Qj},
    {"li", Kmd::Li},
    {"lin", Kmd::Li},
    {"ri", Kmd::Ri},
    {"rin", Kmd::Ri},
    {"fi", Kmd::Fi},
    {"sb", Kmd::Sb},
    {"sa", Kmd::Sa},
    {"sl", Kmd::Sl},
    {"slmult", Kmd::Slmult},
    {"tx", Kmd::Tx},
    {"tb", Kmd::Tx},
    {"tqr", Kmd::Tqr},
    {"tqc", Kmd::Tqc},
    {"tqdec", Kmd::Tqdec},
    {"pagebb", Kmd::Pagebb},
    {"red", Kmd::Red},
    {"green", Kmd::Green},
    {"blue", Kmd::Blue},
    {"pngblip", Kmd::Pngblip},
    {"jpegblip", Kmd::Jpegblip},
    {"wmetafile", Kmd::Wmetafile},
    {"emfblip", Kmd::Emfblip},
    {"picw", Kmd::Picw},
    {"pich", Kmd::Pich},
    {"picwgoal", Kmd::Picwgoal},
    {"pichgoal", Kmd::Pichgoal},
    {"picscalex", Kmd::Picscalex},
    {"picscaley", Kmd::Picscaley},
    {"macpict", Kmd::AndereBildart},
    {"dibitmap", Kmd::AndereBildart},
    {"wbitmap", Kmd::AndereBildart},
    {"pmmetafile", Kmd::AndereBildart},
    {"shpleft", Kmd::Shpleft},
    {"shptop", Kmd::Shptop},
    {"shpright", Kmd::Shpright},
    {"shpbottom", Kmd::Shpbottom},
};

// Control words are looked up for every token; a small open-addressing
// table over an FNV-1a hash costs less than std::unordered_map here.
class KommandoTabelle
{
public:
    KommandoTabelle()
    {
        for (const KommandoEintrag &e : kommandoListe) {
            // Masking with Groesse - 1 is the remainder by 512, valid because the size is a power
            // of two.
            size_t i = hash(e.name) & (Groesse - 1);
            // A slot counts as taken when its name is non-empty; on a collision the entry goes to
            // the next free slot, wrapping round from 511 to 0.
            while (m_plaetze[i].name.size())
                i = (i + 1) & (Groesse - 1);
            m_plaetze[i] = e;
        }
    }
    const KommandoEintrag *finde(std::string_view name) const
    {
        // Starts at the same slot the insertion started from and follows the same steps, so a
        // listed name is always met before any empty slot.
        for (size_t i = hash(name) & (Groesse - 1);; i = (i + 1) & (Groesse - 1)) {
            const KommandoEintrag &e = m_plaetze[i];
            // Entries are never removed, so an empty slot means the name was never inserted and
            // the search can stop.
            if (e.name.empty())
                return nullptr;
            if (e.name == name)
                return &e;
        }
    }

private:
    // Must stay a power of two for the masks and larger than the number of entries.
    static constexpr size_t Groesse = 512;
    static size_t hash(std::string_view s)
    {
        // The 32-bit FNV-1a offset basis; each byte is XORed in and the result multiplied by the
        // FNV prime.
        quint32 h = 2166136261u;
        // Bytes are taken as unsigned, so names hash the same whether char is signed or not.
        for (char c : s)
            h = (h ^ quint8(c)) * 16777619u;
        // The 32-bit value is widened to size_t; only its low nine bits pick the slot.
        return h;
    }
    // Value-initialised slots have empty names, which marks them free.
    KommandoEintrag m_plaetze[Groesse] = {};
};

} // namespace

const KommandoEintrag *kommando(QByteArrayView name)
{
    // Built on first use; initialisation of a function-local static runs once, even with
    // concurrent first calls.
    static const KommandoTabelle tabelle;
    // The view is reinterpreted without copying, so "fs" finds Kmd::Fs and "FS" gives nullptr.
    return tabelle.finde(std::string_view(name.data(), size_t(name.size())));
}

} // namespace textcontrol::intern
