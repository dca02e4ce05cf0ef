/*
 * Adapts the core's folder rows and received-fax rows to the list widget's source interface; each
 * source keeps its own copy of the rows and answers per row and column. Keys and sort keys both
 * come from the row's time, and the sort key ignores the column, so sorting on any column orders
 * the rows by time. m_gesendet switches a folder source's status text, pictures and style.
 */
#include "fax_mail_forms/Faxlisten.h"

#include "fax_mail/FacSysParameter.h"
#include "fax_mail/FaxPruefung.h"

namespace {
// Pictures of the list's strip on even and odd rows (the row's place when it
// was added): a page (cover page), a stack of pages (attachments).
constexpr int BildDeckblattGerade = 5;
constexpr int BildDeckblattUngerade = 3;
constexpr int BildAnhangGerade = 6;
constexpr int BildAnhangUngerade = 4;
// Display styles of a received fax's row in the browser.
constexpr int StilGelesen = 1;
constexpr int StilUngelesen = 2;

widgets::Sortschluessel zeitSchluessel(const QDateTime &zeit)
{
    return {QString(), FaxPruefung::SeriennummerWert(zeit), true};
}
} // namespace

FaxOrdnerQuelle::FaxOrdnerQuelle(QList<FaxPruefung::OrdnerZeile> zeilen, bool gesendet)
    : m_zeilen(std::move(zeilen))
    , m_gesendet(gesendet)
{}

// Column 7 reads one code as a transmission result in a sent folder and as a job state otherwise;
// the picture columns get no text.
QString FaxOrdnerQuelle::Text(int zeile, int spalte) const
{
    const FaxPruefung::OrdnerZeile &z = m_zeilen.at(zeile);
    switch (spalte) {
    case 3:
        return z.name;
    case 4:
        return z.betreff;
    case 5:
        return FaxPruefung::ZeitText(z.zeit);
    case 6:
        return QString::number(z.seiten);
    case 7:
        return m_gesendet ? FacSysParameter::ErgebnisText(z.code) : FacSysParameter::StatusText(z.code);
    case 8:
        return QString::number(z.id);
    default:
        return {};
    }
}

QString FaxOrdnerQuelle::Schluessel(int zeile) const { return FaxPruefung::Seriennummer(m_zeilen.at(zeile).zeit); }

widgets::Sortschluessel FaxOrdnerQuelle::SortSchluessel(int zeile, int) const
{
    return zeitSchluessel(m_zeilen.at(zeile).zeit);
}

// Sent rows keep style 0; other rows show as read or unread.
int FaxOrdnerQuelle::Stil(int zeile) const
{
    if (m_gesendet) {
        return 0;
    }
    return m_zeilen.at(zeile).ungelesen ? StilUngelesen : StilGelesen;
}

// Even and odd go by the index passed in. Row 3 of a sent folder with 2 documents gets
// BildAnhangUngerade in column 2 and BildDeckblattUngerade in column 1. Other folders show column
// 2 only when there is exactly one document, and never show column 1.
int FaxOrdnerQuelle::Bild(int zeile, int spalte) const
{
    const int dokumente = m_zeilen.at(zeile).dokumente;
    const bool gerade = zeile % 2 == 0;
    if (spalte == 2 && (m_gesendet ? dokumente > 1 : dokumente == 1)) {
        return gerade ? BildAnhangGerade : BildAnhangUngerade;
    }
    if (spalte == 1 && m_gesendet && dokumente > 0) {
        return gerade ? BildDeckblattGerade : BildDeckblattUngerade;
    }
    return 0;
}

EmpfangsQuelle::EmpfangsQuelle(QList<FaxPruefung::EmpfangsZeile> zeilen)
    : m_zeilen(std::move(zeilen))
{}

QString EmpfangsQuelle::Text(int zeile, int spalte) const
{
    const FaxPruefung::EmpfangsZeile &z = m_zeilen.at(zeile);
    switch (spalte) {
    case 2:
        return z.sender;
    case 3:
        return FaxPruefung::ZeitText(z.zeit);
    case 4:
        return QString::number(z.seiten);
    case 5:
        return FacSysParameter::StatusText(z.status);
    default:
        return {};
    }
}

QString EmpfangsQuelle::Schluessel(int zeile) const { return FaxPruefung::Seriennummer(m_zeilen.at(zeile).zeit); }

widgets::Sortschluessel EmpfangsQuelle::SortSchluessel(int zeile, int) const
{
    return zeitSchluessel(m_zeilen.at(zeile).zeit);
}

// Only column 1 of a row with an attachment shows a picture.
int EmpfangsQuelle::Bild(int zeile, int spalte) const
{
    if (spalte != 1 || !m_zeilen.at(zeile).anhang) {
        return 0;
    }
    return zeile % 2 == 0 ? BildAnhangGerade : BildAnhangUngerade;
}
