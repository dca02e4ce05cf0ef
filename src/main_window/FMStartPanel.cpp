// The lists of the text-module and template panel: models over the class
// queries of FTL.Bausteine and FTL.Vorlage under the owner filter; the
// window only starts the loads and reports their errors.
#include "main_window/FMStart.h"

#include "documents/Abfragespalten.h"
#include "main_window/FMStartUi.h"
#include "main_window/PanelListen.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

using globalVelmarisk::Protokoll;

namespace {

// How one list of the panel is logged and named in its error box.
struct Listenprotokoll {
    const char *tag;
    const char *startText;
    const char *fehlerText;
    const char *vorgang;
};

const Listenprotokoll kArten{"fmstart.txtArtErmitteln", "Mögliche Textarten", "Mögliche Textarten Fehler",
                             "txtArtErmitteln"};
const Listenprotokoll kStellen{"fmstart.txtStelleErmitteln", "Mögliche Stellen", "Mögliche Stellen Fehler",
                               "txtStelleErmitteln"};
const Listenprotokoll kBausteine{"fmstart.txtStelle_lostFocus", "Bausteine lesen", "Bausteine lesen Fehler",
                                 "txtStelle_LostFocus"};
const Listenprotokoll kVorlagen{"fmstart.txtVorlageErmitteln", "Vorlage lesen", "Vorlage lesen", "txtVorlageErmitteln"};

// Reloads a combo box's list. On a database error the rows read so far
// stay, the error box names the step and the log the error.
void KombiNeuLaden(QComboBox *ziel, AbfrageListe &liste, const Listenprotokoll &p, const QVariantList &parameter)
{
    Protokoll(QString::fromUtf8(p.tag), QString::fromUtf8(p.startText), QString());
    // Loading is no change by the user: the box's own events stay quiet.
    const QSignalBlocker still(ziel);
    try {
        liste.Laden(parameter);
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QString::fromUtf8(p.vorgang));
        Protokoll(QString::fromUtf8(p.tag), QString::fromUtf8(p.fehlerText), e.Beschreibung());
    }
    // The lists show no choice until the user makes one.
    ziel->setCurrentIndex(-1);
}

} // namespace

void FMStart::PanelListenAnlegen()
{
    const auto abfrage = [](const char *klasse, const char *name, int textSpalte, int idSpalte) {
        return AbfrageListe::Abfrage{QString::fromLatin1(klasse), QString::fromLatin1(name), textSpalte, idSpalte};
    };
    using namespace abfragespalten;
    m_arten = new AbfrageListe(abfrage("FTL.Bausteine", "Arten", Wert, KeineId), this);
    m_stellen = new AbfrageListe(abfrage("FTL.Bausteine", "Stellen", Wert, KeineId), this);
    m_stellenBez = new AbfrageListe(abfrage("FTL.Bausteine", "Baustein", BausteinBezeichnung, BausteinId), this);
    m_vorlagen = new AbfrageListe(abfrage("FTL.Vorlage", "Vorlagen", VorlageName, VorlageId), this);
    m_vorlagenBausteine = new VorlagenBausteine(this);
    const std::pair<QComboBox *, AbfrageListe *> kombis[] = {{ui->txtArt, m_arten},
                                                             {ui->txtStelle, m_stellen},
                                                             {ui->txtStelleBez, m_stellenBez},
                                                             {ui->txtVorlage, m_vorlagen}};
    for (const auto &[kombi, liste] : kombis) {
        const QSignalBlocker still(kombi);
        kombi->setModel(liste);
        kombi->setCurrentIndex(-1);
    }
    ui->lstBausteine->setModel(m_vorlagenBausteine);
}

void FMStart::txtArtErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    KombiNeuLaden(ui->txtArt, *m_arten, kArten, {s.Firma, globalVelmarisk::Werte().PersonalFilter});
    // The kind box was emptied: its change event refills the positions, once.
    txtStelleErmitteln();
}

void FMStart::txtStelleErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    KombiNeuLaden(ui->txtStelle, *m_stellen, kStellen,
                  {s.Firma, globalVelmarisk::Werte().PersonalFilter, ui->txtArt->currentText()});
}

void FMStart::txtStelle_LostFocus()
{
    const auto &s = cacheapi::Sitzungsdaten();
    const QString stelle = ui->txtStelle->currentText();
    KombiNeuLaden(
        ui->txtStelleBez, *m_stellenBez, kBausteine,
        {s.Firma, globalVelmarisk::Werte().PersonalFilter, QString(), ui->txtArt->currentText(), stelle, stelle});
}

void FMStart::txtVorlageErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    KombiNeuLaden(ui->txtVorlage, *m_vorlagen, kVorlagen,
                  {s.Firma, globalVelmarisk::Werte().PersonalFilter, QString()});
}

void FMStart::txtVorlage_Click()
{
    try {
        m_vorlagenBausteine->Laden(ui->txtVorlage->currentData().toInt());
    } catch (const objectdb::DbError &e) {
        // The modules listed so far stay.
        cacheapi::CacheFehler(e, QStringLiteral("txtVorlage_Click"));
    }
}
