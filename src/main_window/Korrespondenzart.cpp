/*
 * Maps a kind of correspondence to the captions and the log text the main window uses, and maps an
 * account-circle index to its letter; both give empty values for indices they do not know.
 */
#include "main_window/Korrespondenzart.h"

namespace Korrespondenzart {

ArtTexte Texte(int art)
{
    switch (art) {
    case Fax:
        return {QStringLiteral("Fax senden"),
                QStringLiteral("Betrefftext ACHTUNG: Nur eine Zeile möglich! Achten Sie auf die Textlänge"),
                QStringLiteral("Editor"), QStringLiteral("Fax")};
    case Brief:
        return {QStringLiteral("Brief drucken"),
                QStringLiteral("Betrefftext übernehmen durch dürcken der RETURNTASTE. ACHTUNG: Zeilenschaltung "
                               "durch Eingabe von \\par möglich (Leerzeile mit \\par\\par )"),
                QStringLiteral("Editor"), QStringLiteral("Brief")};
    case Mail:
        return {QStringLiteral("Mail senden"), QStringLiteral("Betreff der E-Mail"),
                QStringLiteral("Editor ACHTUNG: Es werden keine Formatirungen übertragen!"), QStringLiteral("Mail")};
    // Any index other than 0, 1 or 2 gives four empty strings.
    default:
        return {};
    }
}

QString KontoKreisKennung(int index)
{
    if (index == 0) {
        return QStringLiteral("K");
    }
    if (index == 1) {
        return QStringLiteral("L");
    }
    // Any index other than 0 or 1 gives an empty string, which stands for no change.
    return {};
}

} // namespace Korrespondenzart
