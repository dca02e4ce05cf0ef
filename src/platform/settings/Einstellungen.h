#pragma once
// The program's per-user settings: application, section, key -> text. They
// live in the current user's registry below one key of ours,
//   HKCU\Software\Velmarisk\Einstellungen\<application>\<section>  value <key>
// so enumerating that key with the registry class shows exactly what was
// saved here. An application name may hold "\" ("Mail Benachrichtigung\Benutzer"):
// each piece is one key level.

#include <QList>
#include <QPair>
#include <QString>

namespace settings {

// The key below the current user's root.
inline constexpr char WurzelSchluessel[] = "Software\\Velmarisk\\Einstellungen";

// "HKCU\Software\Velmarisk\Einstellungen\<anwendung>\" (and "<abschnitt>\"
// when given): the path the registry class enumerates.
QString RegistryPfad(const QString &anwendung, const QString &abschnitt = QString());

class Einstellungen
{
public:
    // The current user's registry file.
    Einstellungen();
    explicit Einstellungen(QString registryDatei);

    // The stored text, or vorgabe when there is none.
    QString GetSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                       const QString &vorgabe = QString()) const;
    // False (and a warning) when the store cannot be written.
    bool SaveSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                     const QString &wert);
    // With an empty key the whole section goes, with an empty section the
    // whole application. Deleting what is not there is no error.
    bool DeleteSetting(const QString &anwendung, const QString &abschnitt = QString(),
                       const QString &schluessel = QString());
    // Key and value of every text of the section, in the store's order.
    QList<QPair<QString, QString>> GetAllSettings(const QString &anwendung, const QString &abschnitt) const;

private:
    QString m_datei;
};

// The same on the current user's store.
QString GetSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel,
                   const QString &vorgabe = QString());
bool SaveSetting(const QString &anwendung, const QString &abschnitt, const QString &schluessel, const QString &wert);
bool DeleteSetting(const QString &anwendung, const QString &abschnitt = QString(),
                   const QString &schluessel = QString());
QList<QPair<QString, QString>> GetAllSettings(const QString &anwendung, const QString &abschnitt);

} // namespace settings
