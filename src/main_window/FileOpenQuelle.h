#pragma once
// The main window's link source with the topic "FileOpen": a local socket of
// the user's own (one per user, only the user may connect). Each connection
// is a link; a line sent on it is an execute request. The events are only
// logged; nothing is executed.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class FileOpenQuelle : public QObject
{
    Q_OBJECT
public:
    explicit FileOpenQuelle(QObject *parent = nullptr);
    ~FileOpenQuelle() override;

    // "velmarisk-FileOpen-<user>".
    static QString Name();
    // False when the socket cannot be had; the program runs on without it.
    bool Starten();
    QString VollerName() const;
    // Stops listening and removes the socket (the program ends).
    void Beenden();

    // Longest command text taken from one line; the rest of a longer line is dropped.
    static constexpr int MaxBefehl = 4096;

private:
    void neueVerbindung();
    void lesen(QLocalSocket *s);

    QLocalServer *m_server = nullptr;
};
