#pragma once
// The pages the simulated server renders: a message's cover page and test
// faxes made from text.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

class QTextCursor;

namespace faxserver {

struct DeckblattInhalt {
    QString an;  // recipient's first name line
    QString an2; // second name line (company)
    QString faxNummer;
    QString von; // sender (user of the server)
    QString betreff;
    QDateTime zeit;
    QString rtf; // the message body
};

// The cover page of one recipient, as many fax pages as its text needs.
QList<QImage> DeckblattRendern(const DeckblattInhalt &inhalt);

// Puts the message body at the cursor: RTF through the rich-text engine,
// anything else as plain text.
void KoerperEinfuegen(QTextCursor &cursor, const QString &rtf);

// A received test fax: the text on every page, with "Seite i von n".
QList<QImage> TestfaxRendern(const QString &text, int seiten);

} // namespace faxserver
