/*
 * Keeps per-user settings as values in a registry file: each method builds and checks the key path
 * with schluesselPfad, then opens a new registry::Registry on m_datei for a single read, write or
 * delete. GetAllSettings instead reads the whole tree once through registry::Speicher. Only the
 * file name is held between calls; the free functions repeat each call on the standard user file.
 */
#include "settings/Einstellungen.h"

#include "registry/Registry.h"

#include <QtDebug>

namespace settings {

namespace {
using registry::Code::Erfolg;

// Key path below HKCU; "" for a name that cannot be a key (empty, or with an
// empty piece).
QString schluesselPfad(const QString &anwendung, const QString &abschnitt)
{
    // Application "Mail\Benutzer" with section "Fenster" gives
    // Software\Velmarisk\Einstellungen\Mail\Benutzer\Fenster.
    QString pfad = QString::fromLatin1(WurzelSchluessel) + QLatin1Char('\\') + anwendung;
    if (!abschnitt.isEmpty()) {
        pfad += QLatin1Char('\\') + abschnitt;
    }
    // A trailing backslash means anwendung or abschnitt ended in one; a false result from
    // normalisieren also rejects the path.
    if (anwendung.isEmpty() || pfad.endsWith(QLatin1Char('\\')) || !registry::Baum::normalisieren(pfad)) {
        return {};
    }
    return pfad;
}

registry::Registry registryVon(const QString &datei) { return registry::Registry(datei, QString()); }
} // namespace

// Unlike schluesselPfad this only concatenates, without checks, and always ends in a backslash.
QString RegistryPfad(const QString &anwendung, const QString &abschnitt)
{
    QString pfad = QStringLiteral("HKCU\\") + QString::fromLatin1(WurzelSchluessel) + QLatin1Char('\\') + anwendung
        + QLatin1Char('\\');
    if (!abschnitt.isEmpty()) {
        pfad += abschnitt + QLatin1Char('\\');
    }
    return pfad;
}

Einstellungen::Einstellungen()
    : m_datei(registry::Registry::standardBenutzerDatei())
{}

Einstellungen::Einstellungen(QString registryDatei)
    : m_datei(std::move(registryDatei))
{}

QString Einstellungen::GetSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                                  const QString &vorgabe) const
{
    const QString pfad = schluesselPfad(anwendung, abschnitt);
    // An empty section passes schluesselPfad but names the application key, so reading falls back
    // to vorgabe.
    if (pfad.isEmpty() || abschnitt.isEmpty()) {
        return vorgabe;
    }
    const auto gelesen = registryVon(m_datei).wertLesen(registry::Wurzel::AktuellerBenutzer, pfad, schluessel);
    if (!gelesen.ok()) {
        return vorgabe;
    }
    const registry::Wert &wert = gelesen.wert();
    // A DWORD comes back as decimal text, 42 as "42"; binary values give vorgabe.
    switch (wert.typ) {
    case registry::Typ::Text:
    case registry::Typ::ErweiterbarerText:
        return wert.text;
    case registry::Typ::DoppelWort:
        return QString::number(wert.dword);
    case registry::Typ::Binaer:
        return vorgabe;
    }
    return vorgabe;
}

bool Einstellungen::SaveSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                                const QString &wert)
{
    const QString pfad = schluesselPfad(anwendung, abschnitt);
    // Starts as a failure code so that an unusable path is warned about and returns false like a
    // failed write.
    long code = registry::Code::UngueltigerParameter;
    if (!pfad.isEmpty() && !abschnitt.isEmpty()) {
        // The value is always written as text, whatever it holds.
        code = registry::CodeVon(registryVon(m_datei).werteSchreiben(registry::Wurzel::AktuellerBenutzer, pfad,
                                                                     {{schluessel, registry::Wert::alsText(wert)}}));
    }
    if (code != Erfolg) {
        qWarning().noquote() << QStringLiteral("Einstellung %1\\%2\\%3 nicht gespeichert (Fehler %4)")
                                    .arg(anwendung, abschnitt, schluessel)
                                    .arg(code);
    }
    return code == Erfolg;
}

bool Einstellungen::DeleteSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel)
{
    const QString pfad = schluesselPfad(anwendung, abschnitt);
    if (pfad.isEmpty()) {
        return false;
    }
    registry::Registry reg = registryVon(m_datei);
    // An empty section leaves pfad at the application key, so baumLoeschen then removes the whole
    // application.
    const long code = registry::CodeVon((schluessel.isEmpty() || abschnitt.isEmpty())
                                            ? reg.baumLoeschen(registry::Wurzel::AktuellerBenutzer, pfad)
                                            : reg.wertLoeschen(registry::Wurzel::AktuellerBenutzer, pfad, schluessel));
    // NichtGefunden counts as success, so deleting the same setting twice returns true both times.
    return code == Erfolg || code == registry::Code::NichtGefunden;
}

QList<QPair<QString, QString>> Einstellungen::GetAllSettings(const QString &anwendung, const QString &abschnitt) const
{
    QList<QPair<QString, QString>> alle;
    const QString pfad = schluesselPfad(anwendung, abschnitt);
    if (pfad.isEmpty() || abschnitt.isEmpty()) {
        return alle;
    }
    // One read of the file for the whole section.
    const registry::Baum baum = registry::Speicher(m_datei).lesen();
    // Only text values are listed; a DWORD that GetSetting would return as a number is skipped
    // here.
    for (const QString &n : baum.wertNamen(pfad)) {
        const registry::Wert *w = baum.wert(pfad, n);
        if (w && (w->typ == registry::Typ::Text || w->typ == registry::Typ::ErweiterbarerText)) {
            alle.append({n, w->text});
        }
    }
    return alle;
}

QString GetSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                   const QString &vorgabe)
{
    // Each free call builds a new Einstellungen on the standard user file, so nothing is cached
    // between calls.
    return Einstellungen().GetSetting(anwendung, abschnitt, schluessel, vorgabe);
}

bool SaveSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel, const QString &wert)
{
    return Einstellungen().SaveSetting(anwendung, abschnitt, schluessel, wert);
}

bool DeleteSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel)
{
    return Einstellungen().DeleteSetting(anwendung, abschnitt, schluessel);
}

QList<QPair<QString, QString>> GetAllSettings(const QString &anwendung, const QString &abschnitt)
{
    return Einstellungen().GetAllSettings(anwendung, abschnitt);
}

} // namespace settings
