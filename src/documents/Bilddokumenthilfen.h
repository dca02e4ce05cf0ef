#pragma once
// Internal: steps the page and document procedures share.

#include "ntf/NtfFormat.h"

#include <QByteArray>
#include <QString>

namespace textcontrol {
class TextControl;
}

namespace FILE_::intern {

// A page or document file is read whole; larger files are refused.
inline constexpr qint64 MaxDateiGroesse = qint64(1) << 30;

enum class Lesen { Ok, NichtGeoeffnet, ZuGross };
Lesen dateiLesen(const QString &pfad, QByteArray &daten);

// "File kann nicht geöffnet werden: " / "Falscher Filetyp: " and the path.
void nichtGeoeffnetLesen(const QString &pfad);
void nichtGeoeffnetSchreiben(const QString &pfad);
void falscherFiletyp(const QString &pfad);
// A file whose id is right but whose content is cut short or damaged.
void beschaedigt(const QString &tag, const QString &pfad, const QString &grund);

ntf::Rechteck rechteckVon(const textcontrol::TextControl &box);
void rechteckSetzen(textcontrol::TextControl &box, const ntf::Rechteck &r);

} // namespace FILE_::intern
