#pragma once
// The one error type of the program's layers: a number, a German
// description and where it came from, as every run-time error of the
// original carried them. The database, fax, registry and control errors
// derive from it, so a caller that only reports can catch this one.

#include <QByteArray>
#include <QString>

#include <exception>

namespace runtime {

class Laufzeitfehler : public std::exception
{
public:
    Laufzeitfehler(qint32 nummer, QString beschreibung, QString quelle = QString());

    qint32 Nummer() const noexcept { return m_nummer; }
    const QString &Beschreibung() const noexcept { return m_beschreibung; }
    // The procedure or layer that raised it ("Let Key", "objectdb", ...).
    const QString &Quelle() const noexcept { return m_quelle; }
    // The description in UTF-8.
    const char *what() const noexcept override { return m_text.constData(); }

private:
    qint32 m_nummer;
    QString m_beschreibung;
    QString m_quelle;
    QByteArray m_text;
};

} // namespace runtime
