#pragma once
// What the send workflow (korrespondenz/Sendeablauf.h) needs of the window
// it sends from: the values of the piece, the editor's text, and the pages
// of an image document with their files. Data in, data out: the window shows,
// the workflow decides.

#include <QString>

namespace korrespondenz {

// The voucher link as the link dialog holds it.
struct Belegverknuepfung {
    QString Suchbegriff;
    QString LinkBelArt;
    QString LinkBelNr;
    QString LinkBelDatText; // the date box's edited text
    QString Baust;
};

class Sendefenster
{
public:
    virtual ~Sendefenster();

    // Rich-text mode; otherwise an image document with pages.
    virtual bool NormalModus() const = 0;
    virtual QString Betreff() const = 0;
    virtual QString Konto() const = 0;
    // The fax kind's contact box, name box and number box, the mail kind's address.
    virtual QString Kontakt() const = 0;
    virtual QString Faxname() const = 0;
    virtual QString Faxnummer() const = 0;
    virtual QString EMail() const = 0;
    // The user as the log-in dialog shows it.
    virtual QString Benutzer() const = 0;
    // The editor's whole text as RTF and as plain text.
    virtual QString Rtf() = 0;
    virtual QString Text() const = 0;

    // Rebuilds the letter head.
    virtual void BriefkopfEinfuegen() = 0;
    // Prints the piece to the printer of the print dialog; throws
    // runtime::Laufzeitfehler when printing fails.
    virtual void Drucken() = 0;
    // Shows the voucher link dialog modally.
    virtual void VerknuepfungErfragen() = 0;
    // Reads the voucher link (loads the dialog with its defaults when it is not loaded).
    virtual Belegverknuepfung Verknuepfung() const = 0;

    // Image document: page count, the last selected thumbnail (0 when none),
    // the page shown in the editor, showing a page (which saves the page
    // left when it was changed), the file of a page, saving the shown page
    // (rich-text mode: the text) to a file, and the document file of all
    // pages. The saving procedures tell the user what failed.
    virtual int Seitenzahl() const = 0;
    virtual int AusgewaehlteSeite() const = 0;
    virtual int GezeigteSeite() const = 0;
    virtual void SeiteZeigen(int seite) = 0;
    virtual QString Seitendatei(int seite) const = 0;
    virtual bool SeiteSpeichern(const QString &datei) = 0;
    virtual bool DokumentSpeichern(const QString &datei, qint16 seiten) = 0;
};

} // namespace korrespondenz
