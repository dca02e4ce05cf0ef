/*
 * Cleans number texts, cuts the last piece off a text, and opens a file with the program the
 * registry links to its extension. AnwendungAufrufen reads the file type under the extension key,
 * then that type's open command, cuts the program part out of it with ProgrammTeil and starts it
 * detached with the file as the last argument.
 */
#include "session/KTWStandard.h"

#include "session/Rueckfrage.h"
#include "session/clsRegistry.h"

#include <QProcess>

namespace KTWStandard {

QString ZahlBereinigen(const QString &text)
{
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    QString out;
    bool kommaGesehen = false;
    const qsizetype n = text.size();
    // Example: "-1.234,5%" keeps "-1234,5%", while "a-5" drops the minus (not at index 0) and
    // gives "5".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
        } else if (c == QLatin1Char(',')) {
            if (!kommaGesehen) {
                out += c;
                kommaGesehen = true;
            }
        } else if (c == QLatin1Char('-')) {
            if (i == 0) {
                out += c;
            }
        } else if (c == QLatin1Char('%')) {
            if (i == n - 1) {
                out += c;
            }
        }
    }
    return out;
}

QString LetzterTeil(const QString &text, const QString &trenner)
{
    // A separator of any length other than one gives "", even when it occurs in the text.
    if (trenner.size() != 1) {
        return QString();
    }
    const qsizetype pos = text.lastIndexOf(trenner.at(0));
    if (pos < 0) {
        return QString();
    }
    return text.mid(pos + 1);
}

} // namespace KTWStandard

namespace KTWStandard {

QString ProgrammTeil(const QString &befehl)
{
    qsizetype ende = -1;
    // The scan starts at index 1, so a quote at the start of a quoted path is passed over and the
    // first quote found after it closes the path.
    for (qsizetype i = 1; i < befehl.size(); ++i) {
        if (befehl.at(i) == QLatin1Char('"') || befehl.at(i) == QLatin1Char('%')) {
            ende = i;
            break;
        }
    }
    if (ende < 0) {
        return befehl;
    }
    // Example: "notepad.exe %1" stops at the percent sign and gives "notepad.exe " after the chop.
    // "\"C:\\p.exe\" \"%1\"" stops at the closing quote and stays "\"C:\\p.exe\"".
    QString teil = befehl.left(ende + 1);
    if (!teil.startsWith(QLatin1Char('"'))) {
        teil.chop(1);
    } else if (teil == QLatin1String("\"%")) {
        teil.chop(1);
    }
    return teil;
}

void AnwendungAufrufen(const QString &dateiPfad, const QString &endung, bool mitEndung)
{
    clsRegistry reg;
    QString dateiTyp;
    QString befehl;
    reg.setKey(QStringLiteral("HKCR\\.") + endung + QStringLiteral("\\"));
    if (reg.KeyExists()) {
        dateiTyp = reg.getValue();
        reg.setKey(QStringLiteral("HKCR\\") + dateiTyp + QStringLiteral("\\Shell\\Open\\command\\"));
        // The type must be non-empty, or the lookup would name the bare "Shell\Open\command" key.
        if (!dateiTyp.isEmpty() && reg.KeyExists()) {
            befehl = reg.getValue();
        }
    }
    if (befehl.isEmpty()) {
        cacheapi::rueckfrage().Melden(QStringLiteral("Mit diesem Filetype ist keine Anwendung verbunden"),
                                      cacheapi::Symbol::Kritisch, QStringLiteral("Anwendungsaufrauf?"));
        return;
    }
    const QString datei = mitEndung ? dateiPfad : dateiPfad + QLatin1Char('.') + endung;
    // The program part is split like a command line; the file goes in as one
    // argument of its own, so no character of its name is read as syntax.
    const QString programm = ProgrammTeil(befehl).trimmed();
    // A lone quote, as left of "\"%1", yields no program, so the file itself becomes the program
    // to start. Whatever followed the program part in the command is not passed on.
    QStringList argumente = programm == QLatin1String("\"") ? QStringList() : QProcess::splitCommand(programm);
    argumente << datei;
    const QString ausfuehrbar = argumente.takeFirst();
    if (!QProcess::startDetached(ausfuehrbar, argumente)) {
        throw ObjektFehler(53, QStringLiteral("AnwendungAufrufen"),
                           QStringLiteral("Datei nicht gefunden: ") + ausfuehrbar);
    }
}

} // namespace KTWStandard
