/*
 * Checks mail addresses, encodes the subject and body, and assembles the message that Smtp sends.
 * The setters reject addresses that EinfacheAdresse refuses and turn line breaks in the subject
 * into blanks. Aufbauen then joins the header lines, using BetreffKodiert for the subject, and
 * adds the body with its line breaks made CR LF and encoded by QuotedPrintable.
 */
#include "mail/SmtpNachricht.h"

#include "mail/SmtpFehler.h"

#include <QUuid>

namespace mail {

namespace {

// ASCII letters, digits and the listed specials only; every character outside ASCII fails.
bool atext(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(QChar(c));
}

// ASCII letters, digits and the hyphen; underscores and characters outside ASCII fail.
bool domainZeichen(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// Blanks around an address from a text box are no part of it; line breaks are.
QString blankeWeg(const QString &s)
{
    qsizetype a = 0, e = s.size();
    while (a < e && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (e > a && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(a, e - a);
}

// For the message box: control characters shown as blanks.
QString zeigbar(QString s)
{
    // Characters below 0x20 and DEL become blanks.
    for (QChar &c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return s;
}

const char hex[] = "0123456789ABCDEF";

void hexAnhaengen(QByteArray &ziel, unsigned char b)
{
    ziel += '=';
    ziel += hex[b >> 4];
    ziel += hex[b & 15];
}

} // namespace

bool EinfacheAdresse(const QString &adresse)
{
    const qsizetype at = adresse.indexOf(u'@');
    if (at <= 0 || at != adresse.lastIndexOf(u'@') || at == adresse.size() - 1)
        return false;
    const QStringView lokal = QStringView(adresse).left(at);
    const QStringView domain = QStringView(adresse).mid(at + 1);
    if (lokal.size() > 64 || domain.size() > 253)
        return false;
    if (lokal.startsWith(u'.') || lokal.endsWith(u'.') || lokal.contains(u".."))
        return false;
    for (QChar c : lokal)
        if (c != u'.' && !atext(c.unicode()))
            return false;
    for (QStringView teil : domain.split(u'.')) {
        if (teil.isEmpty() || teil.size() > 63 || teil.startsWith(u'-') || teil.endsWith(u'-'))
            return false;
        for (QChar c : teil)
            if (!domainZeichen(c.unicode()))
                return false;
    }
    return true;
}

// Encodes line by line along CR LF. Only a CR LF pair counts as a line break; a lone CR or LF byte
// is encoded as =0D or =0A. When the text ends with CR LF, the loop runs once more for an empty
// last line and adds nothing.
QByteArray QuotedPrintable(const QByteArray &text)
{
    QByteArray aus;
    aus.reserve(text.size() + text.size() / 8);
    qsizetype zeilenAnfang = 0;
    while (zeilenAnfang <= text.size()) {
        qsizetype ende = text.indexOf("\r\n", zeilenAnfang);
        const bool letzte = ende < 0;
        if (letzte)
            ende = text.size();
        qsizetype breite = 0; // characters on the encoded line so far
        for (qsizetype i = zeilenAnfang; i < ende; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            const bool amEnde = i == ende - 1;
            QByteArray stueck;
            // A space or tab at the end of a line is encoded, as =20 or =09, so that it is not
            // lost as trailing white space.
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !amEnde))
                stueck += char(b);
            else
                hexAnhaengen(stueck, b);
            // A soft break leaves room for its "="; the last piece of a
            // line may use the 76th column itself.
            const qsizetype grenze = amEnde ? 76 : 75;
            // Example: in a line of 80 letters, the 76th letter is not last and would exceed 75,
            // so a soft break comes before it. In a line of exactly 76 letters, the 76th is last
            // and may use column 76, so no break is added.
            if (breite + stueck.size() > grenze) {
                aus += "=\r\n";
                breite = 0;
            }
            aus += stueck;
            breite += stueck.size();
        }
        if (letzte)
            break;
        aus += "\r\n";
        zeilenAnfang = ende + 2;
    }
    return aus;
}

QByteArray BetreffKodiert(const QString &betreff)
{
    // A subject stays unencoded only if it has at most 900 characters, all of them printable
    // ASCII.
    bool schlicht = betreff.size() <= 900;
    for (QChar c : betreff)
        schlicht = schlicht && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    // "=?" in plain text would be read as the start of an encoded word.
    if (schlicht && !betreff.contains(QStringLiteral("=?")))
        return betreff.toLatin1();

    const QByteArray anfang = "=?UTF-8?Q?";
    // 75 - 10 - 2 = 63 encoded bytes per word, so each word with "=?UTF-8?Q?" and "?=" fills at
    // most 75 columns.
    const qsizetype platz = 75 - anfang.size() - 2;
    QList<QByteArray> woerter;
    QByteArray wort;
    for (qsizetype i = 0; i < betreff.size(); ++i) {
        // One character at a time, so that no word splits its UTF-8 bytes.
        qsizetype n = betreff[i].isHighSurrogate() && i + 1 < betreff.size() ? 2 : 1;
        const QByteArray utf8 = betreff.mid(i, n).toUtf8();
        i += n - 1;
        QByteArray stueck;
        for (char ch : utf8) {
            const auto b = static_cast<unsigned char>(ch);
            if (b == ' ')
                stueck += '_';
            else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
                     || QByteArrayView("!*+-/").contains(char(b)))
                stueck += char(b);
            else
                hexAnhaengen(stueck, b);
        }
        // A piece is at most 12 bytes, since it holds 4 UTF-8 bytes as =XX each, so it always fits
        // into an empty word and no word comes out empty.
        if (wort.size() + stueck.size() > platz) {
            woerter << wort;
            wort.clear();
        }
        wort += stueck;
    }
    woerter << wort;
    QByteArray aus;
    for (const QByteArray &w : woerter) {
        // Words after the first start a folded line: CR LF followed by a space.
        if (!aus.isEmpty())
            aus += "\r\n ";
        aus += anfang + w + "?=";
    }
    return aus;
}

// Duplicate addresses are added again. A blank entry throws KeinEmpfaenger; any other address that
// fails the check throws UngueltigeAdresse and shows the entry as typed.
void SmtpNachricht::EmpfaengerHinzufuegen(const QString &adresse)
{
    const QString a = blankeWeg(adresse);
    if (a.isEmpty())
        throw SmtpFehler(SmtpFehlerNummer::KeinEmpfaenger,
                         QStringLiteral("Es ist keine E-Mail-Adresse des Empfängers eingetragen."));
    if (!EinfacheAdresse(a))
        throw SmtpFehler(SmtpFehlerNummer::UngueltigeAdresse,
                         QStringLiteral("Die E-Mail-Adresse \"%1\" ist keine einzelne gültige Adresse "
                                        "(ohne Leerzeichen, Kommas, spitze Klammern und Zeilenumbrüche). "
                                        "Die Nachricht wurde nicht gesendet.")
                             .arg(zeigbar(adresse)));
    m_empfaenger << a;
}

void SmtpNachricht::AbsenderSetzen(const QString &adresse)
{
    const QString a = blankeWeg(adresse);
    // An empty address has no @ and fails here as well; after a throw the previous sender stays.
    if (!EinfacheAdresse(a))
        throw SmtpFehler(SmtpFehlerNummer::UngueltigeAdresse,
                         QStringLiteral("Die Absenderadresse \"%1\" ist keine gültige E-Mail-Adresse "
                                        "(E-Mail-Name des Benutzers und Parameter \"Domain\" prüfen). "
                                        "Die Nachricht wurde nicht gesendet.")
                             .arg(zeigbar(adresse)));
    m_absender = a;
}

// Only line breaks become blanks, so the subject cannot start a new header line. Other control
// characters stay and lead BetreffKodiert to encode the subject.
void SmtpNachricht::BetreffSetzen(const QString &betreff)
{
    QString b = betreff;
    for (QChar &c : b)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    m_betreff = b;
}

void SmtpNachricht::TextSetzen(const QString &text) { m_text = text; }

void SmtpNachricht::Leeren()
{
    m_empfaenger.clear();
    m_absender.clear();
    m_betreff.clear();
    m_text.clear();
}

// The domain is the text after the sender's @. Without a sender it is "localhost", so every
// Message-ID has a domain.
QString SmtpNachricht::NeueMessageId() const
{
    const QString domain = m_absender.section(u'@', 1);
    return QStringLiteral("<%1@%2>").arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                         domain.isEmpty() ? QStringLiteral("localhost") : domain);
}

QByteArray SmtpNachricht::Aufbauen(const QDateTime &datum, const QString &messageId) const
{
    // Every line break of the editor's text becomes CR LF.
    QString t = m_text;
    // CR LF first becomes LF, then a lone CR and the separators do, then every LF becomes CR LF.
    // Example: "a\r\nb\rc" becomes "a\r\nb\r\nc\r\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : t)
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    QByteArray koerper = t.toUtf8().replace("\n", "\r\n");
    // A non-empty body always ends with CR LF; an empty body stays empty.
    if (!koerper.isEmpty() && !koerper.endsWith("\r\n"))
        koerper += "\r\n";

    QByteArray m;
    // Header values are put in as Latin-1; the subject is the only one that is encoded.
    m += "Date: " + datum.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + m_absender.toLatin1() + "\r\n";
    m += "To: " + m_empfaenger.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    m += "Subject: " + BetreffKodiert(m_betreff) + "\r\n";
    m += "Message-ID: " + messageId.toLatin1() + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "\r\n";
    m += QuotedPrintable(koerper);
    return m;
}

} // namespace mail
