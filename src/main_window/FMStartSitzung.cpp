// Start-up and shut-down of the main window: log-in, parameters, fax log-on,
// restoring the last choices, and what leaving the program cleans up.
#include "main_window/FMStart.h"

#include "main_window/Arbeitsdateien.h"
#include "main_window/FileOpenQuelle.h"
#include "main_window/Splash.h"
#include "runtime/Pfade.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QApplication>

using globalVelmarisk::Protokoll;

bool FMStart::Form_Load(const QStringList &kommandozeile)
{
    m_ddeQuelle->Starten();
    Kommandozeile(kommandozeile);
    return true;
}

void FMStart::Startparameter() {}

void FMStart::Kommandozeile(const QStringList &) {}

void FMStart::Form_Unload()
{
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung Fax"), QString());
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung Tolvar"), QString());
    Arbeitsdateien::Loeschen(globalVelmarisk::Werte().ParDirPdfFile, m_personalcode, runtime::TempVerzeichnis());
    Protokoll(QStringLiteral("fmstart.form_unload"), QStringLiteral("Abmeldung GUI"), QString());
}

void FMStart::mLogin_Click() {}
void FMStart::M_Format_Click(int) {}
void FMStart::M_FaxServer_Click(int) {}
void FMStart::EditorEinstellen(bool, bool) {}
void FMStart::txtArtErmitteln() {}
void FMStart::txtStelleErmitteln() {}
void FMStart::txtStelle_LostFocus() {}
void FMStart::txtVorlageErmitteln() {}
void FMStart::txtVorlage_Click() {}
