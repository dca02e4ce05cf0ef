#include "registry/Desktopzuordnung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace registry {

namespace {

// The user's folder first, then $XDG_DATA_DIRS (Qt reads the XDG variables).
QStringList anwendungsVerzeichnisse()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// mimeapps.list files, most important first, as the XDG rules order them.
QStringList mimeappsListen()
{
    QStringList desktops;
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        desktops << d.toLower();
    }
    QStringList basen = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    basen << anwendungsVerzeichnisse();
    QStringList listen;
    for (const QString &b : basen) {
        for (const QString &d : desktops) {
            listen << b + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        }
        listen << b + QStringLiteral("/mimeapps.list");
    }
    return listen;
}

using Gruppen = QHash<QString, QHash<QString, QString>>;

// Key=value lines by [group]; comments and blank lines skipped.
Gruppen iniLesen(const QString &datei)
{
    Gruppen gruppen;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return gruppen;
    }
    QTextStream in(&f);
    QString gruppe;
    while (!in.atEnd()) {
        const QString zeile = in.readLine().trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            gruppe = zeile.mid(1, zeile.size() - 2);
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich > 0 && !gruppen[gruppe].contains(zeile.left(gleich).trimmed())) {
            gruppen[gruppe].insert(zeile.left(gleich).trimmed(), zeile.mid(gleich + 1).trimmed());
        }
    }
    return gruppen;
}

QStringList idListe(const QString &wert) { return wert.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// Path of an installed desktop entry by its id ("a-b.desktop" may live in a/b.desktop).
QString desktopDatei(const QString &id)
{
    for (const QString &dir : anwendungsVerzeichnisse()) {
        const QString direkt = dir + QLatin1Char('/') + id;
        if (QFileInfo::exists(direkt)) {
            return direkt;
        }
        QString unter = id;
        unter.replace(QLatin1Char('-'), QLatin1Char('/'));
        if (unter != id && QFileInfo::exists(dir + QLatin1Char('/') + unter)) {
            return dir + QLatin1Char('/') + unter;
        }
    }
    return {};
}

// The value's string escapes (\s \n \t \r \\) of the desktop entry format.
QString wertEntschluesseln(const QString &roh)
{
    QString out;
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QChar c = roh.at(i);
        if (c == QLatin1Char('\\') && i + 1 < roh.size()) {
            const QChar n = roh.at(++i);
            switch (n.unicode()) {
            case 's':
                out += QLatin1Char(' ');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            default:
                out += QLatin1Char('\\');
                out += n;
                break;
            }
        } else {
            out += c;
        }
    }
    return out;
}

QString quoten(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"'))
        && !argument.contains(QLatin1Char('%'))) {
        return argument;
    }
    QString a = argument;
    a.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + a + QLatin1Char('"');
}

// The registry form of a desktop entry's Exec value.
QString befehlAusExec(const QString &exec)
{
    const QStringList args = execArgumente(exec);
    if (args.isEmpty()) {
        return {};
    }
    QStringList teile;
    bool dateiGesetzt = false;
    for (const QString &a : args) {
        if (a == QLatin1String("%f") || a == QLatin1String("%F") || a == QLatin1String("%u")
            || a == QLatin1String("%U")) {
            if (!dateiGesetzt) {
                teile << QStringLiteral("\"%1\"");
                dateiGesetzt = true;
            }
            continue;
        }
        if (a.size() == 2 && a.startsWith(QLatin1Char('%'))) {
            continue; // %i %c %k and the deprecated codes carry nothing we pass
        }
        QString ohneCodes = a;
        ohneCodes.replace(QLatin1String("%%"), QLatin1String("%"));
        teile << quoten(ohneCodes);
    }
    if (!dateiGesetzt) {
        teile << QStringLiteral("\"%1\"");
    }
    return teile.join(QLatin1Char(' '));
}

// Exec of a usable desktop entry, "" when it is hidden or has none.
QString execVon(const QString &id)
{
    const QString datei = desktopDatei(id);
    if (datei.isEmpty()) {
        return {};
    }
    const auto eintrag = iniLesen(datei).value(QStringLiteral("Desktop Entry"));
    if (eintrag.value(QStringLiteral("Hidden")) == QLatin1String("true")) {
        return {};
    }
    return eintrag.value(QStringLiteral("Exec"));
}

QString anwendungFuer(const QString &mimeTyp, const QList<Gruppen> &listen)
{
    QSet<QString> entfernt;
    for (const Gruppen &g : listen) {
        for (const QString &id : idListe(g.value(QStringLiteral("Removed Associations")).value(mimeTyp))) {
            entfernt.insert(id);
        }
    }
    for (const char *gruppe : {"Default Applications", "Added Associations"}) {
        for (const Gruppen &g : listen) {
            for (const QString &id : idListe(g.value(QString::fromLatin1(gruppe)).value(mimeTyp))) {
                if (entfernt.contains(id)) {
                    continue;
                }
                const QString exec = execVon(id);
                if (!exec.isEmpty()) {
                    return exec;
                }
            }
        }
    }
    // No list names one: any installed entry that declares the type, in a
    // fixed order so the answer does not depend on the file system.
    for (const QString &dir : anwendungsVerzeichnisse()) {
        QStringList dateien;
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            dateien << it.next();
        }
        dateien.sort();
        for (const QString &datei : dateien) {
            const auto eintrag = iniLesen(datei).value(QStringLiteral("Desktop Entry"));
            const QString id = QDir(dir).relativeFilePath(datei).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (entfernt.contains(id) || eintrag.value(QStringLiteral("Hidden")) == QLatin1String("true")) {
                continue;
            }
            if (idListe(eintrag.value(QStringLiteral("MimeType"))).contains(mimeTyp)
                && !eintrag.value(QStringLiteral("Exec")).isEmpty()) {
                return eintrag.value(QStringLiteral("Exec"));
            }
        }
    }
    return {};
}

} // namespace

QString mimeTypFuerEndung(const QString &endung)
{
    if (endung.isEmpty() || endung.contains(QLatin1Char('/'))) {
        return {};
    }
    const QList<QMimeType> typen = QMimeDatabase().mimeTypesForFileName(QStringLiteral("datei.") + endung);
    return typen.isEmpty() ? QString() : typen.first().name();
}

bool mimeTypBekannt(const QString &mimeTyp)
{
    return !mimeTyp.isEmpty() && QMimeDatabase().mimeTypeForName(mimeTyp).isValid();
}

QString oeffnenBefehlFuerMimeTyp(const QString &mimeTyp)
{
    // Link handlers have no entry in the MIME database, only in the lists.
    const bool protokoll = mimeTyp.startsWith(QLatin1String("x-scheme-handler/"));
    const QMimeType typ = QMimeDatabase().mimeTypeForName(mimeTyp);
    if (!typ.isValid() && !protokoll) {
        return {};
    }
    QList<Gruppen> listen;
    for (const QString &datei : mimeappsListen()) {
        if (QFileInfo::exists(datei)) {
            listen << iniLesen(datei);
        }
    }
    QStringList kandidaten{mimeTyp};
    if (typ.isValid()) {
        kandidaten = QStringList{typ.name()} << typ.aliases() << typ.allAncestors();
    }
    for (const QString &k : kandidaten) {
        const QString exec = anwendungFuer(k, listen);
        if (!exec.isEmpty()) {
            return befehlAusExec(exec);
        }
    }
    return {};
}

QStringList execArgumente(const QString &exec)
{
    const QString text = wertEntschluesseln(exec);
    QStringList args;
    QString aktuell;
    bool inQuote = false;
    bool hatArgument = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuote) {
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                aktuell += text.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuote = false;
            } else {
                aktuell += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
            hatArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (hatArgument) {
                args << aktuell;
                aktuell.clear();
                hatArgument = false;
            }
        } else {
            aktuell += c;
            hatArgument = true;
        }
    }
    if (inQuote) {
        return {};
    }
    if (hatArgument) {
        args << aktuell;
    }
    return args;
}

} // namespace registry
