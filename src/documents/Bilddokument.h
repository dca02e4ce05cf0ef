#pragma once
// Module FILE, image documents: moves the pages of an image document between the main
// window's controls, the page files in the temporary directory and the
// document file. Messages go to the user, steps to the program log.
//
// Page files are "ImageEditDocSeite" followed by the page number in the
// temporary directory (0 is the cover page). Every reader checks the whole
// file before it changes a control, so a damaged file leaves the window as
// it was. A document file is written to a temporary file beside it and
// renamed into place. (Printing of the pages: Drucken.h.)

#include <QList>
#include <QString>

namespace FILE_ {

class Bildfenster;

inline constexpr char SeitendateiName[] = "ImageEditDocSeite";

// Work file of page n.
QString Seitendatei(int n);
// Deletes every page file of the temporary directory.
void SeitendateienLoeschen();

// Writes the shown page (RTXT and TXTEdit) as a page file. True when written.
bool SaveEditDoc(Bildfenster &f, const QString &pfad);
// Shows a page file in RTXT and TXTEdit. True when loaded.
bool LoadEditDoc(Bildfenster &f, const QString &pfad);
// Writes the off-screen pair (DummyTxt, DummyBoxTxt) as a page file.
bool SaveDummy(Bildfenster &f, const QString &pfad);
// Fills the off-screen pair from the page file of page `seite` (decimal).
bool LoadDummy(Bildfenster &f, const QString &seite);

// Writes the document file from the header fields and the page files 0 to
// seitenzahl - 1. Nothing happens for an empty path.
bool SaveEditDocDB(Bildfenster &f, const QString &pfad, qint16 seitenzahl);
// Reads a document file into the header fields and new page files; the
// page count of its header, 0 when nothing was read.
qint16 LoeadEditDockDB(Bildfenster &f, const QString &pfad);

} // namespace FILE_
