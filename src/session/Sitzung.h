#pragma once
// The session record: who is logged on, to which company and branch, which
// database server (module cacheapi). One instance for the program's lifetime.

#include "objectdb/Factory.h"

#include <QString>
#include <memory>

namespace cacheapi {

struct SitzungsdatenTyp {
    QString Firma = QStringLiteral("1");
    QString Filiale = QStringLiteral("0");
    QString BenutzerKennung; // "<Personalcode>|<PersonalName>"; "" while nobody is logged on
    QString PersonalName;
    QString AbteilungBez;
    QString Durchwahl;
    QString FaxDurchwahl;
    QString EMailName;
    QString Personalcode;
    QString Passwort; // clear text, only from reading the log-in data until its check; never logged or shown
    QString ServerAdresse;
    QString ServerPort;
    QString ServerNamespace; // shown and stored; the connection always uses TOLVAR
    bool AnmeldeFehler = false;
    std::shared_ptr<objectdb::Factory> CacheFactory;
    QString Verbindung;
    bool PasswortFalsch = false;
};

SitzungsdatenTyp &Sitzungsdaten();

// "cn_iptcp:" & server & "[" & port & "]:TOLVAR"
QString Verbindungstext(const QString &server, const QString &port);

// The default database server address: the value "StandardServer" of
// HKLM\Software\Velmarisk, which the administrator sets; without it the
// embedded demo database of the user's data directory.
QString StandardServer();

// The program's command line without the program name (the arguments joined
// by single blanks). Tests set it.
QString Befehlszeile();
void setzeBefehlszeile(const QString &zeile);

} // namespace cacheapi
