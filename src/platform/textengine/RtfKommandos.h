#pragma once
// Internal: the control words the reader knows, looked up by name.

#include <QByteArrayView>

#include <string_view>

namespace textcontrol::intern {

enum class Kmd : quint8 {
    // destinations
    Fonttbl,
    Colortbl,
    Pict,
    Header,
    Footer,
    Headerf,
    Footerf,
    Shppict,
    Vmseite,
    Ueberspringen,
    Stylesheet,
    Footnote,
    Chftn,
    Field,
    Fldinst,
    Fldrslt,
    Shp,
    Shpinst,
    Shprslt,
    Defchp,
    // document
    Deff,
    Uc,
    Paperw,
    Paperh,
    Margl,
    Margr,
    Margt,
    Margb,
    Headery,
    Footery,
    Ansicpg,
    Fcharset,
    Cpg,
    Titlepg,
    Sectd,
    Sbknone,
    Sbkpage,
    Marglsxn,
    Margrsxn,
    Margtsxn,
    Margbsxn,
    Pgwsxn,
    Pghsxn,
    S,
    Cs,
    Sbasedon,
    // special characters
    Par,
    Sect,
    Page,
    Line,
    Tab,
    Cell,
    Row,
    Emdash,
    Endash,
    Bullet,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    U,
    // character formatting
    Plain,
    F,
    Fs,
    B,
    I,
    Ul,
    Ulnone,
    Uld,
    Uldash,
    Ulwave,
    Strike,
    Cf,
    Highlight,
    Super,
    Sub,
    Nosupersub,
    V,
    // paragraph formatting
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    Slmult,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    Pagebb,
    // font and colour tables, pictures
    Red,
    Green,
    Blue,
    Pngblip,
    Jpegblip,
    Wmetafile,
    Emfblip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    AndereBildart,
    // tables
    Intbl, Itap, Trowd, Trgaph, Trleft, Trqc, Trqr, Cellx, Clmgf, Clmrg, Clvmgf, Clvmrg, Clcbpat, Clvertalc,
    Clvertalb, Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, Trbrdr, Brdrs, Brdrnone, Brdrw, Brdrcf, Nestcell, Nestrow,
    Trhdr, Clpadt, Clpadl, Clpadb, Clpadr, // in this order
};

struct KommandoEintrag {
    std::string_view name;
    Kmd kmd;
};

// The entry of a control word, or nullptr for a word the reader ignores.
const KommandoEintrag *kommando(QByteArrayView name);

} // namespace textcontrol::intern
