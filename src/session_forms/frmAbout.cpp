/*
 * Builds the about dialog from the application's name and version, fixed texts and two link
 * labels; OK accepts and "Systeminfo..." runs StartSysInfo. StartSysInfo looks up the tool's path
 * in two registry places through GetKeyValue, maps it with runtime::WindowsPfadAbbilden and starts
 * it detached. If nothing was found or the start fails, it shows a message instead. VersionText
 * trims the application version to three parts.
 */
#include "session_forms/frmAbout.h"

#include "forms/MessageBox.h"
#include "runtime/Pfade.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kSchluesselPfad = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSchluesselOrt = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// The object name lets each label be found by name.
QLabel *Beschriftung(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Logo labels are framed, centred text boxes at least 110 by 48 pixels.
QLabel *Logo(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = Beschriftung(parent, name, text);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setMinimumSize(110, 48);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QString titel = QApplication::applicationName();
    setWindowTitle(QStringLiteral("Info zu ") + titel);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));

    lblTitle = Beschriftung(this, QStringLiteral("lblTitle"), titel);
    QFont f = lblTitle->font();
    // The title is bold and six points larger than the default label font.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTitle->setFont(f);
    lblVersion = Beschriftung(this, QStringLiteral("lblVersion"), VersionText());
    lblDescription = Beschriftung(this, QStringLiteral("lblDescription"),
                                  QStringLiteral("Programm zur Fax Brief Mailerstellung im Brennholm Stiel"));
    lblDescription->setWordWrap(true);
    lblDatum = Beschriftung(this, QStringLiteral("lblDatum"),
                            QStringLiteral("Erstellt: 16.12.2026     Letzte Korrektur: 16.12.2026"));

    auto *mail = Beschriftung(this, QStringLiteral("lblMailIT"),
                              QStringLiteral("<a href=\"mailto:edv@brennholm.example\">Mail an die EDV-Abteilung</a>"));
    auto *web = Beschriftung(this, QStringLiteral("lblWeb"),
                             QStringLiteral("<a href=\"https://www.brennholm.example/\">www.brennholm.example</a>"));
    // Clicking a link hands it to the system's handler. TextBrowserInteraction makes the links
    // reachable by mouse and keyboard.
    for (QLabel *l : {mail, web}) {
        l->setOpenExternalLinks(true);
        l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Systeminfo..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Captions go in column 0 and values in column 1; the date and the two links span both
    // columns.
    auto *raster = new QGridLayout;
    raster->addWidget(Beschriftung(this, QStringLiteral("lblProdukt"), QStringLiteral("Produktname")), 0, 0);
    raster->addWidget(lblTitle, 0, 1);
    raster->addWidget(Beschriftung(this, QStringLiteral("lblVersionText"), QStringLiteral("Version ")), 1, 0);
    raster->addWidget(lblVersion, 1, 1);
    raster->addWidget(Beschriftung(this, QStringLiteral("lblBeschreibung"), QStringLiteral("Beschreibung")), 2, 0,
                      Qt::AlignTop);
    raster->addWidget(lblDescription, 2, 1);
    raster->addWidget(lblDatum, 3, 0, 1, 2);
    raster->addWidget(mail, 4, 0, 1, 2);
    raster->addWidget(web, 5, 0, 1, 2);

    auto *logos = new QVBoxLayout;
    logos->addWidget(icon, 0, Qt::AlignHCenter);
    logos->addWidget(Logo(this, QStringLiteral("picLogo1"), QStringLiteral("<b>TOLVAR</b>")));
    logos->addWidget(Logo(this, QStringLiteral("picLogo2"), QStringLiteral("<b>Brennholm</b>")));
    logos->addStretch();

    auto *knoepfe = new QVBoxLayout;
    knoepfe->addWidget(cmdOK);
    knoepfe->addWidget(cmdSysInfo);
    knoepfe->addStretch();

    auto *haupt = new QHBoxLayout(this);
    haupt->addLayout(logos);
    // The stretch factor 1 gives any extra width to the text grid rather than to the logos or
    // buttons.
    haupt->addLayout(raster, 1);
    haupt->addLayout(knoepfe);
}

QString frmAbout::VersionText()
{
    QStringList teile = QApplication::applicationVersion().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (teile.size() < 3) {
        teile.append(QStringLiteral("0"));
    }
    return teile.mid(0, 3).join(QLatin1Char('.'));
}

bool frmAbout::GetKeyValue(registry::Wurzel KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    // Cleared first, so the caller sees an empty value on every false return.
    KeyVal.clear();
    const registry::Registry reg;
    const auto gelesen = reg.wertLesen(KeyRoot, KeyName, SubKeyRef);
    if (!gelesen.ok()) {
        return false;
    }
    const registry::Wert &wert = gelesen.wert();
    switch (wert.typ) {
    case registry::Typ::DoppelWort:
        // A double word becomes lowercase hexadecimal without a prefix (255 gives "ff"). Binary
        // data becomes the hex of its bytes, and any other type is taken as text.
        KeyVal = QString::number(wert.dword, 16);
        break;
    case registry::Typ::Binaer:
        KeyVal = QString::fromLatin1(wert.binaer.toHex());
        break;
    default:
        KeyVal = wert.text;
        break;
    }
    // The original read into a buffer of 1024 characters up to the terminating zero.
    KeyVal = KeyVal.left(1024);
    // Anything from the first NUL character on is dropped: "abc\0def" becomes "abc".
    const qsizetype null = KeyVal.indexOf(QChar(0));
    if (null >= 0) {
        KeyVal.truncate(null);
    }
    return true;
}

void frmAbout::StartSysInfo()
{
    QString pfad;
    QString programm;
    // The PATH value is taken as the program itself. The second key gives a folder, to which
    // MSINFO32.EXE is appended, and that file is used only if it exists. An empty value counts as
    // not found.
    if (GetKeyValue(registry::Wurzel::LokaleMaschine, kSchluesselPfad, QStringLiteral("PATH"), pfad)
        && !pfad.isEmpty()) {
        programm = runtime::WindowsPfadAbbilden(pfad);
    } else if (GetKeyValue(registry::Wurzel::LokaleMaschine, kSchluesselOrt, QStringLiteral("MSINFO"), pfad)
               && !pfad.isEmpty()) {
        const QString datei = runtime::WindowsPfadAbbilden(pfad + QStringLiteral("\\MSINFO32.EXE"));
        if (QFileInfo(datei).isFile()) {
            programm = datei;
        }
    }
    // One message covers both cases: no program was found, or startDetached could not start it.
    if (programm.isEmpty() || !QProcess::startDetached(programm, {})) {
        runtime::MsgBox(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"), runtime::vbOKOnly);
    }
}
