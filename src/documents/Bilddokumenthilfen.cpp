/*
 * Reads a page or document file whole into a byte array, and refuses files that cannot be opened
 * or are larger than MaxDateiGroesse. Shows the message boxes for a file that cannot be opened,
 * has the wrong type or is damaged; damage is also written to the protocol. Converts a text box's
 * twips rectangle to the float rectangle of the ntf format and back, rounding and clamping the
 * floats into whole twips.
 */
#include "documents/Bilddokumenthilfen.h"

#include "forms/MessageBox.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace FILE_::intern {

Lesen dateiLesen(const QString &pfad, QByteArray &daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return Lesen::NichtGeoeffnet;
    // The size is checked before readAll, so an oversized file is refused without being loaded;
    // daten stays untouched on both failures.
    if (f.size() > MaxDateiGroesse)
        return Lesen::ZuGross;
    daten = f.readAll();
    return Lesen::Ok;
}

void nichtGeoeffnetLesen(const QString &pfad)
{
    runtime::MsgBox(QStringLiteral("File kann nicht geöffnet werden: ") + pfad);
}

void nichtGeoeffnetSchreiben(const QString &pfad)
{
    runtime::MsgBox(QStringLiteral("File kann nicht geöffnet werden : ") + pfad);
}

void falscherFiletyp(const QString &pfad) { runtime::MsgBox(QStringLiteral("Falscher Filetyp: ") + pfad); }

void beschaedigt(const QString &tag, const QString &pfad, const QString &grund)
{
    globalVelmarisk::Protokoll(tag, QStringLiteral("Datei beschädigt"), pfad + QStringLiteral(": ") + grund);
    runtime::MsgBox(QStringLiteral("Die Datei ist beschädigt und wird nicht geladen: ") + pfad + QStringLiteral("\r\n")
                        + grund,
                    runtime::vbCritical);
}

ntf::Rechteck rechteckVon(const textcontrol::TextControl &box)
{
    const runtime::TwipsRect r = box.Rechteck();
    return {float(r.Left), float(r.Top), float(r.Width), float(r.Height)};
}

void rechteckSetzen(textcontrol::TextControl &box, const ntf::Rechteck &r)
{
    // Singles from elsewhere may be anything; twips are whole numbers here.
    auto twips = [](float v, int min) {
        if (!std::isfinite(v))
            return min;
        // Values are clamped to at most 1e7 before rounding. For example, a Width of 1e9 becomes
        // 10000000, a NaN Left becomes -1000000, and a Width of -5.5 clamps to 0.
        return int(std::lround(std::clamp(double(v), double(min), 1e7)));
    };
    box.setRechteck({twips(r.Left, -1000000), twips(r.Top, -1000000), twips(r.Width, 0), twips(r.Height, 0)});
}

} // namespace FILE_::intern
