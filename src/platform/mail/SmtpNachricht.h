#pragma once
// The message object of the SMTP control: recipients, sender, subject and
// plain-text body, and the message as it goes over the wire (UTF-8
// text/plain, quoted-printable body, subject encoded per RFC 2047).
// Addresses are checked when they are set, so that nothing a user typed
// can add headers or recipients.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

// True for one plain address "local@domain": printable ASCII without
// blanks, commas, angle brackets, quotes and the like, one "@" with text
// on both sides.
bool EinfacheAdresse(const QString &adresse);

// Quoted-printable per RFC 2045 of text whose lines end in CR LF; no
// encoded line is longer than 76 characters. Our own: curl's MIME API only
// builds multipart messages and has no call for its encoder alone.
QByteArray QuotedPrintable(const QByteArray &text);

// The subject as it goes into the header: printable ASCII as it is, else
// encoded words "=?UTF-8?Q?...?=" folded onto lines of their own. CR and
// LF must already be gone.
QByteArray BetreffKodiert(const QString &betreff);

class SmtpNachricht
{
public:
    // Throws SmtpFehler (nothing is added) unless the address is one plain address.
    void EmpfaengerHinzufuegen(const QString &adresse);
    // Throws SmtpFehler unless the address is one plain address.
    void AbsenderSetzen(const QString &adresse);
    // Line breaks become blanks: a subject is one header line.
    void BetreffSetzen(const QString &betreff);
    void TextSetzen(const QString &text);
    void Leeren();

    const QStringList &Empfaenger() const { return m_empfaenger; }
    const QString &Absender() const { return m_absender; }
    const QString &Betreff() const { return m_betreff; }
    const QString &Text() const { return m_text; }

    // The whole message, headers and body, every line ending in CR LF.
    QByteArray Aufbauen(const QDateTime &datum, const QString &messageId) const;
    // "<unique@sender's domain>".
    QString NeueMessageId() const;

private:
    QStringList m_empfaenger;
    QString m_absender;
    QString m_betreff;
    QString m_text;
};

} // namespace mail
