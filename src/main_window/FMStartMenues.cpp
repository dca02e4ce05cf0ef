// The menu structure of the main window: captions as stored, shortcuts,
// initial states, and the two context menus that are not in the bar.
#include "main_window/FMStart.h"
#include "main_window/Steuerelement.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using FMStartAufbau::Element;

namespace {

QMenu *Obermenue(QMenuBar *bar, const QString &name, const QString &caption)
{
    auto *m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction *Eintrag(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &taste = {})
{
    QAction *a = nullptr;
    if (caption == QLatin1String("-")) {
        a = menu->addSeparator();
    } else {
        a = menu->addAction(caption);
        a->setShortcut(taste);
    }
    a->setObjectName(name);
    return a;
}

struct EditEintrag {
    const char *haupt;
    const char *rechts;
    QKeySequence taste;
};

// The edit menu and the editor's right-click menu share their entries.
const EditEintrag *EditMenue()
{
    static const EditEintrag e[21] = {
        {"&Rückgängig", "Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"&Wiederherstellen", "Wiederholen", {}},
        {"-", "-", {}},
        {"&Ausschneiden", "Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"&Kopieren", "Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"&Einfügen", "Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"-", "-", {}},
        {"S&uchen", "Suchen", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"-", "-", {}},
        {"&Signatur Einfügen \"Unterschrift\"", "Signatur Einfügen \"Unterschrift\"", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"-", "-", {}},
        {"&Scan bearbeiten", "Scan bearbeiten", {}},
        {"&Eingangsfax bearbeiten", "Eingagnsfax bearbeiten", {}},
        {"&Mailanhang bearbeiten", "Mailanhang bearbeiten", {}},
        {"Archivfile bearbeiten", "Archivfile bearbeiten", {}},
        {"&Normal", "Normal", {}},
        {"-", "-", {}},
        {"&Vorlage Einfügen", "Vorlage Einfügen", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"-", "-", {}},
        {"Hintergrund drehen", "Hintergrund drehen", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Kommentar einfügen", "Kommentar einfügen", QKeySequence(Qt::CTRL | Qt::Key_K)},
    };
    return e;
}

// Mode entries carry a check mark; so does the comment box entry.
bool MitHaken(int i) { return (i >= 11 && i <= 15) || i == 20; }

void EditZustand(std::array<QAction *, 21> &m)
{
    for (int i = 0; i < 21; ++i) {
        m[i]->setCheckable(MitHaken(i));
    }
    m[13]->setVisible(false);
    m[14]->setEnabled(false);
    m[15]->setChecked(true);
    m[19]->setVisible(false);
}

} // namespace

void FMStart::MenuesAufbauen()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("Menue"));

    Datei = Obermenue(bar, QStringLiteral("Datei"), QStringLiteral("&Datei"));
    mDefBausteine = Eintrag(Datei, QStringLiteral("mDefBausteine"), QStringLiteral("Definition &Bausteine"), Qt::Key_F3);
    mDefVorlagen = Eintrag(Datei, QStringLiteral("mDefVorlagen"), QStringLiteral("Definition &Vorlagen"), Qt::Key_F4);
    Eintrag(Datei, QStringLiteral("nil3"), QStringLiteral("-"));
    M_File[6] = Eintrag(Datei, Element("M_File", 6), QStringLiteral("&Druck ohne Archiv"), QKeySequence(Qt::CTRL | Qt::Key_P));
    M_File[7] = Eintrag(Datei, Element("M_File", 7), QStringLiteral("&Druckvorschau"));
    M_File[8] = Eintrag(Datei, Element("M_File", 8), QStringLiteral("&Seiteneinrichtung"));
    Eintrag(Datei, QStringLiteral("nil1"), QStringLiteral("-"));
    mLogin = Eintrag(Datei, QStringLiteral("mLogin"), QStringLiteral("&Login"));
    Eintrag(Datei, QStringLiteral("nil"), QStringLiteral("-"));
    Beenden = Eintrag(Datei, QStringLiteral("Beenden"), QStringLiteral("&Beenden"));

    H_Edit = Obermenue(bar, Element("H_Edit", 8), QStringLiteral("&Editieren"));
    for (int i = 0; i < 21; ++i) {
        M_Edit[i] = Eintrag(H_Edit, Element("M_Edit", i), QString::fromUtf8(EditMenue()[i].haupt), EditMenue()[i].taste);
    }
    EditZustand(M_Edit);

    H_Format = Obermenue(bar, QStringLiteral("H_Format"), QStringLiteral("Forma&t"));
    const char *format[3] = {"&Zeichen...", "&Absatz...", "&Tabstopp..."};
    for (int i = 0; i < 3; ++i) {
        M_Format[i] = Eintrag(H_Format, Element("M_Format", i), QString::fromUtf8(format[i]));
    }

    H_FaxServer = Obermenue(bar, QStringLiteral("H_FaxServer"), QStringLiteral("&FaxServer"));
    const char *fax[5] = {"Anzeigen", "Status gesendete Faxe überprüfen", "Empfangsüberprüfung", "-",
                          "Erneut am Faxserver anmelden"};
    for (int i = 0; i < 5; ++i) {
        M_FaxServer[i] = Eintrag(H_FaxServer, Element("M_FaxServer", i), QString::fromUtf8(fax[i]));
    }

    H_MailServer = Obermenue(bar, QStringLiteral("H_MailServer"), QStringLiteral("&Mailbox"));
    const char *mailbox[5] = {"Hinzufügen", "Bearbeiten", "Löschen", "-", "Ansicht angemeldeter User"};
    for (int i = 0; i < 5; ++i) {
        m_Mailbox[i] = Eintrag(H_MailServer, Element("m_Mailbox", i), QString::fromUtf8(mailbox[i]));
    }
    mAnwesenheit = H_MailServer->addMenu(QStringLiteral("Anwesenheit | Ansicht"));
    mAnwesenheit->setObjectName(QStringLiteral("mAnwesenheit"));
    mAnwesenheit->menuAction()->setObjectName(QStringLiteral("mAnwesenheit"));
    Eintrag(mAnwesenheit, Element("mUser", 0), QStringLiteral("Anwesend sind .."));
    mStatusMail = Eintrag(H_MailServer, QStringLiteral("mStatusMail"), QStringLiteral("auf neue Mails abfragen"));

    Hilfe = Obermenue(bar, QStringLiteral("Hilfe"), QStringLiteral("&Hilfe"));
    HilfeUeber = Eintrag(Hilfe, QStringLiteral("HilfeUeber"), QStringLiteral("Hilfe &über ..."), Qt::Key_F1);
    mProgrammverlauf = Eintrag(Hilfe, QStringLiteral("mProgrammverlauf"), QStringLiteral("Programmverlauf"),
                               QKeySequence(Qt::CTRL | Qt::Key_F1));

    // Context menus: not in the bar.
    Rechtsklick = new QMenu(QStringLiteral("Rechts RTXT"), this);
    Rechtsklick->setObjectName(QStringLiteral("Rechtsklick"));
    for (int i = 0; i < 21; ++i) {
        M_Rechts[i] = Eintrag(Rechtsklick, Element("M_Rechts", i), QString::fromUtf8(EditMenue()[i].rechts));
    }
    EditZustand(M_Rechts);

    RechtsKlickEditBox = new QMenu(QStringLiteral("Rechts EditBox"), this);
    RechtsKlickEditBox->setObjectName(QStringLiteral("RechtsKlickEditBox"));
    M_RechtsEditBox[0] = Eintrag(RechtsKlickEditBox, Element("M_RechtsEditBox", 0), QStringLiteral("Textbox"));
    M_RechtsEditBox[1] = Eintrag(RechtsKlickEditBox, Element("M_RechtsEditBox", 1), QStringLiteral("Kommentar"));
    for (QAction *a : M_RechtsEditBox) {
        a->setCheckable(true);
    }
    M_RechtsEditBox[0]->setChecked(true);
}

QList<QAction *> FMStart::mUser() const
{
    QList<QAction *> liste;
    for (QAction *a : mAnwesenheit->actions()) {
        if (a->objectName().startsWith(QLatin1String("mUser("))) {
            liste.append(a);
        }
    }
    return liste;
}
