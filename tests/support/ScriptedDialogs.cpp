/*
 * Implements the scripted dialog hook. The constructor puts the object in place of the current
 * runtime hook, and the destructor puts the earlier hook back. Box expectations wait in a queue in
 * script order. Every box is recorded and then checked against the head of that queue by kind and
 * predicate; a match is taken off the queue and gives the answer. Modal forms do not use the
 * queue: they are answered by handlers looked up by object name. Failures go through a reporter
 * that can be replaced and by default fails the running Qt test.
 */
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// The default reporter gives this file and line as the failure location, not the caller's.
// m_vorher holds the hook that was active before, so the destructor can restore it.
ScriptedDialogs::ScriptedDialogs()
    : m_melder([](const QString &t) { QTest::qFail(qPrintable(t), __FILE__, __LINE__); })
    , m_vorher(runtime::dialogHook())
{
    runtime::setDialogHook(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    runtime::setDialogHook(m_vorher);
    // Each expectation still queued was never matched, so each one is reported as a separate
    // failure.
    for (const auto &e : std::as_const(m_erwartet)) {
        fehler(QStringLiteral("Erwarteter Dialog nicht gezeigt: ") + e.beschreibung);
    }
}

ScriptedDialogs &ScriptedDialogs::expectBox(const QString &textTeil, int antwort, int offenMs)
{
    // QString::contains with an empty textTeil is true, so an empty text part matches any message
    // box.
    m_erwartet.append({runtime::BoxRecord::MessageBox,
                       [textTeil](const runtime::BoxRecord &b) { return b.text.contains(textTeil); },
                       antwort,
                       offenMs,
                       {},
                       QStringLiteral("Meldung mit \"%1\"").arg(textTeil)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectBox(Pruefung pruefung, int antwort)
{
    m_erwartet.append(
        {runtime::BoxRecord::MessageBox, std::move(pruefung), antwort, 0, {}, QStringLiteral("Meldung (Prädikat)")});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInput(const QString &antwort, const QString &textTeil)
{
    // An input box's answer goes in the text field; antwort and offenMs stay 0. The default empty
    // textTeil matches any input box.
    m_erwartet.append({runtime::BoxRecord::InputBox,
                       [textTeil](const runtime::BoxRecord &b) { return b.text.contains(textTeil); }, 0, 0, antwort,
                       QStringLiteral("Eingabe mit \"%1\"").arg(textTeil)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::onForm(const QString &objectName, FormHandler handler)
{
    // insert replaces a handler already given for the same name. Handlers are never removed, so
    // one handler answers every showing of its form.
    m_formulare.insert(objectName, std::move(handler));
    return *this;
}

QStringList ScriptedDialogs::shownTexts() const
{
    QStringList out;
    for (const auto &b : m_gezeigt) {
        out << b.text;
    }
    return out;
}

void ScriptedDialogs::fehler(const QString &text)
{
    if (m_melder) {
        m_melder(text);
    }
}

bool ScriptedDialogs::naechste(const runtime::BoxRecord &box, Erwartung &e)
{
    m_gezeigt.append(box);
    // Only the head of the queue is tried. A box that would match a later expectation still fails,
    // and the queue is left as it was. The box is recorded in m_gezeigt even when it is
    // unexpected.
    if (m_erwartet.isEmpty() || m_erwartet.first().kind != box.kind || !m_erwartet.first().pruefung(box)) {
        fehler(QStringLiteral("Unerwarteter Dialog \"%1\": %2").arg(box.title, box.text));
        return false;
    }
    e = m_erwartet.takeFirst();
    return true;
}

int ScriptedDialogs::messageBox(const runtime::BoxRecord &box)
{
    Erwartung e;
    if (!naechste(box, e)) {
        // The safest answer a box has: cancel where there is one, else no.
        switch (box.buttons) {
        case runtime::vbOKOnly:
            return runtime::vbOK;
        case runtime::vbYesNo:
            return runtime::vbNo;
        case runtime::vbAbortRetryIgnore:
            return runtime::vbAbort;
        default:
            return runtime::vbCancel;
        }
    }
    if (e.offenMs > 0) {
        // A modal box runs the event loop while it is open.
        QEventLoop offen;
        // The timer is tied to the local loop; for example, offenMs 500 keeps the box open for
        // half a second while the program's events are handled.
        QTimer::singleShot(e.offenMs, &offen, &QEventLoop::quit);
        offen.exec();
    }
    return e.antwort;
}

QString ScriptedDialogs::inputBox(const runtime::BoxRecord &box)
{
    Erwartung e;
    // An unexpected input box returns an empty string, the same answer as cancel.
    if (!naechste(box, e)) {
        return QString();
    }
    return e.text;
}

int ScriptedDialogs::modalForm(QDialog &form)
{
    const auto it = m_formulare.constFind(form.objectName());
    if (it == m_formulare.constEnd()) {
        // The form is rejected without being shown, so the caller's exec does not block.
        fehler(QStringLiteral("Unerwartetes modales Formular: ") + form.objectName());
        form.reject();
        return QDialog::Rejected;
    }
    // Preset so that a handler which sets no result yields Rejected.
    form.setResult(QDialog::Rejected);
    (*it)(form);
    return form.result();
}
