#include "runtime/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace runtime {

namespace {
QString ohneSchluss(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) {
        p.chop(1);
    }
    return p;
}

// The XDG base folder as Qt finds it ($XDG_*_HOME, else the default below
// the home folder), read on every call so that a changed environment counts.
QString xdg(QStandardPaths::StandardLocation ort)
{
    return PfadVerbinden(QStandardPaths::writableLocation(ort), QStringLiteral("velmarisk"));
}

QString saubereStuecke(const QStringList &stuecke)
{
    QStringList out;
    for (const QString &s : stuecke) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) {
            continue;
        }
        out << s;
    }
    return out.join(QLatin1Char('/'));
}
} // namespace

QString TempVerzeichnis() { return ohneSchluss(QDir::tempPath()); }

QString Benutzername()
{
    const QString ueber = qEnvironmentVariable("VELMARISK_USERNAME");
    if (!ueber.isEmpty()) {
        return ueber;
    }
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name) {
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString PfadVerbinden(const QString &a, const QString &b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    // A stored Windows folder may end in a backslash, a name begin with one;
    // on this side they are separators. The rest is Qt's path cleaning.
    QString links = a;
    while (links.size() > 1 && links.endsWith(QLatin1Char('\\'))) {
        links.chop(1);
    }
    QString rechts = b;
    while (rechts.startsWith(QLatin1Char('/')) || rechts.startsWith(QLatin1Char('\\'))) {
        rechts.remove(0, 1);
    }
    const QString pfad = QDir::cleanPath(links + QLatin1Char('/') + rechts);
    // A folder named with its trailing slash stays a folder.
    return b.endsWith(QLatin1Char('/')) && pfad != QLatin1String("/") ? pfad + QLatin1Char('/') : pfad;
}

QString DatenVerzeichnis() { return xdg(QStandardPaths::GenericDataLocation); }

QString KonfigVerzeichnis() { return xdg(QStandardPaths::GenericConfigLocation); }

QString WindowsPfadAbbilden(const QString &pfad)
{
    if (pfad.isEmpty()) {
        return pfad;
    }
    const bool hattSchluss = pfad.endsWith(QLatin1Char('\\')) || pfad.endsWith(QLatin1Char('/'));
    QString ergebnis;
    if (pfad.size() >= 2 && pfad.at(1) == QLatin1Char(':') && pfad.at(0).isLetter()) {
        const QString rest = saubereStuecke(pfad.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]"))));
        ergebnis =
            PfadVerbinden(PfadVerbinden(DatenVerzeichnis(), QStringLiteral("laufwerk-") + pfad.at(0).toLower()), rest);
    } else if (pfad.startsWith(QLatin1String("\\\\"))) {
        const QString rest = saubereStuecke(pfad.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]"))));
        ergebnis = PfadVerbinden(PfadVerbinden(DatenVerzeichnis(), QStringLiteral("unc")), rest);
    } else if (pfad.contains(QLatin1Char('\\'))) {
        QString p = pfad;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return p;
    } else {
        return pfad;
    }
    if (hattSchluss) {
        ergebnis += QLatin1Char('/');
    }
    return ergebnis;
}

QStringList EigeneDateienLoeschen(const QString &verzeichnis, const QString &anfang)
{
    QStringList geloescht;
    if (verzeichnis.isEmpty() || anfang.isEmpty()) {
        return geloescht;
    }
    const QDir dir(verzeichnis);
    const auto eintraege = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : eintraege) {
        if (!fi.fileName().startsWith(anfang)) {
            continue;
        }
        // In a shared work directory the files of other users stay.
        if (!fi.isSymLink() && (!fi.isFile() || fi.ownerId() != ::getuid())) {
            continue;
        }
        if (QFile::remove(fi.absoluteFilePath())) {
            geloescht.append(fi.absoluteFilePath());
        }
    }
    return geloescht;
}

} // namespace runtime
