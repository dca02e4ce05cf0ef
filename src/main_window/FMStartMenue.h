#pragma once
// Indices of the main window's menu control arrays, as the original form
// numbered them: M_File(6) is "&Druck ohne Archiv", M_Edit(15) "&Normal".

namespace FMStartMenue {

enum Datei : int { DruckOhneArchiv = 6, Druckvorschau = 7, Seiteneinrichtung = 8 };

enum Edit : int {
    Rueckgaengig = 0,
    Wiederherstellen = 1,
    Ausschneiden = 3,
    Kopieren = 4,
    Einfuegen = 5,
    Suchen = 7,
    SignaturEinfuegen = 9,
    ScanBearbeiten = 11,
    EingangsfaxBearbeiten = 12,
    MailanhangBearbeiten = 13,
    ArchivfileBearbeiten = 14,
    Normal = 15,
    VorlageEinfuegen = 17,
    HintergrundDrehen = 19,
    KommentarEinfuegen = 20,
};
inline constexpr int EditAnzahl = 21;

enum Format : int { Zeichen = 0, Absatz = 1, Tabstopp = 2 };

enum FaxServer : int { FaxeAnzeigen = 0, SendestatusPruefen = 1, EmpfangPruefen = 2, FaxErneutAnmelden = 4 };

enum Mailbox : int { MailboxHinzufuegen = 0, MailboxBearbeiten = 1, MailboxLoeschen = 2, AngemeldeteUser = 4 };

enum EditBox : int { Textbox = 0, Kommentar = 1 };

} // namespace FMStartMenue
