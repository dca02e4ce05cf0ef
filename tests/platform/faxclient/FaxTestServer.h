#pragma once
// A fax server spool of its own for every test: a temporary spool root,
// the server "TESTSRV" with the users "mueller" and "meier".

#include "FaxServerSimulator.h"

#include "faxclient/FaxError.h"
#include "faxclient/FaxSession.h"

#include <QTemporaryDir>
#include <QTest>

class FaxTestServer
{
public:
    static inline const QString Name = QStringLiteral("TESTSRV");

    FaxTestServer()
    {
        qputenv("VELMARISK_FAXSPOOL", QFile::encodeName(m_wurzel.path()));
        m_spool = faxserver::ServerAnlegen(Name, {QStringLiteral("mueller"), QStringLiteral("meier")});
    }
    ~FaxTestServer() { qunsetenv("VELMARISK_FAXSPOOL"); }

    const QString &spool() const { return m_spool; }
    QString wurzel() const { return m_wurzel.path(); }

    static std::unique_ptr<faxclient::FaxSession> anmelden(const QString &benutzer)
    {
        auto s = std::make_unique<faxclient::FaxSession>();
        s->Logon(Name, benutzer, QString());
        return s;
    }

private:
    QTemporaryDir m_wurzel;
    QString m_spool;
};

// Runs f and returns the number of the FaxError it throws (0: none).
template<typename F>
int fehlerNummer(F &&f, QString *beschreibung = nullptr)
{
    try {
        f();
    } catch (const faxclient::FaxError &e) {
        if (beschreibung) {
            *beschreibung = e.Beschreibung();
        }
        return e.Nummer();
    }
    return 0;
}
