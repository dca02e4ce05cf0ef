/*
 * Answers dialogs from a JSON script file and, optionally, keeps a map of the visible widgets for
 * an outside driver. Dialogskript installs itself as the dialog hook on construction and puts the
 * previous hook back on destruction. Each box or form rereads the script when its content or time
 * changed; boxes take the first "meldungen" entry whose text the box's text contains, forms are
 * filled from "formulare" by object name, and every dialog appends one JSON line to the protocol
 * file. With a map path set, a 200 ms timer and a marker key write the widget map through a
 * rename.
 */
#include "forms/Dialogskript.h"

#include "forms/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QSpinBox>
#include <QWidget>

namespace runtime {

namespace {

// Unknown or empty answer text yields 0, which messageBox takes as no scripted answer; matching
// ignores case, so "Ja" and "ja" both give vbYes.
int AntwortWert(const QString &antwort)
{
    static const QHash<QString, int> werte{{QStringLiteral("ok"), vbOK},
                                           {QStringLiteral("abbrechen"), vbCancel},
                                           {QStringLiteral("abbruch"), vbAbort},
                                           {QStringLiteral("wiederholen"), vbRetry},
                                           {QStringLiteral("ignorieren"), vbIgnore},
                                           {QStringLiteral("ja"), vbYes},
                                           {QStringLiteral("nein"), vbNo}};
    return werte.value(antwort.toLower(), 0);
}

// The safest answer a box has: cancel where there is one, else no, else OK.
int SichersteAntwort(int knoepfe)
{
    // The remaining standard button sets (OK/Cancel, Yes/No/Cancel, Retry/Cancel) each have a
    // cancel button.
    switch (knoepfe) {
    case vbOKOnly:
        return vbOK;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbCancel;
    }
}

// Sets one child of a form to a scripted value; false when there is none.
bool FeldSetzen(QWidget &form, const QString &name, const QJsonValue &wert)
{
    // findChild searches all descendants, so the name may belong to a nested child; the first
    // match is used.
    QWidget *w = form.findChild<QWidget *>(name);
    if (!w) {
        return false;
    }
    if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        // toInt() gives 0 for a non-number, so a value of the wrong type sets 0 (clamped to the
        // box's range).
        spin->setValue(wert.toInt());
    } else if (auto *datum = qobject_cast<QDateEdit *>(w)) {
        // Dates must be written as dd.MM.yyyy; any other text parses to an invalid QDate.
        datum->setDate(QDate::fromString(wert.toString(), QStringLiteral("dd.MM.yyyy")));
    } else if (auto *zeile = qobject_cast<QLineEdit *>(w)) {
        zeile->setText(wert.toString());
    } else if (auto *auswahl = qobject_cast<QComboBox *>(w)) {
        // Chosen from the list, as the user does: the form hears of it.
        const int i = auswahl->findText(wert.toString());
        // findText matches exactly by default, so a scripted value must equal an entry's text.
        if (i >= 0) {
            auswahl->setCurrentIndex(i);
            // setCurrentIndex alone does not emit activated, which is what a user's pick emits, so
            // it is emitted here for handlers bound to it.
            emit auswahl->activated(i);
        } else if (auswahl->isEditable()) {
            auswahl->setEditText(wert.toString());
        } else {
            // A non-editable box with no matching entry is reported as not set.
            return false;
        }
    } else if (auto *knopf = qobject_cast<QAbstractButton *>(w)) {
        // Clicked as the user clicks, so the form's handlers run.
        if (knopf->isCheckable() ? knopf->isChecked() != wert.toBool() : wert.toBool()) {
            knopf->click();
        }
    } else {
        return false;
    }
    return true;
}

// Emits a child's signal with one whole-number argument (or none), as the
// control does when the user acts on it.
bool SignalAusloesen(QWidget &form, const QJsonObject &s)
{
    // Any QObject child is searched, not only widgets.
    QObject *o = form.findChild<QObject *>(s.value(QStringLiteral("objekt")).toString());
    if (!o) {
        return false;
    }
    const QByteArray name = s.value(QStringLiteral("signal")).toString().toLatin1();
    const QMetaObject *mo = o->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // Overloads share a name, so each signal of that name is tried until one takes no argument
        // or a single int.
        if (m.methodType() != QMetaMethod::Signal || m.name() != name) {
            continue;
        }
        if (m.parameterCount() == 0) {
            return m.invoke(o, Qt::DirectConnection);
        }
        if (m.parameterCount() == 1 && m.parameterType(0) == QMetaType::Int) {
            return m.invoke(o, Qt::DirectConnection, Q_ARG(int, s.value(QStringLiteral("argument")).toInt()));
        }
    }
    // False as well when the signal exists but none of its overloads fits.
    return false;
}

} // namespace

// m_vorher is read before setDialogHook replaces it, so the destructor can restore the earlier
// hook.
Dialogskript::Dialogskript(QString skript, QString protokoll, QString karte)
    : m_skript(std::move(skript))
    , m_protokoll(std::move(protokoll))
    , m_karte(std::move(karte))
    , m_vorher(dialogHook())
{
    setDialogHook(this);
    if (!m_karte.isEmpty()) {
        connect(&m_kartenTakt, &QTimer::timeout, this, &Dialogskript::karteSchreiben);
        // Written every 200 ms, though karteSchreiben skips the write when nothing changed.
        m_kartenTakt.start(200);
        // Installed on the application, the filter sees the marker key whichever widget has focus.
        qApp->installEventFilter(this);
    }
}

Dialogskript::~Dialogskript() { setDialogHook(m_vorher); }

std::unique_ptr<Dialogskript> Dialogskript::AusUmgebung()
{
    const QString skript = qEnvironmentVariable("VELMARISK_DIALOGSKRIPT");
    if (skript.isEmpty()) {
        // Without a script variable the caller gets null and no hook is installed.
        return nullptr;
    }
    QString protokoll = qEnvironmentVariable("VELMARISK_DIALOGPROTOKOLL");
    if (protokoll.isEmpty()) {
        // Default protocol path: the script path plus ".protokoll".
        protokoll = skript + QStringLiteral(".protokoll");
    }
    return std::make_unique<Dialogskript>(skript, protokoll, qEnvironmentVariable("VELMARISK_FENSTERKARTE"));
}

void Dialogskript::skriptLesen()
{
    // By content as well: a driver may write the next step's script within
    // the same tick of the file system's clock and with the same size.
    QFile f(m_skript);
    // An unreadable script leaves the lists read before in force.
    if (!f.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray inhalt = f.readAll();
    const QDateTime geaendert = QFileInfo(m_skript).lastModified();
    // When neither time nor content changed, entries already used stay used; any change reloads
    // both lists from scratch.
    if (geaendert == m_gelesen && inhalt == m_inhalt) {
        return;
    }
    m_gelesen = geaendert;
    m_inhalt = inhalt;
    // Invalid JSON gives an empty object, so both lists become empty and every dialog gets its
    // default answer.
    const QJsonObject o = QJsonDocument::fromJson(inhalt).object();
    m_meldungen = o.value(QStringLiteral("meldungen")).toArray();
    m_formulare = o.value(QStringLiteral("formulare")).toObject();
}

QJsonObject Dialogskript::naechsteMeldung(const BoxRecord &box)
{
    skriptLesen();
    for (int i = 0; i < m_meldungen.size(); ++i) {
        const QJsonObject m = m_meldungen.at(i).toObject();
        // Substring match in script order; an empty or missing "text" matches every box. The entry
        // is removed so it answers one box only.
        if (box.text.contains(m.value(QStringLiteral("text")).toString())) {
            m_meldungen.removeAt(i);
            return m;
        }
    }
    return {};
}

int Dialogskript::messageBox(const BoxRecord &box)
{
    const QJsonObject m = naechsteMeldung(box);
    const int skriptWert = AntwortWert(m.value(QStringLiteral("antwort")).toString());
    // Without a scripted answer the safest button is taken: a Yes/No box with no entry is answered
    // vbNo.
    const int antwort = skriptWert ? skriptWert : SichersteAntwort(box.buttons);
    // A nested event loop keeps the box "open" for offenMs, so timers and posted events run
    // meanwhile.
    if (const int offenMs = m.value(QStringLiteral("offenMs")).toInt(); offenMs > 0) {
        QEventLoop offen;
        QTimer::singleShot(offenMs, &offen, &QEventLoop::quit);
        offen.exec();
    }
    // erwartet is true only when the script gave a recognised answer, so unscripted boxes stand
    // out in the protocol.
    protokollieren({{QStringLiteral("art"), QStringLiteral("meldung")},
                    {QStringLiteral("titel"), box.title},
                    {QStringLiteral("text"), box.text},
                    {QStringLiteral("knoepfe"), box.buttons},
                    {QStringLiteral("antwort"), antwort},
                    {QStringLiteral("erwartet"), skriptWert != 0}});
    return antwort;
}

QString Dialogskript::inputBox(const BoxRecord &box)
{
    // Without a matching entry the answer is "", which the hook contract treats as cancel.
    const QJsonObject m = naechsteMeldung(box);
    // "übernehmen": OK on the preset text, as the user confirms it.
    const QString antwort =
        m.value(QStringLiteral("übernehmen")).toBool() ? box.vorgabe : m.value(QStringLiteral("eingabe")).toString();
    // Unlike message boxes, erwartet is true for any matching entry, even one without "eingabe".
    protokollieren({{QStringLiteral("art"), QStringLiteral("eingabe")},
                    {QStringLiteral("titel"), box.title},
                    {QStringLiteral("text"), box.text},
                    {QStringLiteral("antwort"), antwort},
                    {QStringLiteral("erwartet"), !m.isEmpty()}});
    return antwort;
}

int Dialogskript::modalForm(QDialog &form)
{
    skriptLesen();
    // Looked up by objectName; a form with no entry gets an empty object and is rejected below.
    const QJsonObject s = m_formulare.value(form.objectName()).toObject();
    QStringList fehlt;
    if (!s.isEmpty()) {
        // Shown, as the user sees it, so the form has set its fields up.
        form.show();
        // Lets the events from show() run, so the form's setup on showing is done before fields
        // are set.
        QApplication::processEvents();
        // In the script's order: [name, value] pairs.
        for (const QJsonValue &feld : s.value(QStringLiteral("felder")).toArray()) {
            const QString name = feld.toArray().at(0).toString();
            if (!FeldSetzen(form, name, feld.toArray().at(1))) {
                // Names that cannot be found or set are collected and logged under "fehlt", not
                // thrown.
                fehlt << name;
            }
        }
        for (const QJsonValue &sig : s.value(QStringLiteral("signale")).toArray()) {
            if (!SignalAusloesen(form, sig.toObject())) {
                fehlt << sig.toObject().value(QStringLiteral("objekt")).toString();
            }
        }
    }
    const QString aktion = s.value(QStringLiteral("aktion")).toString();
    // "annehmen" accepts; "ablehnen", a form without an entry, or one still visible is rejected;
    // otherwise the form keeps the result it already has.
    if (aktion == QLatin1String("annehmen")) {
        form.accept();
    } else if (aktion == QLatin1String("ablehnen") || s.isEmpty() || form.isVisible()) {
        // A form that a signal above closed keeps its own result.
        form.reject();
    }
    protokollieren({{QStringLiteral("art"), QStringLiteral("formular")},
                    {QStringLiteral("name"), form.objectName()},
                    {QStringLiteral("titel"), form.windowTitle()},
                    {QStringLiteral("ergebnis"), form.result()},
                    {QStringLiteral("erwartet"), !s.isEmpty()},
                    {QStringLiteral("fehlt"), QJsonArray::fromStringList(fehlt)}});
    form.hide();
    // result() is read after accept or reject, so the returned code matches the one logged.
    return form.result();
}

bool Dialogskript::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Only key events are examined; all others go to the default filter.
    if (ereignis->type() != QEvent::KeyPress && ereignis->type() != QEvent::KeyRelease) {
        return QObject::eventFilter(objekt, ereignis);
    }
    const auto *taste = static_cast<QKeyEvent *>(ereignis);
    // Key_Launch9 is the driver's marker key; neither its press nor its release reaches a widget.
    if (taste->key() != Qt::Key_Launch9) {
        return QObject::eventFilter(objekt, ereignis);
    }
    // Only a fresh press counts: releases and auto-repeats are swallowed without moving the
    // marker.
    if (ereignis->type() == QEvent::KeyPress && !taste->isAutoRepeat()) {
        // m_marke goes into the map, so a driver that sends the key can wait until the map shows
        // the new count and know the input before it has been handled.
        ++m_marke;
        // After what the input before it posted (layouts, moves).
        QMetaObject::invokeMethod(this, &Dialogskript::karteSchreiben, Qt::QueuedConnection);
    }
    return true;
}

void Dialogskript::protokollieren(const QJsonObject &zeile)
{
    QFile f(m_protokoll);
    // Append mode, one compact JSON object per line; if the file cannot be opened the line is
    // dropped without notice.
    if (f.open(QIODevice::Append)) {
        f.write(QJsonDocument(zeile).toJson(QJsonDocument::Compact) + '\n');
    }
}

void Dialogskript::karteSchreiben()
{
    QJsonObject karte;
    // Only visible top-level windows count; each named visible child, and the window itself, gets
    // an entry with global x, y, width and height.
    for (QWidget *fenster : QApplication::topLevelWidgets()) {
        if (!fenster->isVisible()) {
            continue;
        }
        const auto kinder = fenster->findChildren<QWidget *>();
        for (QWidget *w : kinder + QList<QWidget *>{fenster}) {
            if (w->objectName().isEmpty() || !w->isVisible()) {
                continue;
            }
            // Keys use the window's name even for nested children, so a button anywhere inside
            // window "haupt" named "ok" is "haupt/ok"; two children of one window with the same
            // name overwrite each other.
            const QString name = fenster->objectName() + QLatin1Char('/') + w->objectName();
            const auto eintragen = [&](const QString &n, const QRect &r) {
                // Rectangles come in w's coordinates and are mapped to the screen here, so action
                // and row rectangles must be given relative to w.
                const QPoint p = w->mapToGlobal(r.topLeft());
                karte.insert(n, QJsonArray{p.x(), p.y(), r.width(), r.height()});
            };
            eintragen(name, w->rect());
            // Menu entries and list rows are no widgets of their own.
            if (auto *leiste = qobject_cast<QMenuBar *>(w)) {
                for (QAction *a : leiste->actions()) {
                    if (!a->objectName().isEmpty() && a->isVisible())
                        eintragen(name + QLatin1Char('/') + a->objectName(), leiste->actionGeometry(a));
                }
            } else if (auto *menue = qobject_cast<QMenu *>(w)) {
                for (QAction *a : menue->actions()) {
                    if (!a->objectName().isEmpty() && a->isVisible())
                        eintragen(name + QLatin1Char('/') + a->objectName(), menue->actionGeometry(a));
                }
            } else if (auto *liste = qobject_cast<QListWidget *>(w)) {
                for (int i = 0; i < liste->count(); ++i) {
                    const QRect r = liste->visualItemRect(liste->item(i));
                    // Row rectangles are in viewport coordinates, so they are moved into the
                    // list's coordinates first; rows are keyed by index, such as "#0".
                    eintragen(name + QLatin1Char('#') + QString::number(i),
                              QRect(liste->viewport()->mapTo(w, r.topLeft()), r.size()));
                }
            }
        }
    }
    // Where typing goes: the nearest named widget around the focus, so a
    // driver can wait for a focus change the program makes by itself.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        // Names starting with "qt_" are skipped, so the search moves on to the nearest named
        // owner.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            karte.insert(QStringLiteral("fokus"), w->window()->objectName() + QLatin1Char('/') + w->objectName());
            break;
        }
    }
    // What typing did there: the text around its caret (a hidden text as
    // the stars the field shows for it).
    if (const QWidget *w = QApplication::focusWidget()) {
        QString text = w->inputMethodQuery(Qt::ImSurroundingText).toString();
        if (Qt::InputMethodHints(w->inputMethodQuery(Qt::ImHints).toInt()) & Qt::ImhHiddenText) {
            // Only the length is kept for hidden text: "abc" becomes "***".
            text = QString(text.size(), QLatin1Char('*'));
        }
        karte.insert(QStringLiteral("fokustext"), text);
    }
    karte.insert(QStringLiteral("marke"), m_marke);
    const QByteArray daten = QJsonDocument(karte).toJson(QJsonDocument::Compact);
    // An identical map is not rewritten; the marker is part of it, so each counted marker press
    // changes the map and writes it.
    if (daten == m_letzteKarte) {
        return;
    }
    m_letzteKarte = daten;
    // Written beside and renamed, so a reader never sees half a map.
    QFile f(m_karte + QStringLiteral(".neu"));
    if (f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size()) {
        f.close();
        // The old map is removed first because QFile::rename does not replace an existing file.
        QFile::remove(m_karte);
        f.rename(m_karte);
    }
}

} // namespace runtime
