#include "faxclient/FaxMessage.h"
#include "Zustand.h"
#include "faxclient/FaxError.h"

#include "runtime/Pfade.h"
#include "runtime/Uhr.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace faxclient {

using detail::NachrichtZustand;
using runtime::PfadVerbinden;

namespace {
// The extension kept for a stored attachment: plain letters and digits only.
QString dateiTyp(const QString &pfad)
{
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString endung = QFileInfo(pfad).suffix().toLower();
    return einfach.match(endung).hasMatch() ? endung : QString();
}

QString anhangName(int k, const QString &typ)
{
    return QStringLiteral("anhang-%1").arg(k) + (typ.isEmpty() ? QString() : QLatin1Char('.') + typ);
}
} // namespace

// --- profiles --------------------------------------------------------------

FaxProfile::FaxProfile(QString name, bool isDefault)
    : m_name(std::move(name))
    , m_default(isDefault)
{}

// --- recipients ------------------------------------------------------------

FaxRecipient::FaxRecipient(std::shared_ptr<NachrichtZustand> z, int index)
    : d(std::move(z))
    , m_index(index)
{}

QString FaxRecipient::Name() const { return d->daten().recipients.at(m_index).name; }
QString FaxRecipient::Name2() const { return d->daten().recipients.at(m_index).name2; }
QString FaxRecipient::FaxNumber() const { return d->daten().recipients.at(m_index).faxNumber; }
QDateTime FaxRecipient::TransmissionTime() const { return d->daten().recipients.at(m_index).transmissionTime; }
int FaxRecipient::TransmissionStatus() const { return d->daten().recipients.at(m_index).transmissionStatus; }

void FaxRecipient::setName(const QString &name)
{
    d->pruefeAenderbar();
    d->aendern().recipients[m_index].name = name;
}

void FaxRecipient::setName2(const QString &name2)
{
    d->pruefeAenderbar();
    d->aendern().recipients[m_index].name2 = name2;
}

void FaxRecipient::setFaxNumber(const QString &nummer)
{
    d->pruefeAenderbar();
    d->aendern().recipients[m_index].faxNumber = nummer;
}

void FaxRecipient::SaveCoverPage(const QString &pfad) const
{
    const QString datei = d->daten().recipients.at(m_index).coverFile;
    if (!d->gesendet || datei.isEmpty()) {
        throw FaxError(
            Fehler::DateiFehler,
            QStringLiteral("Das Deckblatt der Nachricht Nr. %1 ist noch nicht erstellt.").arg(d->daten().id));
    }
    d->verbindung->pruefe();
    detail::dokumentKopieren(PfadVerbinden(d->verzeichnis(), datei), pfad);
}

FaxRecipients::FaxRecipients(std::shared_ptr<NachrichtZustand> z)
    : d(std::move(z))
{}

FaxRecipient FaxRecipients::Item(int index) const
{
    detail::pruefeIndex(index, d->daten().recipients.size());
    return FaxRecipient(d, index - 1);
}

FaxRecipient FaxRecipients::Add()
{
    d->pruefeAenderbar();
    d->aendern().recipients.append(EmpfaengerDaten{});
    return FaxRecipient(d, int(d->daten().recipients.size()) - 1);
}

// --- attachments -----------------------------------------------------------

FaxAttachment::FaxAttachment(std::shared_ptr<NachrichtZustand> z, int index)
    : d(std::move(z))
    , m_index(index)
{}

QString FaxAttachment::FileType() const { return d->daten().attachments.at(m_index).fileType; }

void FaxAttachment::SaveToFile(const QString &pfad) const
{
    if (!d->gesendet) {
        Spool::dateiSchreiben(pfad, d->neueAnhaenge.at(m_index));
        return;
    }
    d->verbindung->pruefe();
    detail::dokumentKopieren(PfadVerbinden(d->verzeichnis(), d->daten().attachments.at(m_index).file), pfad);
}

FaxAttachments::FaxAttachments(std::shared_ptr<NachrichtZustand> z)
    : d(std::move(z))
{}

int FaxAttachments::Count() const { return int(d->daten().attachments.size()); }

FaxAttachment FaxAttachments::Item(int index) const
{
    detail::pruefeIndex(index, d->daten().attachments.size());
    return FaxAttachment(d, index - 1);
}

FaxAttachment FaxAttachments::Add(const QString &pfad, int, int)
{
    d->pruefeAenderbar();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        throw FaxError(Fehler::DateiFehler,
                       QStringLiteral("Die Datei %1 kann nicht angehängt werden: %2").arg(pfad, f.errorString()));
    }
    const QString typ = dateiTyp(pfad);
    d->neueAnhaenge.append(f.readAll());
    d->aendern().attachments.append(AnhangDaten{anhangName(int(d->daten().attachments.size()) + 1, typ), typ});
    return FaxAttachment(d, int(d->daten().attachments.size()) - 1);
}

// --- messages --------------------------------------------------------------

FaxMessage::FaxMessage(std::shared_ptr<NachrichtZustand> z)
    : d(std::move(z))
{}

qint32 FaxMessage::Id() const { return d->daten().id; }

void FaxMessage::Send()
{
    d->pruefeAenderbar();
    d->verbindung->pruefe();
    if (d->daten().recipients.isEmpty()) {
        throw FaxError(Fehler::KeinEmpfaenger, QStringLiteral("Die Nachricht hat keinen Empfänger."));
    }
    NachrichtDaten n = d->daten();
    n.owner = d->verbindung->benutzer;
    n.ordner = Ordner::Gesendet;
    n.sender = d->verbindung->benutzer;
    n.status = 0;
    n.unread = false;
    n.pageCount = 0;
    n.submitted = runtime::Jetzt();
    n.coverPage = !n.body.isEmpty();
    for (auto &e : n.recipients) {
        e.transmissionStatus = 0;
        e.transmissionTime = QDateTime();
        e.coverFile.clear();
    }
    QList<NeueDatei> dateien;
    for (int k = 0; k < n.attachments.size(); ++k) {
        dateien.append(NeueDatei{n.attachments.at(k).file, d->neueAnhaenge.at(k)});
    }
    d->verbindung->spool.einstellen(n, dateien);
    d->setzen(std::make_shared<const NachrichtDaten>(std::move(n)));
    d->gesendet = true;
    d->neueAnhaenge.clear();
}

std::optional<FaxProfile> FaxMessage::Profile() const
{
    if (!d->daten().profile) {
        return std::nullopt;
    }
    const QString name = *d->daten().profile;
    for (const auto &p : d->verbindung->spool.profile()) {
        if (p.name == name) {
            return FaxProfile(p.name, p.isDefault);
        }
    }
    return FaxProfile(name, false);
}

void FaxMessage::setProfile(const std::optional<FaxProfile> &profil)
{
    d->pruefeAenderbar();
    d->aendern().profile = profil ? std::optional<QString>(profil->m_name) : std::nullopt;
}

QString FaxMessage::Subject() const { return d->daten().subject; }

void FaxMessage::setSubject(const QString &betreff)
{
    d->pruefeAenderbar();
    d->aendern().subject = betreff;
}

QString FaxMessage::Body() const { return d->daten().body; }

void FaxMessage::setBody(const QString &rtf)
{
    d->pruefeAenderbar();
    d->aendern().body = rtf;
}

QString FaxMessage::Sender() const { return d->daten().sender; }
int FaxMessage::PageCount() const { return d->daten().pageCount; }
bool FaxMessage::Unread() const { return d->daten().unread; }
int FaxMessage::Status() const { return d->daten().status; }

void FaxMessage::setUnread(bool ungelesen)
{
    if (d->gesendet) {
        d->verbindung->pruefe();
        d->verbindung->spool.aendern(d->daten().owner, d->daten().ordner, d->daten().id,
                                     [ungelesen](NachrichtDaten &n, const QString &) { n.unread = ungelesen; });
    }
    d->aendern().unread = ungelesen;
}

int FaxMessage::RecipientCount() const { return int(d->daten().recipients.size()); }
FaxRecipients FaxMessage::Recipients() const { return FaxRecipients(d); }
FaxAttachments FaxMessage::Attachments() const { return FaxAttachments(d); }

int FaxMessage::DocumentCount() const { return int(d->daten().attachments.size()) + (d->daten().coverPage ? 1 : 0); }

} // namespace faxclient
