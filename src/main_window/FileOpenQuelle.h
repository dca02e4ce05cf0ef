#pragma once
// The main window's link source with the topic "FileOpen": a local socket in
// the user's own runtime folder, so only the user can reach it or take its
// name. Each connection is a link; a line sent on it is an execute request.
// The events are only logged; nothing is executed.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

class FileOpenQuelle : public QObject
{
    Q_OBJECT
public:
    explicit FileOpenQuelle(QObject *parent = nullptr);
    ~FileOpenQuelle() override;

    // "velmarisk-FileOpen-<user>".
    static QString Name();
    // The socket: Name() in the user's runtime folder (XDG_RUNTIME_DIR, or
    // the private fall-back Qt makes with mode 0700); "" when there is no
    // folder only the user can enter.
    static QString Pfad();
    // False when the socket cannot be had; the program runs on without it.
    bool Starten();
    QString VollerName() const;
    // Stops listening and removes the socket (the program ends).
    void Beenden();
    // Links being served now.
    int OffeneVerbindungen() const { return m_offen; }
    // The two time limits of a link (LeerlaufMs, HoechstdauerMs by default);
    // for links accepted afterwards.
    void ZeitlimitsSetzen(int leerlaufMs, int hoechstdauerMs);

    // Longest command text taken from one line; the rest of a longer line is dropped.
    static constexpr int MaxBefehl = 4096;
    // Links served at once; further clients wait until one of them ends.
    static constexpr int MaxVerbindungen = 32;
    // A link that sends nothing for this long is dropped, and every link
    // ends after the longest time at the latest, so that held links cannot
    // keep the places from the clients that wait.
    static constexpr int LeerlaufMs = 10000;
    static constexpr int HoechstdauerMs = 60000;
    // Clients accepted but not yet served; beyond them the system queues.
    static constexpr int MaxWartend = 8;
    // How often the server is checked: Qt stops it for good when accepting
    // a client fails (no file descriptor left), without telling anyone.
    static constexpr int PruefIntervallMs = 1000;

private:
    bool lauschen();
    void pruefen();
    void neueVerbindung();
    void lesen(QLocalSocket *s);
    void zeitlimitsStarten(QLocalSocket *s);

    QLocalServer *m_server = nullptr;
    QTimer *m_waechter = nullptr;
    int m_offen = 0;
    int m_leerlaufMs = LeerlaufMs;
    int m_hoechstdauerMs = HoechstdauerMs;
    bool m_ausgefallen = false;
};
