/*
 * Builds the server dialog: five connection fields, filled with defaults and disabled, plus a
 * checkable "Ändern" button and a "Zurück" button that rejects. Checking "Ändern" asks whether to
 * allow changes and enables the fields only on "Yes". Unchecking it disables them again and asks
 * whether to save through cacheapi::ServerEinstellungenSichern. Lock only hands out the session
 * core's idle timer.
 */
#include "session_forms/FMServer.h"

#include "forms/MessageBox.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitel = QStringLiteral("Anmeldung an Caché");
} // namespace

FMServer::FMServer(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FMServer"));
    setWindowTitle(QStringLiteral("TOLVAR Server"));

    // Every field starts disabled with its object name set. Only editUmgeschaltet, through
    // felderFreigeben, enables them.
    const auto feld = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        e->setMinimumWidth(280); // room for a database path
        return e;
    };
    m_serverIp = feld("BSERVERIP", cacheapi::StandardServer());
    // Only the server field gets the button colour as its background.
    QPalette knopfFlaeche = m_serverIp->palette();
    knopfFlaeche.setColor(QPalette::Base, knopfFlaeche.color(QPalette::Button));
    m_serverIp->setPalette(knopfFlaeche);
    m_port = feld("BPORT", QStringLiteral("1973"));
    m_firma = feld("BFIRMA", QStringLiteral("1"));
    m_fil = feld("BFIL", QStringLiteral("0"));
    m_namespace = feld("BNAMESPACE", QStringLiteral("TOLVAR"));

    m_edit = new QPushButton(QStringLiteral("Ändern"), this);
    m_edit->setObjectName(QStringLiteral("BUEdit"));
    m_edit->setCheckable(true);
    m_zurueck = new QPushButton(QStringLiteral("Zurück"), this);
    m_zurueck->setObjectName(QStringLiteral("BUZurück"));
    m_zurueck->setAutoDefault(false);
    m_edit->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ServerIP:"), m_serverIp);
    form->addRow(QStringLiteral("Port:"), m_port);
    form->addRow(QStringLiteral("Firma:"), m_firma);
    form->addRow(QStringLiteral("Filiale:"), m_fil);
    form->addRow(QStringLiteral("Namespace:"), m_namespace);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_edit);
    knoepfe->addWidget(m_zurueck);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_edit, &QPushButton::toggled, this, &FMServer::editUmgeschaltet);
    connect(m_zurueck, &QPushButton::clicked, this, &QDialog::reject);
}

QTimer *FMServer::Lock() { return cacheapi::Leerlauf(); }

void FMServer::felderFreigeben(bool frei)
{
    for (QLineEdit *e : {m_serverIp, m_port, m_firma, m_fil, m_namespace}) {
        e->setEnabled(frei);
    }
}

void FMServer::editUmgeschaltet(bool gedrueckt)
{
    if (gedrueckt) {
        if (runtime::MsgBox(QStringLiteral("Änderungen erlauben?"), runtime::vbYesNo + runtime::vbQuestion, kTitel)
            == runtime::vbYes) {
            felderFreigeben(true);
        } else {
            // Unchecking without the blocker would emit toggled(false) and run the "save?" branch.
            // The blocker keeps a refused unlock from asking anything more.
            const QSignalBlocker sperre(m_edit);
            m_edit->setChecked(false);
        }
        return;
    }
    // The fields are locked before the save question, whatever the answer.
    felderFreigeben(false);
    if (runtime::MsgBox(QStringLiteral("Änderungen sichern?"), runtime::vbYesNo + runtime::vbQuestion, kTitel)
        == runtime::vbYes) {
        cacheapi::ServerEinstellungenSichern();
    }
}
