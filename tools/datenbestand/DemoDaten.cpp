// The deterministic demo data set: a building-materials retailer in
// Hildesheim ("ÜRMA - Brennholm"), company "1", branch "0".
// Texts the program reads through a display method or converts itself are
// stored in the Tolvar 7-bit form (T(...)), the rest as readable text.
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Tolvar.h"
#include "objectdb/Verbindung.h"
#include "objectdb/WerkzeugVerbindung.h"

#include <QStringList>

namespace objectdb {

// Demo logins, one per entry, used by personal() to build tl_parpersedv. Entry i is paired with
// row i of the staff table in personal(), so the two lists must keep the same order and that table
// needs at least as many rows as this one. The third field becomes the aktiv flag: "J" when true,
// "N" when false, so ALT is stored as inactive.
const DemoBenutzer DemoBenutzerListe[] = {
    {"ABC", "Sand2003", true},
    {"KMU", "Kies2003", true},
    {"JOE", "Zement2003", true},
    {"ALT", "Altbau2003", false},
};
// Derived with std::size, so it follows the list automatically (four here). personal() uses it as
// the loop bound.
const int DemoBenutzerAnzahl = int(std::size(DemoBenutzerListe));

namespace {

using Zeilen = QList<QVariantList>;

// Builds the T form: decodes the UTF-8 literal, then passes it through tolvar::Siebenbit. The file
// uses it for every column whose text the program reads back through a display method or converts
// itself.
QString T(const char *text) { return tolvar::Siebenbit(QString::fromUtf8(text)); }
// Only decodes the UTF-8 literal. The text is stored readable, with umlauts and backslashes
// unchanged.
QString U(const char *text) { return QString::fromUtf8(text); }

// Umlauts as RTF escapes, so the texts read like the editor's own output.
QString rtf(const char *absaetze)
{
    // Collects the escaped RTF body. The header and the closing paragraph are added around it at
    // the end.
    QString koerper;
    // Works per QChar. A newline ends a paragraph. Any code unit above 127 becomes \' plus its hex
    // value, padded to two digits: 'ü' (0xFC) gives \'fc and 'ß' (0xDF) gives \'df. All other
    // characters are copied unchanged.
    for (const QChar c : QString::fromUtf8(absaetze)) {
        // Each newline starts a new paragraph, so "\n\n" produces an empty paragraph between two
        // texts.
        if (c == QLatin1Char('\n'))
            koerper += QStringLiteral("\\par\n");
        else if (c.unicode() > 127)
            koerper += QStringLiteral("\\'%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            koerper += c;
    }
    // Wraps the body in a fixed document header: ANSI code page 1252, one Arial font as f0, size
    // fs20 (RTF counts in half-points, so 10 pt). The trailing \par closes the last paragraph, so
    // "a\nb" ends as "…\fs20 a\par\nb\par\n}".
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                          "\\pard\\plain\\f0\\fs20 ")
        + koerper + QStringLiteral("\\par\n}");
}

// Inserts every row of zeilen into one table with a single prepared statement text. Values are
// bound by position, so each row must hold exactly as many values as spalten, in the same order.
// An empty zeilen runs no statement.
void einfuegen(Verbindung &v, const char *tabelle, const QStringList &spalten, const Zeilen &zeilen)
{
    // Table and column names are pasted into the SQL text, and only the values go through
    // placeholders. For three columns the tail reads "VALUES (?, ?, ?)".
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(tabelle), spalten.join(QLatin1String(", ")),
                                 QStringList(spalten.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    // One ausfuehren call per row, all on the same connection, so the rows join whatever
    // transaction is open on v.
    for (const auto &z : zeilen)
        v.ausfuehren(sql, z);
}

// Tables that DemoDatenLaden empties before loading. Every table the loaders below fill is listed,
// so each run starts from empty tables and ends with the same rows. ftl_faxe, ftl_rtfdrucken and
// ar_dokumente are only emptied, never refilled. ftl_vorlage_baustein, which holds
// vorlage_id/baustein_id pairs, is emptied before ftl_bausteine and ftl_vorlage.
const char *const kTabellen[] = {
    "tl_parpersedv",
    "tl_parpersabt",
    "tl_persbasis",
    "tl_paranwpar",
    "tl_kontostamm",
    "tl_lieflager",
    "tl_kontokontakte",
    "tl_kontosammelkontokreis",
    "tl_parkundengruppen",
    "tl_parabtnr",
    "tl_wc",
    "tl_kundbau",
    "tl_arthgrp",
    "tl_artugrp",
    "tl_artikel",
    "tl_auftrmakundebeleg",
    "tl_besthaupt",
    "tl_einrehaupt",
    "tl_offerthaupt",
    "ftl_vorlage_baustein",
    "ftl_bausteine",
    "ftl_vorlage",
    "ftl_faxe",
    "ftl_rtfdrucken",
    "ar_dokumente",
};

// Loads staff logins, departments and per-person contact data. The three tables are linked by
// firma "1" plus abtnr or pnr.
void personal(Verbindung &v)
{
    struct P {
        const char *pname, *abtnr, *dw, *pnr;
    };
    // Row i belongs to DemoBenutzerListe[i], so the last row is the inactive user ALT. abtnr
    // values 10/20/30 are the keys written to tl_parpersabt below. pnr values 1001–1004 are the
    // keys of tl_persbasis.
    const P p[] = {{"Anna Becker", "10", "21", "1001"},
                   {"Klaus Müller", "20", "34", "1002"},
                   {"Jürgen Östreicher", "30", "11", "1003"},
                   {"Alfred Weiß", "10", "29", "1004"}};
    Zeilen z;
    // Each row stores the hash from PasswortHash rather than the plain password. Only pname goes
    // through the T form; the codes and numbers stay readable.
    for (int i = 0; i < DemoBenutzerAnzahl; ++i) {
        const auto &b = DemoBenutzerListe[i];
        // Eight values, matching the eight columns named in the einfuegen call that follows.
        z << QVariantList{U("1"),
                          U(b.code),
                          PasswortHash(QString::fromUtf8(b.passwort)),
                          b.aktiv ? U("J") : U("N"),
                          T(p[i].pname),
                          U(p[i].abtnr),
                          U(p[i].dw),
                          U(p[i].pnr)};
    }
    einfuegen(v, "tl_parpersedv", {"firma", "pcode", "passwort", "aktiv", "pname", "abtnr", "dw", "pnr"}, z);
    // Three departments. Two staff rows share abtnr "10", and "20" and "30" have one each.
    einfuegen(v, "tl_parpersabt", {"firma", "abtnr", "abtbez"},
              {{U("1"), U("10"), T("Verkauf Innendienst")},
               {U("1"), U("20"), T("Einkauf Baustoffe")},
               {U("1"), U("30"), T("Geschäftsleitung")}});
    // The email column holds only a local part in T form, with no "@" or domain. The FTL parameter
    // Domain holds a value that starts with "@".
    einfuegen(v, "tl_persbasis", {"firma", "pnr", "fax", "email"},
              {{U("1"), U("1001"), U("821"), T("a.becker")},
               {U("1"), U("1002"), U("834"), T("k.mueller")},
               {U("1"), U("1003"), U("811"), T("j.oestreicher")},
               {U("1"), U("1004"), U("829"), T("a.weiss")}});
}

// Fills tl_paranwpar with key/value settings in two groups, FTL and TAPI, all under firma "1".
// Every value is a string, including numbers such as the cm measures, which use a decimal comma
// ("29,7").
void parameter(Verbindung &v)
{
    struct P {
        const char *gruppe, *schluessel, *wert, *beschreibung;
    };
    // M_Anzahl is "5" and keys M_1 to M_5 follow it, so the count matches the number of
    // search-term entries. The directory values keep their backslashes, and some also end with
    // one.
    const P p[] = {
        {"FTL", "FaxServer", "FAXSRV01", "Faxserver (Anmeldung)"},
        {"FTL", "MailServer", "mail.uerma-baustoffe.de", "Mailserver (SMTP)"},
        {"FTL", "MailSPort", "25", "SMTP-Port"},
        {"FTL", "Domain", "@uerma-baustoffe.de", "Maildomäne mit @"},
        {"FTL", "DirPsFile", "i:\\gui\\ps\\", "Verzeichnis PostScript"},
        {"FTL", "DirPdfFile", "i:\\gui\\pdf\\", "Verzeichnis Dokumente (mit \\ am Ende)"},
        {"FTL", "DirDeckbl", "i:\\gui\\install", "Verzeichnis Deckblatt/Anhang"},
        {"FTL", "DirScan", "i:\\scan\\", "Startverzeichnis Scannen"},
        {"FTL", "Page_H", "29,7", "Seitenhöhe cm"},
        {"FTL", "Page_W", "21", "Seitenbreite cm"},
        {"FTL", "M_Top", "2,5", "Rand oben cm"},
        {"FTL", "M_Bottom", "2,5", "Rand unten cm"},
        {"FTL", "M_Left", "2,5", "Rand links cm"},
        {"FTL", "M_Right", "1,5", "Rand rechts cm"},
        {"FTL", "H_Top", "5", "Abstand Kopfzeile cm"},
        {"FTL", "F_Bottom", "2,2", "Abstand Fußzeile cm"},
        {"FTL", "FAX_JN", "J", "Faxversand aktiv"},
        {"FTL", "MAILS_JN", "J", "Mailversand aktiv"},
        {"FTL", "MAILE_JN", "N", "Mailbenachrichtigung aktiv"},
        {"FTL", "EXServer", "imap.uerma-baustoffe.de", "Überwachter Mailserver (IMAP)"},
        {"FTL", "MailVorsp", "i:\\gui", "Verzeichnis Postfachprüfung"},
        {"FTL", "FirmaName", "--- ÜRMA - Brennholm ---", "Firmenzeile der Signatur"},
        {"FTL", "M_Anzahl", "5", "Anzahl Suchbegriffe"},
        {"FTL", "M_1", "Angebot", "Suchbegriff 1"},
        {"FTL", "M_2", "Auftragsbestätigung", "Suchbegriff 2"},
        {"FTL", "M_3", "Lieferschein", "Suchbegriff 3"},
        {"FTL", "M_4", "Reklamation", "Suchbegriff 4"},
        {"FTL", "M_5", "Preisanfrage", "Suchbegriff 5"},
        {"FTL", "PFAD_PDF", "i:\\fax\\work\\", "Arbeitsverzeichnis Fax"},
        {"FTL", "TSServer", "TERMSRV01", "Terminalserver"},
        {"TAPI", "Vorwahl", "5121", "Eigene Vorwahl ohne 0"},
        {"TAPI", "Nummer", "8830", "Telefonnummer der Zentrale"},
        {"TAPI", "FaxGW", "88", "Faxgateway-Vorwahl"},
        {"TAPI", "Amthol", "0", "Amtsholung"},
    };
    Zeilen z;
    // The choice is made per value. "i:\\gui\\ps\\" contains a backslash and goes through U.
    // "29,7" or "J" contains none and goes through T. Descriptions always take the T form.
    for (const auto &e : p) {
        // Paths are read raw: their backslashes must stay backslashes.
        const QString wert = QString::fromUtf8(e.wert).contains(QLatin1Char('\\')) ? U(e.wert) : T(e.wert);
        // The five values follow the column list firma, gruppe, schluessel, parameter,
        // beschreibung.
        z << QVariantList{U("1"), U(e.gruppe), U(e.schluessel), wert, T(e.beschreibung)};
    }
    einfuegen(v, "tl_paranwpar", {"firma", "gruppe", "schluessel", "parameter", "beschreibung"}, z);
}

// Loads the account master and everything hanging off an account: contacts, supplier warehouses,
// collective-account codes, customer groups and customer building sites. Accounts are keyed by kkr
// ("K" or "L") plus nr.
void konten(Verbindung &v)
{
    struct K {
        const char *kkr, *nr, *kbez, *name, *titel, *strasse, *plz, *ort, *email, *fax;
        // Collective-account code. Every K row uses 0. L rows use 1 or 2, which exist for kkr "L"
        // in tl_kontosammelkontokreis.
        int sammel;
        const char *gruppe, *anredeKurz, *anredeName, *anrede;
    };
    // gruppe on K rows must be one of the string codes in tl_parkundengruppen. "5" is a different
    // key from "05", and the groups table stores "5". L rows leave gruppe empty. Fax numbers are
    // kept in several spellings, and one account has empty email and fax.
    const K k[] = {
        {"K", "10001", "Müller Bau", "Baugeschäft Müller GmbH & Co. KG", "Firma", "Hauptstraße 12", "31134",
         "Hildesheim", "info@mueller-bau.de", "05121/123456", 0, "01", "Herr", "Müller", "Sehr geehrter Herr Müller,"},
        {"K", "10002", "Schröder Dach", "Dachdeckerei Schröder", "Firma", "Kirchweg 3", "30159", "Hannover",
         "schroeder@dach-schroeder.de", "0511 / 98 76 54", 0, "02", "Herr", "Schröder", "Sehr geehrter Herr Schröder,"},
        {"K", "10003", "Weiß Hochbau", "Weiß & Söhne Hochbau GmbH", "Firma", "Am Güterbahnhof 7", "31137", "Hildesheim",
         "buero@weiss-soehne.de", "(05121) 77 88 90", 0, "01", "Damen und Herren", "Weiß & Söhne",
         "Sehr geehrte Damen und Herren,"},
        {"K", "10004", "Krämer Garten", "Garten- und Landschaftsbau Krämer", "Firma", "Lindenallee 45", "31139",
         "Hildesheim", "kraemer@galabau-kraemer.de", "445566", 0, "02", "Frau", "Krämer", "Sehr geehrte Frau Krämer,"},
        {"K", "10005", "Ölschläger", "Dr. Ute Ölschläger", "Frau Dr.", "Rosenstraße 9", "31141", "Hildesheim", "", "",
         0, "03", "Frau Dr.", "Ölschläger", "Sehr geehrte Frau Dr. Ölschläger,"},
        {"K", "10006", "Stadt Brennholm", "Stadtverwaltung Brennholm - Bauamt", "An die", "Marktplatz 1", "31162",
         "Brennholm", "bauamt@brennholm.de", "05063/9120", 0, "5", "Damen und Herren", "Bauamt",
         "Sehr geehrte Damen und Herren,"},
        {"K", "10007", "Müller Fliesen", "Fliesenleger Günther Müller", "Herrn", "Bäckerstraße 22", "31135",
         "Hildesheim", "g.mueller@fliesen-mueller.de", "05121-556677", 0, "02", "Herr", "Müller",
         "Sehr geehrter Herr Müller,"},
        {"L", "70001", "Bäumer Ziegel", "Ziegelwerk Bäumer GmbH", "Firma", "Tonkuhle 4", "49610", "Quakenbrück",
         "vertrieb@baeumer-ziegel.de", "05431/9440", 1, "", "Damen und Herren", "Ziegelwerk Bäumer",
         "Sehr geehrte Damen und Herren,"},
        {"L", "70002", "Kalkwerk Süd", "Kalkwerk Süd AG", "Firma", "Steinbruchweg 1", "37581", "Bad Gandersheim",
         "auftrag@kalkwerk-sued.de", "05382/70-0", 1, "", "Damen und Herren", "Kalkwerk Süd",
         "Sehr geehrte Damen und Herren,"},
        {"L", "70003", "Holz Österreich", "Holzhandel Österreicher GmbH", "Firma", "Sägewerkstraße 8", "31008", "Elze",
         "info@holz-oesterreicher.de", "05068/3311", 2, "", "Herr", "Österreicher", "Sehr geehrter Herr Österreicher,"},
        {"L", "70004", "Großmann Eisen", "Eisenwaren Großmann KG", "Firma", "Industriestraße 30", "31137", "Hildesheim",
         "bestellung@grossmann-eisen.de", "05121/208080", 1, "", "Damen und Herren", "Eisenwaren Großmann",
         "Sehr geehrte Damen und Herren,"},
        {"L", "70005", "Jäger Fliesen", "Fliesengroßhandel Jäger", "Firma", "Keramikweg 2", "34346", "Hann. Münden",
         "jaeger@fliesen-jaeger.de", "05541/90210", 2, "", "Frau", "Jäger", "Sehr geehrte Frau Jäger,"},
    };
    Zeilen z;
    // kbez appears twice: once readable and once as tolvar::Suchform of it, written to suchkey.
    // sammel goes in as an int. The row has 17 values for the 17 columns named below.
    for (const auto &e : k)
        z << QVariantList{U("1"),          U(e.kkr),   U(e.nr),      U(e.kbez),   tolvar::Suchform(U(e.kbez)),
                          T(e.name),       T(e.titel), T(e.strasse), U(e.plz),    T(e.ort),
                          U(e.email),      U(e.fax),   e.sammel,     U(e.gruppe), T(e.anredeKurz),
                          T(e.anredeName), T(e.anrede)};
    einfuegen(v, "tl_kontostamm",
              {"firma", "kkr", "nr", "kbez", "suchkey", "name", "titel", "strasse", "plz", "ort", "email", "fax",
               "sammelkonto", "gruppe", "anrede_kurz", "anrede_name", "anrede"},
              z);

    // lfd numbers the contacts of one account from 1. Together with kkr and nr it makes each row
    // distinct. Accounts 10001 and 70001 get several contacts, and some accounts get none.
    struct C {
        const char *kkr, *nr;
        int lfd;
        const char *funktion, *name, *telefon, *email, *fax;
    };
    const C c[] = {
        {"K", "10001", 1, "Herr", "Hans Müller", "05121/123450", "h.mueller@mueller-bau.de", "05121/123456"},
        {"K", "10001", 2, "Bauleitung", "Peter Schäfer", "0171/2233445", "p.schaefer@mueller-bau.de", "05121/123457"},
        {"K", "10003", 1, "Einkauf", "Sabine Weiß", "05121/778880", "s.weiss@weiss-soehne.de", "05121/778890"},
        {"L", "70001", 1, "Zentrale", "Vertrieb Innendienst", "05431/9440", "vertrieb@baeumer-ziegel.de", "05431/9440"},
        {"L", "70001", 2, "Buchhaltung", "Erika Strauß", "05431/94422", "buchhaltung@baeumer-ziegel.de", ""},
        {"L", "70001", 3, "Verkauf", "Jürgen Bäumer", "05431/94410", "j.baeumer@baeumer-ziegel.de", "05431/944199"},
        {"L", "70002", 1, "Zentrale", "Auftragsannahme", "05382/700", "auftrag@kalkwerk-sued.de", "05382/70-0"},
        {"L", "70002", 2, "Versand", "Torsten Kühn", "05382/70115", "versand@kalkwerk-sued.de", "05382/70119"},
        {"L", "70002", 3, "Verkauf", "Monika Süßmuth", "05382/70120", "m.suessmuth@kalkwerk-sued.de", "05382/70129"},
        {"L", "70002", 4, "Technik", "Dr. Rolf Höhne", "05382/70200", "technik@kalkwerk-sued.de", "05382/70209"},
        {"L", "70004", 1, "Zentrale", "Bestellannahme", "05121/20800", "bestellung@grossmann-eisen.de", "05121/208080"},
        {"L", "70004", 2, "Lager", "Uwe Lüdtke", "05121/20820", "lager@grossmann-eisen.de", "05121/208081"},
        {"L", "70004", 3, "Verkauf", "Gisela Großmann", "05121/20810", "g.grossmann@grossmann-eisen.de",
         "05121/208082"},
    };
    // The row list is reused after the kontostamm insert, so it must be emptied before the contact
    // rows are added.
    z.clear();
    // Only funktion and name take the T form. Phone, email and fax stay readable.
    for (const auto &e : c)
        z << QVariantList{U("1"),    U(e.kkr),     U(e.nr),    e.lfd,   T(e.funktion),
                          T(e.name), U(e.telefon), U(e.email), U(e.fax)};
    einfuegen(v, "tl_kontokontakte", {"firma", "kkr", "nr", "lfd", "funktion", "name", "telefon", "email", "fax"}, z);

    // Warehouses per supplier, keyed by lief plus lager. Supplier 70002 has three (lager 1–3) and
    // 70001 has one.
    einfuegen(v, "tl_lieflager",
              {"firma", "kkr", "lief", "lager", "name", "titel", "strasse", "plz", "ort", "email", "fax"},
              {{U("1"), U("L"), U("70001"), U("1"), T("Ziegelwerk Bäumer - Auslieferungslager"), T("Firma"),
                T("Tonkuhle 6"), U("49610"), T("Quakenbrück"), U("lager@baeumer-ziegel.de"), U("05431/944300")},
               {U("1"), U("L"), U("70002"), U("1"), T("Kalkwerk Süd - Werk Gandersheim"), T("Firma"),
                T("Steinbruchweg 1"), U("37581"), T("Bad Gandersheim"), U("werk1@kalkwerk-sued.de"), U("05382/70300")},
               {U("1"), U("L"), U("70002"), U("2"), T("Kalkwerk Süd - Lager Hildesheim"), T("Firma"),
                T("Hafenstraße 14"), U("31137"), T("Hildesheim"), U("lager-hi@kalkwerk-sued.de"), U("05121/600710")},
               {U("1"), U("L"), U("70002"), U("3"), T("Kalkwerk Süd - Lager Göttingen"), T("Firma"),
                T("Otto-Hahn-Straße 3"), U("37077"), T("Göttingen"), U("lager-goe@kalkwerk-sued.de"), U("0551/3070")}});

    // code is an int here, unlike the string codes elsewhere. Codes are unique per kkr: kkr "L"
    // has 1–3 and kkr "K" only 1.
    einfuegen(v, "tl_kontosammelkontokreis", {"firma", "kkr", "code", "text"},
              {{U("1"), U("L"), 1, T("Lieferanten Baustoffe Inland")},
               {U("1"), U("L"), 2, T("Lieferanten Holz und Fliesen")},
               {U("1"), U("L"), 3, T("Lieferanten Ausland")},
               {U("1"), U("K"), 1, T("Debitoren Inland")}});
    // aktiv "N" marks group 09. No account in tl_kontostamm uses it.
    einfuegen(v, "tl_parkundengruppen", {"firma", "code", "text", "aktiv"},
              {{U("1"), U("01"), T("Bauunternehmen"), U("J")},
               {U("1"), U("02"), T("Handwerksbetriebe"), U("J")},
               {U("1"), U("03"), T("Privatkunden"), U("J")},
               {U("1"), U("5"), T("Behörden und Kommunen"), U("J")},
               {U("1"), U("09"), T("Gelöschte Gruppe"), U("N")}});
    // bau numbers count from 1 per customer. tl_offerthaupt refers to the same kunde/bau pairs
    // (10001/1, 10001/2, 10002/1, 10006/1), so every pair it uses exists here.
    einfuegen(v, "tl_kundbau", {"firma", "kunde", "bau", "baukbez", "strasse", "ort"},
              {{U("1"), U("10001"), U("1"), T("Neubau Rathausstraße"), T("Rathausstraße 5"), T("Hildesheim")},
               {U("1"), U("10001"), U("2"), T("Sanierung Schulzentrum Süd"), T("Schulweg 1"), T("Sarstedt")},
               {U("1"), U("10002"), U("1"), T("Dach Kirche St. Jürgen"), T("Kirchplatz 2"), T("Hannover")},
               {U("1"), U("10003"), U("1"), T("Wohnanlage Am Mühlbach"), T("Mühlenweg 10"), T("Hildesheim")},
               {U("1"), U("10006"), U("1"), T("Kita Brennholm-Nord"), T("Grüner Weg 4"), T("Brennholm")}});
}

// Loads the lookup codes the article rows point to, then the articles themselves.
void codesUndArtikel(Verbindung &v)
{
    // These purchasing department codes (AB1–AB4) are a separate set from the staff department
    // numbers in tl_parpersabt. tl_besthaupt and tl_artikel use these.
    einfuegen(v, "tl_parabtnr", {"firma", "abtnr", "bez"},
              {{U("1"), U("AB1"), T("Baustoffe")},
               {U("1"), U("AB2"), T("Holz und Platten")},
               {U("1"), U("AB3"), T("Fliesen und Keramik")},
               {U("1"), U("AB4"), T("Werkzeug und Eisenwaren")}});
    // wckbez is readable and text is in T form. tl_einrehaupt refers to EUR and CHF from this
    // table.
    einfuegen(v, "tl_wc", {"firma", "wc", "wckbez", "text"},
              {{U("1"), U("EUR"), U("Euro"), T("Euro")},
               {U("1"), U("CHF"), U("SFr"), T("Schweizer Franken")},
               {U("1"), U("DKK"), U("dkr"), T("Dänische Krone")},
               {U("1"), U("USD"), U("US-$"), T("US-Dollar")}});
    // Group texts here and in tl_artugrp are stored readable, not in T form.
    einfuegen(v, "tl_arthgrp", {"firma", "code", "text"},
              {{U("1"), U("BS"), U("Baustoffe")},
               {U("1"), U("HO"), U("Holz")},
               {U("1"), U("FL"), U("Fliesen")},
               {U("1"), U("WZ"), U("Werkzeug")}});
    // Each subgroup belongs to one main group through hgrp, so a subgroup code is only meaningful
    // together with its hgrp.
    einfuegen(v, "tl_artugrp", {"firma", "hgrp", "code", "text"},
              {{U("1"), U("BS"), U("ZE"), U("Zement und Mörtel")},
               {U("1"), U("BS"), U("KA"), U("Kalk")},
               {U("1"), U("BS"), U("ZI"), U("Ziegel und Steine")},
               {U("1"), U("HO"), U("KV"), U("Konstruktionsvollholz")},
               {U("1"), U("HO"), U("PL"), U("Platten")},
               {U("1"), U("FL"), U("WA"), U("Wandfliesen")},
               {U("1"), U("FL"), U("BO"), U("Bodenfliesen")},
               {U("1"), U("WZ"), U("HW"), U("Handwerkzeug")},
               {U("1"), U("WZ"), U("EL"), U("Elektrowerkzeug")}});
    struct A {
        const char *nr, *bez, *hgrp, *ugrp, *lief, *abt, *aktiv, *gelistet;
    };
    // Each hgrp/ugrp pair exists in tl_artugrp, lief is a supplier number from tl_kontostamm, and
    // abt is an AB code. All ten articles from 100101 to 100110 have bezeichnung starting with
    // "Zement". aktiv takes J, N and one "Z". gelistet takes J, N, A, B and C.
    const A a[] = {
        {"100101", "Zement CEM I 42,5 R 25 kg", "BS", "ZE", "70002", "AB1", "J", "J"},
        {"100102", "Zement CEM II/A-LL 32,5 R 25 kg", "BS", "ZE", "70002", "AB1", "J", "J"},
        {"100103", "Zement CEM III/A 42,5 N 25 kg", "BS", "ZE", "70002", "AB1", "J", "A"},
        {"100104", "Zement weiß 25 kg", "BS", "ZE", "70002", "AB1", "J", "B"},
        {"100105", "Zementmörtel MG III 40 kg", "BS", "ZE", "70002", "AB1", "J", "J"},
        {"100106", "Zementestrich CT-C25 40 kg", "BS", "ZE", "70002", "AB1", "J", "J"},
        {"100107", "Zementschleier-Entferner 1 l", "BS", "ZE", "70004", "AB1", "J", "C"},
        {"100108", "Zementfarbe anthrazit 1 kg", "BS", "ZE", "70004", "AB1", "N", "N"},
        {"100109", "Zement Schnellbinder 5 kg", "BS", "ZE", "70002", "AB1", "J", "J"},
        {"100110", "Zement Sulfatbeständig 25 kg", "BS", "ZE", "70002", "AB1", "Z", "J"},
        {"100201", "Kalkhydrat 25 kg", "BS", "KA", "70002", "AB1", "J", "J"},
        {"100202", "Kalkputz innen 30 kg", "BS", "KA", "70002", "AB1", "J", "J"},
        {"100301", "Ziegel Hochlochziegel 36,5", "BS", "ZI", "70001", "AB1", "J", "J"},
        {"100302", "Ziegel Vormauerziegel rot NF", "BS", "ZI", "70001", "AB1", "J", "J"},
        {"100303", "Ziegel Dachziegel Biberschwanz", "BS", "ZI", "70001", "AB1", "J", "J"},
        {"200101", "KVH Fichte 60x120 mm, 5 m", "HO", "KV", "70003", "AB2", "J", "J"},
        {"200102", "KVH Fichte 80x160 mm, 5 m", "HO", "KV", "70003", "AB2", "J", "J"},
        {"200201", "OSB-Platte 18 mm 2500x1250", "HO", "PL", "70003", "AB2", "J", "J"},
        {"200202", "Spanplatte 19 mm 2800x2070", "HO", "PL", "70003", "AB2", "J", "N"},
        {"300101", "Wandfliese weiß glänzend 20x25", "FL", "WA", "70005", "AB3", "J", "J"},
        {"300201", "Bodenfliese Feinsteinzeug grau 60x60", "FL", "BO", "70005", "AB3", "J", "J"},
        {"300202", "Bodenfliese Terrakotta 30x30", "FL", "BO", "70005", "AB3", "N", "J"},
        {"400101", "Maurerkelle 180 mm", "WZ", "HW", "70004", "AB4", "J", "J"},
        {"400102", "Wasserwaage 100 cm", "WZ", "HW", "70004", "AB4", "J", "J"},
        {"400103", "Fäustel 1250 g", "WZ", "HW", "70004", "AB4", "J", "J"},
        {"400201", "Bohrhammer SDS-plus 800 W", "WZ", "EL", "70004", "AB4", "J", "J"},
        {"400202", "Winkelschleifer 125 mm", "WZ", "EL", "70004", "AB4", "J", "J"},
    };
    Zeilen z;
    // bezeichnung is stored readable and also as tolvar::Suchform of it in suchkey. Every other
    // field is a plain code string.
    for (const auto &e : a)
        z << QVariantList{U("1"),     U(e.nr),      U(e.bez),  tolvar::Suchform(U(e.bez)),
                          U(e.hgrp),  U(e.ugrp),    U(e.lief), U(e.abt),
                          U(e.aktiv), U(e.gelistet)};
    einfuegen(v, "tl_artikel",
              {"firma", "artnr", "bezeichnung", "suchkey", "hgrp", "ugrp", "lief", "abtnr", "aktiv", "gelistet"}, z);
}

// Loads customer documents, purchase orders, incoming invoices and offers, all for firma "1" and
// fil "0". Dates go in as ints. With month*100 and day below 100 each, numeric order matches date
// order. For example, 1250203 splits as 1250203/10000 = 125, (1250203/100)%100 = 2, 1250203%100 =
// 3.
void belege(Verbindung &v)
{
    // Dates in the Tolvar form: (year - 1900) * 10000 + month * 100 + day.
    einfuegen(v, "tl_auftrmakundebeleg", {"firma", "fil", "konto", "datum", "typ", "nr", "status", "text"},
              {{U("1"), U("0"), U("10001"), 1250203, U("AU"), U("400101"), U("1"), T("Rohbau Rathausstraße")},
               {U("1"), U("0"), U("10001"), 1250214, U("AU"), U("400102"), U("2"), T("Ziegel Schulzentrum")},
               {U("1"), U("0"), U("10002"), 1250301, U("AU"), U("400103"), U("1"), T("Dachziegel Kirche")},
               {U("1"), U("0"), U("10003"), 1250305, U("AU"), U("400104"), U("1"), T("Mörtel Wohnanlage")},
               {U("1"), U("0"), U("10007"), 1250310, U("AU"), U("400105"), U("2"), T("Fliesenkleber")},
               {U("1"), U("0"), U("10001"), 1250210, U("RE"), U("500201"), U("4"), T("Rechnung Rohbau")},
               {U("1"), U("0"), U("10002"), 1250305, U("RE"), U("500202"), U("2"), T("Rechnung Dach")},
               {U("1"), U("0"), U("10003"), 1250312, U("RE"), U("500203"), U("1"), T("Abschlag Wohnanlage")},
               {U("1"), U("0"), U("10004"), 1241127, U("RE"), U("500199"), U("5"), T("Pflastersteine")},
               {U("1"), U("0"), U("10006"), 1250320, U("RE"), U("500204"), U("3"), T("Kita Brennholm-Nord")}});
    // termin is later than datum in every row. Supplier numbers refer to L accounts, and abtnr
    // refers to tl_parabtnr.
    einfuegen(v, "tl_besthaupt", {"firma", "fil", "lief", "nr", "abtnr", "status", "datum", "referenz", "termin"},
              {{U("1"), U("0"), U("70001"), U("600301"), U("AB1"), U("2"), 1250205, U("BE-2025-0815"), 1250220},
               {U("1"), U("0"), U("70002"), U("600302"), U("AB1"), U("3"), 1250212, U("BE-2025-0816"), 1250219},
               {U("1"), U("0"), U("70003"), U("600303"), U("AB2"), U("5"), 1250301, U("BE-2025-0901"), 1250315},
               {U("1"), U("0"), U("70005"), U("600304"), U("AB3"), U("6"), 1250110, U("BE-2025-0112"), 1250124}});
    // betrag is a string with a decimal comma, not a number. faellig is later than datum in each
    // row. wc must be a code in tl_wc. One row is in CHF and one has a seven-digit amount.
    einfuegen(v, "tl_einrehaupt",
              {"firma", "fil", "lief", "nr", "datum", "rechnr", "betrag", "wc", "faellig", "status", "zahlart"},
              {{U("1"), U("0"), U("70001"), U("800401"), 1250210, U("ZW-25-1187"), U("12480,50"), U("EUR"), 1250312,
                U("2"), U("2")},
               {U("1"), U("0"), U("70002"), U("800402"), 1250218, U("KS/0451/25"), U("3299,00"), U("EUR"), 1250320,
                U("1"), U("4")},
               {U("1"), U("0"), U("70003"), U("800403"), 1250303, U("H-2025-77"), U("845,20"), U("CHF"), 1250402,
                U("4"), U("1")},
               {U("1"), U("0"), U("70005"), U("800404"), 1250115, U("J 1002"), U("1250000,00"), U("EUR"), 1250214,
                U("5"), U("7")}});
    // bau refers to the kunde/bau pairs in tl_kundbau for the same konto. Status runs from "0" to
    // "3".
    einfuegen(v, "tl_offerthaupt", {"firma", "fil", "konto", "nr", "datum", "bau", "status", "text"},
              {{U("1"), U("0"), U("10001"), U("300501"), 1250120, U("1"), U("2"), T("Rohbau Rathausstraße komplett")},
               {U("1"), U("0"), U("10001"), U("300502"), 1250201, U("2"), U("1"), T("Sanierung Schulzentrum")},
               {U("1"), U("0"), U("10002"), U("300503"), 1250225, U("1"), U("3"), T("Dachziegel Biberschwanz")},
               {U("1"), U("0"), U("10006"), U("300504"), 1250302, U("1"), U("0"), T("Kita Brennholm-Nord")}});
}

// Loads text building blocks, templates, and the ordered link rows that assemble templates from
// blocks. The link rows refer to block and template ids that are set explicitly here.
void korrespondenz(Verbindung &v)
{
    struct B {
        int id;
        const char *personal, *art, *stelle, *stellebez, *text;
    };
    // personal is "ALLE" or a login code from DemoBenutzerListe. Block 8 contains "\n\n", so rtf()
    // gives it an empty paragraph between the greeting and the company line.
    const B b[] = {
        {1, "ALLE", "Angebot", "A", "Dank für Anfrage",
         "vielen Dank für Ihre Anfrage und das damit verbundene Interesse an unseren Baustoffen. Gern unterbreiten "
         "wir Ihnen folgendes Angebot:"},
        {2, "ALLE", "Angebot", "M", "Lieferbedingungen",
         "Die Lieferung erfolgt frei Baustelle ab einem Warenwert von 500,00 EUR netto. Abladen mit Kran nach "
         "vorheriger Absprache.\nUnsere Preise verstehen sich zuzüglich der gesetzlichen Mehrwertsteuer."},
        {3, "ALLE", "Angebot", "S", "Gültigkeit",
         "Dieses Angebot ist 30 Tage gültig. Für Rückfragen stehen wir Ihnen jederzeit gern zur Verfügung."},
        {4, "ALLE", "Mahnung", "A", "Erste Mahnung",
         "sicher ist es Ihrer Aufmerksamkeit entgangen, dass die unten aufgeführte Rechnung noch offen ist."},
        {5, "ALLE", "Mahnung", "S", "Bitte um Ausgleich",
         "Wir bitten Sie, den offenen Betrag innerhalb von 10 Tagen auf unser Konto zu überweisen. Sollten Sie "
         "die Zahlung inzwischen geleistet haben, betrachten Sie dieses Schreiben bitte als gegenstandslos."},
        {6, "ALLE", "Reklamation", "A", "Eingang Reklamation",
         "wir bestätigen den Eingang Ihrer Reklamation und bedauern die entstandenen Unannehmlichkeiten."},
        {7, "ALLE", "Reklamation", "M", "Prüfung durch Lieferanten",
         "Wir haben den Hersteller gebeten, die beanstandete Ware zu prüfen, und melden uns umgehend."},
        {8, "ALLE", "Allgemein", "Z", "Grußformel", "Mit freundlichen Grüßen\n\nÜRMA Baustoffe Brennholm"},
        {9, "ABC", "Angebot", "B", "Persönliche Beratung",
         "Gern berate ich Sie auch persönlich in unserer Ausstellung in der Hafenstraße."},
        {10, "ABC", "Allgemein", "K", "Rückruf",
         "ich habe versucht, Sie telefonisch zu erreichen. Bitte rufen Sie mich unter der unten genannten "
         "Durchwahl zurück."},
        {11, "KMU", "Bestellung", "A", "Bestellung Ziegel",
         "hiermit bestellen wir zur Lieferung an unser Lager Hildesheim:"},
        {12, "KMU", "Bestellung", "S", "Liefertermin",
         "Bitte bestätigen Sie uns den Liefertermin per Fax an die unten genannte Nummer."},
    };
    Zeilen z;
    // Only the text column is converted, by wrapping it in rtf(). The other columns stay readable,
    // and id comes from the table above.
    for (const auto &e : b)
        z << QVariantList{e.id, U("1"), U(e.personal), U(e.art), U(e.stelle), U(e.stellebez), rtf(e.text)};
    einfuegen(v, "ftl_bausteine", {"id", "firma", "personal", "art", "stelle", "stellebez", "text"}, z);
    // Templates 3 and 4 belong to ABC and KMU and use those users' own blocks (9, 11, 12)
    // alongside ALLE blocks. Every template's highest position holds block 8.
    einfuegen(v, "ftl_vorlage", {"id", "firma", "personal", "vorlage"},
              {{1, U("1"), U("ALLE"), U("Angebot Standard")},
               {2, U("1"), U("ALLE"), U("Zahlungserinnerung")},
               {3, U("1"), U("ABC"), U("Angebot mit Beratung")},
               {4, U("1"), U("KMU"), U("Bestellung beim Lieferanten")}});
    // Positions with gaps, as the template editor leaves them.
    einfuegen(v, "ftl_vorlage_baustein", {"vorlage_id", "pos", "baustein_id"},
              {{1, 0, 1},
               {1, 1, 2},
               {1, 3, 3},
               {1, 4, 8},
               {2, 0, 4},
               {2, 1, 5},
               {2, 2, 8},
               {3, 0, 1},
               {3, 2, 9},
               {3, 5, 3},
               {3, 6, 8},
               {4, 0, 11},
               {4, 1, 12},
               {4, 2, 8}});
}

} // namespace

// Rebuilds the demo data set in the database named by connectString. The schema is updated first,
// then every table in kTabellen is emptied, then each loader inserts its rows. All of this happens
// inside one Transaktion that is confirmed only at the end.
void DemoDatenLaden(const QString &connectString)
{
    // Runs before the connection is opened for loading, so the tables and columns named in the
    // inserts are in place.
    SchemaAktualisieren(connectString);
    auto v = WerkzeugVerbinden(connectString, false);
    // The deletes and all inserts run on this connection inside t. If any step throws, execution
    // never reaches bestaetigen.
    Transaktion t(*v);
    // The deletes are sent through direkt without parameters, and the inserts go through
    // ausfuehren with bound values.
    for (const char *tabelle : kTabellen)
        v->direkt(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabelle)));
    personal(*v);
    parameter(*v);
    konten(*v);
    codesUndArtikel(*v);
    belege(*v);
    korrespondenz(*v);
    // Called only after all six loaders have finished, so the data set is confirmed as a whole or
    // not at all from this function's side.
    t.bestaetigen();
}

} // namespace objectdb
