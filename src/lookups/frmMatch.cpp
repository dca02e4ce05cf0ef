/*
 * Runs a single, lazily created dialog that asks for the document linked to a voucher: its kind,
 * number and date, a search term, and the account circle with its account and, for customers, a
 * construction site. frmMatchForm builds it once, loads the stored search terms and the current
 * circle and account, and keeps it until frmMatchEntladen or the end of the application. The
 * search buttons fill fields through frmLookup::Lookup, driven by a table with one row per voucher
 * kind; the chosen identifier is split at "||" into number and date. OK only hides the dialog, and
 * callers then read the entries through the getters.
 */
#include "lookups/frmMatch.h"

#include "forms/MessageBox.h"
#include "lookups/TolvarSu.h"
#include "lookups/frmLookup.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Konvertierung.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "widgets/MaskEdit.h"
#include "widgets/Steuerelement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using widgets::Steuerelement;

namespace {

std::unique_ptr<frmMatch> &dialog()
{
    // A function-local static holds the one dialog, so it exists only after frmMatchForm and is
    // destroyed by reset.
    static std::unique_ptr<frmMatch> d;
    return d;
}

std::function<QString()> &kontoQuelle()
{
    // The source of the main window's account, set through setzeHauptfensterKonto; while it is
    // unset, hauptfensterKonto returns an empty text.
    static std::function<QString()> q;
    return q;
}

QString hauptfensterKonto() { return kontoQuelle() ? kontoQuelle()() : QString(); }

// The text before the first space: "AU Auftrag" gives "AU", and an empty text gives an empty text.
QString ersterTeil(const QString &text) { return text.section(QLatin1Char(' '), 0, 0); }

// How each kind of voucher is looked up.
struct Belegsuche {
    const char *art, *klasse, *abfrage, *titel;
    // Page size, passed to Lookup as Maxitems.
    int seite;
    int kontoArgument; // P number, 0: none
    // Fixed value for P6, or nullptr for none.
    const char *p6;
    // Index of the voucher number in the chosen identifier split at "||"; e.g. 6 takes teile[6].
    int nummerTeil;
    LookupOptionen optionen;
};

// Starts with every option at −1 and sets only the listed members through member pointers. For
// example, {&O::KNRParameter, 2} sets KNRParameter to 2 and leaves all others unset.
LookupOptionen optionen(std::initializer_list<std::pair<int LookupOptionen::*, int>> werte)
{
    LookupOptionen o;
    for (const auto &[feld, wert] : werte)
        o.*feld = wert;
    return o;
}

const Belegsuche *belegsuche(const QString &art)
{
    using O = LookupOptionen;
    // One row per kind in the kind list. Class and query go straight to Lookup, and the title is
    // appended to "Suche nach".
    static const Belegsuche tabelle[] = {
        {"AU", "TL.AuftrMaKundeBeleg", "Beleg", " Aufträge", 100, 3, "AU", 6,
         optionen({{&O::DatumFeld1, 4},
                   {&O::DatumParameter1, 4},
                   {&O::KNRParameter, 2},
                   {&O::CmbParam1, 3},
                   {&O::CmbType1, 1},
                   {&O::CmbParam2, 5},
                   {&O::CmbType2, 4},
                   {&O::FeldUmwandl1, 3},
                   {&O::FeldUmwandl1Type, 11}})},
        {"RE", "TL.AuftrMaKundeBeleg", "Beleg", " Rechnungen", 100, 3, "RE", 6,
         optionen({{&O::DatumFeld1, 4},
                   {&O::DatumParameter1, 4},
                   {&O::KNRParameter, 2},
                   {&O::CmbParam1, 3},
                   {&O::CmbType1, 3},
                   {&O::CmbParam2, 5},
                   {&O::CmbType2, 4},
                   {&O::FeldUmwandl1, 3},
                   {&O::FeldUmwandl1Type, 11}})},
        {"BE", "TL.BestHaupt", "Bestellung", " Bestellungen", 50, 3, nullptr, 5,
         optionen({{&O::DatumFeld1, 4},
                   {&O::DatumFeld2, 6},
                   {&O::LNRParameter, 2},
                   {&O::CmbParam1, 3},
                   {&O::CmbType1, 5},
                   {&O::CmbParam2, 4},
                   {&O::CmbType2, 9},
                   {&O::FeldUmwandl1, 2},
                   {&O::FeldUmwandl1Type, 12},
                   {&O::FeldUmwandl2, 5},
                   {&O::FeldUmwandl2Type, 13}})},
        {"ER", "TL.EinReHaupt", "Rechnung", " Eingangsrechungen", 25, 5, nullptr, 3,
         optionen({{&O::DatumFeld1, 2},
                   {&O::DatumParameter1, 6},
                   {&O::DatumFeld2, 7},
                   {&O::DatumParameter2, 7},
                   {&O::DatumParameter3, 8},
                   {&O::LNRParameter, 4},
                   {&O::CmbParam1, 2},
                   {&O::CmbType1, 2},
                   {&O::CmbParam2, 3},
                   {&O::CmbType2, 7},
                   {&O::FeldUmwandl1, 6},
                   {&O::FeldUmwandl1Type, 8},
                   {&O::FeldUmwandl2, 3},
                   {&O::FeldUmwandl2Type, 12},
                   {&O::FeldUmwandl3, 5},
                   {&O::FeldUmwandl3Type, 14}})},
        {"AG", "TL.OffertHaupt", "Angebote", " Offerten", 50, 3, nullptr, 3,
         optionen({{&O::DatumFeld1, 2},
                   {&O::KNRParameter, 2},
                   {&O::CmbParam1, 4},
                   {&O::CmbType1, 0},
                   {&O::FeldUmwandl1, 3},
                   {&O::FeldUmwandl1Type, 11},
                   {&O::FeldUmwandl2, 4},
                   {&O::FeldUmwandl2Type, 10}})},
    };
    // A linear match on the two-letter kind; an unknown kind gives nullptr, and the search then
    // does nothing.
    for (const Belegsuche &b : tabelle)
        if (art == QLatin1String(b.art))
            return &b;
    return nullptr;
}

} // namespace

frmMatch &frmMatchForm()
{
    if (!dialog()) {
        dialog() = std::make_unique<frmMatch>();
        // Goes before the application object: a dialog left for the end of
        // the process would be destroyed after its widgets' world.
        qAddPostRoutine([] { dialog().reset(); });
        // This runs only when the dialog is built, so the stored terms are not added again on
        // later calls.
        dialog()->Form_Load();
    }
    return *dialog();
}

// True from the first frmMatchForm until an unload.
bool frmMatchGeladen() { return dialog() != nullptr; }

// The next frmMatchForm then builds and loads a new dialog.
void frmMatchEntladen() { dialog().reset(); }

// The callback is read anew at each load and at each voucher search.
void frmMatch::setzeHauptfensterKonto(std::function<QString()> quelle) { kontoQuelle() = std::move(quelle); }

frmMatch::frmMatch()
{
    setObjectName(QStringLiteral("frmMatch"));
    setWindowTitle(QStringLiteral("Geben Sie das Verbundene Tolvardokument an."));
    // Positions are given in twips through runtime. The date control waits hidden at 4230 until a
    // kind with a date is chosen.
    runtime::setzeTwipsGeometrie(this, {0, 0, 6000, 3600});
    Steuerelement<QLabel>(this, QStringLiteral("lbl_LinkBelArt"), {120, 120, 1935, 255}, QStringLiteral("Belegart"));
    m_belArt = Steuerelement<QComboBox>(this, QStringLiteral("cmb_LinkBelArt"), {120, 360, 1935, 315});
    // The empty first entry means no kind; OKButton_Click returns to it.
    m_belArt->addItems({QString(), QStringLiteral("AG Angebot"), QStringLiteral("AU Auftrag"),
                        QStringLiteral("BE Bestellung"), QStringLiteral("ER Eingangsrechnung"),
                        QStringLiteral("RE Rechnung")});
    Steuerelement<QLabel>(this, QStringLiteral("lbl_LinkBelNr"), {2160, 120, 1935, 255}, QStringLiteral("Belegnummer"));
    m_belNr = Steuerelement<QLineEdit>(this, QStringLiteral("txt_LinkBelNr"), {2160, 360, 3015, 315});
    m_sucheBeleg = Steuerelement<QPushButton>(this, QStringLiteral("SucheBelegnummer"), {5175, 360, 615, 315},
                                              QStringLiteral("Suche"));
    m_datum = Steuerelement<widgets::GTMaskDate>(this, QStringLiteral("cmb_Datum"), {4230, 360, 1095, 315});
    m_datum->hide();
    Steuerelement<QLabel>(this, QStringLiteral("lbl_Match"), {120, 840, 1935, 255}, QStringLiteral("Suchbegriff"));
    m_match = Steuerelement<QComboBox>(this, QStringLiteral("cmb_Match"), {120, 1080, 5670, 315});
    // The search term may be typed freely, and typed text is never added as an entry.
    m_match->setEditable(true);
    m_match->setInsertPolicy(QComboBox::NoInsert);
    m_kreis = Steuerelement<QGroupBox>(this, QStringLiteral("fr_KontoKreis"), {120, 1560, 5670, 1335},
                                       QStringLiteral(" Konto "));
    m_option[0] = Steuerelement<QRadioButton>(m_kreis, QStringLiteral("o_KontoKreis(0)"), {240, 300, 1095, 255},
                                              QStringLiteral("Kunde"));
    m_option[1] = Steuerelement<QRadioButton>(m_kreis, QStringLiteral("o_KontoKreis(1)"), {1440, 300, 1215, 255},
                                              QStringLiteral("Lieferant"));
    m_option[0]->setChecked(true);
    m_kkrNr = Steuerelement<QLineEdit>(m_kreis, QStringLiteral("txt_KKRNr"), {2760, 270, 1455, 315});
    m_kkrSuche = Steuerelement<QPushButton>(m_kreis, QStringLiteral("b_KKRSuche"), {4215, 270, 615, 315},
                                            QStringLiteral("Suche"));
    m_lblBau = Steuerelement<QLabel>(m_kreis, QStringLiteral("lbl_BAU"), {240, 780, 1935, 255},
                                     QStringLiteral("Baustellenummer"));
    m_bau = Steuerelement<QLineEdit>(m_kreis, QStringLiteral("txt_BAU"), {2760, 750, 1455, 315});
    m_bBau =
        Steuerelement<QPushButton>(m_kreis, QStringLiteral("b_BAU"), {4215, 750, 615, 315}, QStringLiteral("Suche"));
    m_ok = Steuerelement<QPushButton>(this, QStringLiteral("OKButton"), {4695, 3060, 1095, 375}, QStringLiteral("OK"));
    m_ok->setDefault(true);

    connect(m_belArt, &QComboBox::currentTextChanged, this, &frmMatch::cmb_LinkBelArt_Change);
    connect(m_sucheBeleg, &QPushButton::clicked, this, &frmMatch::SucheBelegnummer_Click);
    connect(m_option[0], &QRadioButton::clicked, this, [this] { o_KontoKreis_Click(0); });
    connect(m_option[1], &QRadioButton::clicked, this, [this] { o_KontoKreis_Click(1); });
    connect(m_kkrSuche, &QPushButton::clicked, this, &frmMatch::b_KKRSuche_Click);
    connect(m_bBau, &QPushButton::clicked, this, &frmMatch::b_BAU_Click);
    connect(m_ok, &QPushButton::clicked, this, &frmMatch::OKButton_Click);
    // The filter catches Home in the site and account fields and focus leaving the kind list.
    m_belArt->installEventFilter(this);
    m_bau->installEventFilter(this);
    m_kkrNr->installEventFilter(this);
}

frmMatch::~frmMatch() = default;

QString frmMatch::LinkBelArt() const { return ersterTeil(m_belArt->currentText()); }
QString frmMatch::LinkBelNr() const { return m_belNr->text(); }
QString frmMatch::LinkBelDatText() const { return m_datum->DateText(); }
QDate frmMatch::LinkBelDat() const { return m_datum->Value(); }
QString frmMatch::Baust() const { return m_bau->text(); }
QString frmMatch::Suchbegriff() const { return m_match->currentText(); }
// Gives only "K" or "L", depending on which option is checked.
QString frmMatch::KontoKreis() const { return m_option[0]->isChecked() ? QStringLiteral("K") : QStringLiteral("L"); }
QString frmMatch::Konto() const { return m_kkrNr->text(); }

void frmMatch::Form_Load()
{
    bool ok = false;
    // A count that is not a whole number leaves the list empty; e.g. "3" reads M_1 to M_3.
    const int n =
        cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("M_Anzahl")).toString().trimmed().toInt(&ok);
    // Typed text is saved here and restored after the additions.
    const QString text = m_match->currentText();
    for (int i = 1; ok && i <= n; ++i) {
        // A term that cannot be read was reported by the read; it is left out.
        const QVariant wert = cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("M_") + QString::number(i));
        if (wert.isValid())
            m_match->addItem(wert.toString());
    }
    m_match->setEditText(text);
    // Any current circle other than "K" passes 1, which hides the site fields.
    o_KontoKreis_Click(globalVelmarisk::Werte().AktKontoKreis != QLatin1String("K") ? 1 : 0);
    m_kkrNr->setText(hauptfensterKonto());
}

void frmMatch::o_KontoKreis_Click(int index)
{
    // Only 0 and 1 are handled; other indexes change nothing.
    if (index != 0 && index != 1)
        return;
    // The site label, field and button show only for index 0, the customer circle.
    for (QWidget *w : {static_cast<QWidget *>(m_lblBau), static_cast<QWidget *>(m_bau), static_cast<QWidget *>(m_bBau)})
        w->setVisible(index == 0);
}

void frmMatch::cmb_LinkBelArt_Change()
{
    const QString art = LinkBelArt();
    const bool mitDatum = art == QLatin1String("AU") || art == QLatin1String("RE");
    // Only AU and RE carry a date. The number narrows from 3015 to 1455 twips, the search button
    // moves to 2160 + 1455 = 3615 and the date to 3615 + 615 = 4230. For other kinds the button
    // sits at 2160 + 3015 = 5175.
    runtime::setzeWidth(m_belNr, mitDatum ? 1455 : 3015);
    m_datum->setVisible(mitDatum);
    const runtime::TwipsRect nr = runtime::twipsGeometrie(m_belNr);
    runtime::setzeLeft(m_sucheBeleg, nr.Left + nr.Width);
    if (mitDatum)
        runtime::setzeLeft(m_datum, nr.Left + nr.Width + runtime::twipsGeometrie(m_sucheBeleg).Width);
}

void frmMatch::SucheBelegnummer_Click()
{
    // With no kind chosen, or a kind without a table row, nothing is searched.
    if (m_belArt->currentText().isEmpty())
        return;
    const QString art = ersterTeil(m_belArt->currentText());
    const Belegsuche *b = belegsuche(art);
    if (!b)
        return;
    QString konto = hauptfensterKonto();
    // The account "0" counts as no account, so it is not passed as a parameter.
    if (konto == QLatin1String("0"))
        konto.clear();
    auto &s = cacheapi::Sitzungsdaten();
    try {
        const cacheapi::DBKlammer klammer;
        // Nine empty parameters, with P1 the firm and P2 the branch.
        QStringList p(9);
        p[0] = s.Firma;
        p[1] = s.Filiale;
        // Kinds with kontoArgument 3 always get the account as P3; the others get it as P5, and
        // only in the supplier circle.
        if (b->kontoArgument == 3)
            p[2] = konto;
        else if (globalVelmarisk::Werte().AktKontoKreis == QLatin1String("L"))
            p[4] = konto; // incoming invoices: the supplier only in the supplier circle
        if (b->p6)
            p[5] = QString::fromLatin1(b->p6);
        // The lookup has a More button, no automatic selection and MsgBoxIfNone 2; its database
        // errors land in the catch below.
        const QString id = frmLookup::Lookup(
            s.CacheFactory, QString::fromLatin1(b->klasse), QString::fromLatin1(b->abfrage),
            QStringLiteral("Suche nach") + QString::fromUtf8(b->titel), b->seite, true, false, 2, p, b->optionen);
        if (!id.isEmpty()) {
            // teile[nummerTeil] is the voucher number; for AU and RE, teile[4] holds the date as a
            // number, converted by DatumAusZahl.
            const QStringList teile = id.split(QStringLiteral("||"));
            m_belNr->setText(teile.value(b->nummerTeil));
            if (art == QLatin1String("AU") || art == QLatin1String("RE"))
                m_datum->setValue(cacheapi::DatumAusZahl(teile.value(4)));
        }
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QStringLiteral("Suche nach Belegart ") + art);
    }
}

void frmMatch::b_BAU_Click()
{
    auto &s = cacheapi::Sitzungsdaten();
    try {
        cacheapi::DBKlammer klammer;
        LookupOptionen o;
        // KNRParameter 1 lets the lookup's customer search fill P2, which starts as the account
        // typed in the frame.
        o.KNRParameter = 1;
        QStringList p(9);
        p[0] = s.Firma;
        p[1] = m_kkrNr->text();
        const QString id =
            frmLookup::Lookup(s.CacheFactory, QStringLiteral("TL.KundBau"), QStringLiteral("BaustellenAuswahl"),
                              QStringLiteral("Suche nach Baustellen"), 100, true, true, 0, p, o);
        if (!id.isEmpty()) {
            // The chosen site is opened to read its Bau value and closed again inside the same
            // bracket.
            auto bau = klammer.halten(s.CacheFactory->OpenId(QStringLiteral("TL.KundBau"), id));
            m_bau->setText(bau->Get(QStringLiteral("Bau")).toString());
            klammer.schliessen(bau);
        }
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QStringLiteral("Suche nach Baustellen"));
    }
}

void frmMatch::b_KKRSuche_Click()
{
    // The checked option chooses between customer and supplier search, and the result replaces the
    // account.
    m_kkrNr->setText(m_option[0]->isChecked() ? TolvarSu::KundenSuche() : TolvarSu::LieferantenSuche());
}

void frmMatch::txt_BAU_KeyUp(int taste)
{
    // 36 is the value eventFilter passes for a released Home key.
    if (taste == 36)
        b_BAU_Click();
}

void frmMatch::txt_KKRNr_KeyUp(int taste)
{
    if (taste == 36)
        b_KKRSuche_Click();
}

void frmMatch::OKButton_Click()
{
    const QString nr = m_belNr->text();
    // A chosen kind with an empty or single-space number asks first. No keeps the dialog open; Yes
    // clears the kind, so readers see none.
    if ((nr.isEmpty() || nr == QLatin1String(" ")) && !m_belArt->currentText().isEmpty()) {
        if (runtime::MsgBox(QStringLiteral("Sie haben keine Belegnummer eingegeben!\r\nOhne Belegnummer weiter?"),
                            runtime::vbYesNo, QStringLiteral("Belegnummer fehlt."))
            == runtime::vbNo)
            return;
        m_belArt->setCurrentIndex(0);
    }
    accept(); // hidden; the entries stay for the readers
}

void frmMatch::mousePressEvent(QMouseEvent *ereignis)
{
    // Default handling runs first, then Form_Click.
    QDialog::mousePressEvent(ereignis);
    Form_Click();
}

bool frmMatch::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Releasing Home in the site or account field starts that field's search. Focus leaving the
    // kind list lays out the number row again.
    if (ereignis->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(ereignis)->key() == Qt::Key_Home) {
        if (objekt == m_bau)
            txt_BAU_KeyUp(36);
        else if (objekt == m_kkrNr)
            txt_KKRNr_KeyUp(36);
    } else if (ereignis->type() == QEvent::FocusOut && objekt == m_belArt) {
        cmb_LinkBelArt_Change();
    }
    // Events always go on to the base filter, so nothing is consumed here.
    return QDialog::eventFilter(objekt, ereignis);
}
