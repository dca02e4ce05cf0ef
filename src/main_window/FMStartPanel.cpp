// The lists of the text-module and template panel, filled from the class
// queries of FTL.Bausteine and FTL.Vorlage under the owner filter.
#include "main_window/FMStart.h"

#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QListWidget>

using globalVelmarisk::Protokoll;

namespace {

struct Abfrage {
    const char *tag;
    const char *startText;
    const char *fehlerText;
    const char *vorgang;
    const char *klasse;
    const char *name;
    int textSpalte;
    int idSpalte; // 0: no identifier
};

const Abfrage kArten{"fmstart.txtArtErmitteln", "Mögliche Textarten", "Mögliche Textarten Fehler", "txtArtErmitteln",
                     "FTL.Bausteine", "Arten", 1, 0};
const Abfrage kStellen{"fmstart.txtStelleErmitteln", "Mögliche Stellen", "Mögliche Stellen Fehler",
                       "txtStelleErmitteln", "FTL.Bausteine", "Stellen", 1, 0};
const Abfrage kBausteine{"fmstart.txtStelle_lostFocus", "Bausteine lesen", "Bausteine lesen Fehler",
                         "txtStelle_LostFocus", "FTL.Bausteine", "Baustein", 4, 1};
const Abfrage kVorlagen{"fmstart.txtVorlageErmitteln", "Vorlage lesen", "Vorlage lesen", "txtVorlageErmitteln",
                        "FTL.Vorlage", "Vorlagen", 2, 1};

QString U8(const char *t) { return QString::fromUtf8(t); }

// Empties the list and fills it row by row; on a database error the rows
// read so far stay, the error box names the step and the log the error.
void Fuellen(QComboBox *ziel, const Abfrage &a, const QVariantList &parameter)
{
    Protokoll(U8(a.tag), U8(a.startText), QString());
    // Filling is no change by the user: the list's own events stay quiet.
    const QSignalBlocker still(ziel);
    ziel->clear();
    objectdb::DbResultSetPtr rs;
    try {
        cacheapi::DBBeginn(false);
        rs = cacheapi::Sitzungsdaten().CacheFactory->ResultSet(U8(a.klasse), U8(a.name));
        rs->Execute(parameter);
        while (rs->Next()) {
            const QString text = rs->GetData(a.textSpalte).toString();
            if (a.idSpalte > 0) {
                ziel->addItem(text, QVariant::fromValue<qint32>(rs->GetData(a.idSpalte).toString().toInt()));
            } else {
                ziel->addItem(text);
            }
        }
        cacheapi::ObjektSchliessen(rs);
        cacheapi::DBEnde(false);
    } catch (const objectdb::DbError &e) {
        rs.reset(); // released without being closed
        cacheapi::CacheFehler(e, U8(a.vorgang));
        Protokoll(U8(a.tag), U8(a.fehlerText), e.Beschreibung());
    }
    // The lists show no choice until the user makes one.
    ziel->setCurrentIndex(-1);
}

// The identifier as the original's 16-bit list data took it.
constexpr int kUeberlauf = 6;

} // namespace

void FMStart::txtArtErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    Fuellen(txtArt, kArten, {s.Firma, globalVelmarisk::Werte().PersonalFilter});
    // The kind box was emptied: its change event refills the positions, once.
    txtStelleErmitteln();
}

void FMStart::txtStelleErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    Fuellen(txtStelle, kStellen, {s.Firma, globalVelmarisk::Werte().PersonalFilter, txtArt->currentText()});
}

void FMStart::txtStelle_LostFocus()
{
    const auto &s = cacheapi::Sitzungsdaten();
    const QString stelle = txtStelle->currentText();
    Fuellen(txtStelleBez, kBausteine,
            {s.Firma, globalVelmarisk::Werte().PersonalFilter, QString(), txtArt->currentText(), stelle, stelle});
}

void FMStart::txtVorlageErmitteln()
{
    const auto &s = cacheapi::Sitzungsdaten();
    Fuellen(txtVorlage, kVorlagen, {s.Firma, globalVelmarisk::Werte().PersonalFilter, QString()});
}

void FMStart::txtVorlage_Click()
{
    objectdb::DbObjectPtr vorlage;
    try {
        cacheapi::DBBeginn(false);
        const QString id = QString::number(txtVorlage->currentData().toInt());
        vorlage = cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Vorlage"), id);
        lstBausteine->clear();
        QString schluessel;
        for (;;) {
            objectdb::DbObjectPtr baustein = vorlage->Liste(QStringLiteral("Baustein")).GetNext(schluessel);
            if (schluessel.isEmpty()) {
                break;
            }
            if (!baustein) {
                continue;
            }
            const QString bez = baustein->Get(QStringLiteral("StelleBez")).toString();
            bool ok = false;
            const int nummer = baustein->sys_Id().toInt(&ok);
            cacheapi::ObjektSchliessen(baustein);
            if (!ok || nummer > 32767 || nummer < -32768) {
                throw objectdb::DbError(kUeberlauf, QStringLiteral("Überlauf"));
            }
            auto *eintrag = new QListWidgetItem(bez, lstBausteine);
            eintrag->setData(Qt::UserRole, QVariant::fromValue<qint32>(nummer));
        }
        cacheapi::ObjektSchliessen(vorlage);
        cacheapi::DBEnde(false);
    } catch (const objectdb::DbError &e) {
        if (vorlage) {
            cacheapi::ObjektSchliessen(vorlage);
        }
        cacheapi::CacheFehler(e, QStringLiteral("txtVorlage_Click"));
    }
}
