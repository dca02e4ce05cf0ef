// The file menu's entries that open the text-module and the template editor.
#include "main_window/FMStart.h"

#include "documents/frmBausteine.h"
#include "documents/frmVorlage.h"
#include "main_window/FMStartUi.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "widgets/Steuerelement.h"

using globalVelmarisk::Protokoll;

void FMStart::mDefBausteine_Click()
{
    Protokoll(QStringLiteral("fmstart.mDefBausteine_Click"), QStringLiteral("Bausteine definieren"), QString());
    // The hourglass ends when the window is shown, also when it was already open.
    const widgets::Sanduhr sanduhr;
    EditorOeffnen<frmBausteine>(this, cacheapi::Sitzungsdaten().Firma, QStringLiteral("ALLE"));
}

void FMStart::mDefVorlagen_Click()
{
    Protokoll(QStringLiteral("fmstart.mdefBausteine_Click"), QStringLiteral("Vorlagen definieren"), QString());
    const widgets::Sanduhr sanduhr;
    EditorOeffnen<frmVorlage>(this, cacheapi::Sitzungsdaten().Firma, cacheapi::Sitzungsdaten().Personalcode);
}
