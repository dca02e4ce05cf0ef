#pragma once
// Program-wide values that the main window's start-up and its switches set
// and that the other windows read (one set for the whole program).

#include <QString>

namespace globalVelmarisk {

struct Programmwerte {
    // Application parameters read at start-up ("@" already replaced where
    // due); ParFaxServer lives with the fax session.
    QString ParMailServer;
    long ParMailSPort = 25;
    QString ParDomain;
    QString ParDirPsFile;
    QString ParDirPdfFile;
    QString ParDirDeckbl;
    QString ParDirScan;
    QString ParEXServer;
    QString ParMailVorsp;
    // Page margins for text work, in twips.
    double RandOben = 0;
    double RandUnten = 0;
    double RandLinks = 0;
    double RandRechts = 0;
    // Feature switches "FAX_JN" and "MAILE_JN".
    bool FaxAktiv = false;
    bool MailEmpfangAktiv = false;
    // Owner filter of the text-module panel and the editors: "ALLE" or a personnel code.
    QString PersonalFilter = QStringLiteral("ALLE");
    bool FokusAufTextbox = false;
    bool AnmeldefehlerGemeldet = false;
    // The mailbox being checked (display name) and the mail program to start
    // for it: the desktop mail client (true) or the mailbox-check program.
    QString MailboxName;
    bool MailClientOutlook = false;
    // Kind of correspondence: 0 fax, 1 letter, 2 mail; account circle "K" or "L".
    unsigned char Versandart = 1;
    QString AktKontoKreis = QStringLiteral("K");
};

Programmwerte &Werte();

} // namespace globalVelmarisk
