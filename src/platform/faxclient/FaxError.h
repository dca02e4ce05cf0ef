#pragma once
// A failure of a fax server call: the run-time error (number, German
// description) that the calling procedure sees.

#include <QString>
#include <exception>

namespace faxclient {

// The numbers our fax server raises. 0x80041100 is what callers test for.
namespace Fehler {
inline constexpr int UnbekannterBenutzer = int(0x80041100);   // -2147217152
inline constexpr int ServerNichtErreichbar = int(0x80041101);
inline constexpr int NichtAngemeldet = int(0x80041102);
inline constexpr int KeinEmpfaenger = int(0x80041103);
inline constexpr int SpoolSchreibfehler = int(0x80041104);
inline constexpr int NachrichtUnbekannt = int(0x80041105);
inline constexpr int DateiFehler = int(0x80041106);
inline constexpr int BereitsGesendet = int(0x80041107);
inline constexpr int ObjektErstellung = 429;  // the session object cannot be created
inline constexpr int IndexUngueltig = 9;      // item index outside 1..Count
} // namespace Fehler

class FaxError : public std::exception
{
public:
    FaxError(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace faxclient
