#include "registry/Desktopzuordnung.h"

// GLib names a struct member "signals", which Qt's keyword would replace.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QMimeDatabase>

#include <memory>

namespace registry {

namespace {

struct GObjektFrei {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct GFrei {
    void operator()(gpointer p) const { g_free(p); }
};
struct GStrvFrei {
    void operator()(gchar **p) const { g_strfreev(p); }
};
struct GKeyFileFrei {
    void operator()(GKeyFile *p) const { g_key_file_free(p); }
};

// A command line after the shell rules GIO itself starts a desktop entry
// with; empty for a malformed one.
QStringList argumenteDerKommandozeile(const QByteArray &zeile)
{
    gchar **roh = nullptr;
    if (zeile.isEmpty() || !g_shell_parse_argv(zeile.constData(), nullptr, &roh, nullptr)) {
        return {};
    }
    const std::unique_ptr<gchar *, GStrvFrei> argv(roh);
    QStringList args;
    for (gchar **a = argv.get(); *a; ++a) {
        args << QString::fromUtf8(*a);
    }
    return args;
}

QString quoten(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"'))
        && !argument.contains(QLatin1Char('%'))) {
        return argument;
    }
    QString a = argument;
    a.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + a + QLatin1Char('"');
}

// The registry form of an application's command line (field codes as in Exec).
QString befehlAusKommandozeile(const QByteArray &zeile)
{
    const QStringList args = argumenteDerKommandozeile(zeile);
    if (args.isEmpty()) {
        return {};
    }
    QStringList teile;
    bool dateiGesetzt = false;
    for (const QString &a : args) {
        if (a == QLatin1String("%f") || a == QLatin1String("%F") || a == QLatin1String("%u")
            || a == QLatin1String("%U")) {
            if (!dateiGesetzt) {
                teile << QStringLiteral("\"%1\"");
                dateiGesetzt = true;
            }
            continue;
        }
        if (a.size() == 2 && a.startsWith(QLatin1Char('%'))) {
            continue; // %i %c %k and the deprecated codes carry nothing we pass
        }
        QString ohneCodes = a;
        ohneCodes.replace(QLatin1String("%%"), QLatin1String("%"));
        teile << quoten(ohneCodes);
    }
    if (!dateiGesetzt) {
        teile << QStringLiteral("\"%1\"");
    }
    return teile.join(QLatin1Char(' '));
}

// The command line of the desktop's default application for exactly this
// type (GIO: mimeapps.list defaults and additions, removals, hidden and
// uninstalled entries, then the entries that list the type in mimeinfo.cache).
QByteArray kommandozeileFuer(const QString &mimeTyp)
{
    const std::unique_ptr<GAppInfo, GObjektFrei> app(
        g_app_info_get_default_for_type(mimeTyp.toUtf8().constData(), FALSE));
    if (!app) {
        return {};
    }
    const char *zeile = g_app_info_get_commandline(app.get());
    return zeile ? QByteArray(zeile) : QByteArray();
}

} // namespace

QString mimeTypFuerEndung(const QString &endung)
{
    if (endung.isEmpty() || endung.contains(QLatin1Char('/'))) {
        return {};
    }
    const QList<QMimeType> typen = QMimeDatabase().mimeTypesForFileName(QStringLiteral("datei.") + endung);
    return typen.isEmpty() ? QString() : typen.first().name();
}

bool mimeTypBekannt(const QString &mimeTyp)
{
    return !mimeTyp.isEmpty() && QMimeDatabase().mimeTypeForName(mimeTyp).isValid();
}

QString oeffnenBefehlFuerMimeTyp(const QString &mimeTyp)
{
    // Link handlers have no entry in the MIME database, only in the lists.
    const bool protokoll = mimeTyp.startsWith(QLatin1String("x-scheme-handler/"));
    const QMimeType typ = QMimeDatabase().mimeTypeForName(mimeTyp);
    if (!typ.isValid() && !protokoll) {
        return {};
    }
    // Aliases and parents as the MIME database the rest of the program reads
    // knows them (GIO only knows those of a compiled database).
    QStringList kandidaten{mimeTyp};
    if (typ.isValid()) {
        kandidaten = QStringList{typ.name()} << typ.aliases() << typ.allAncestors();
    }
    for (const QString &k : kandidaten) {
        const QString befehl = befehlAusKommandozeile(kommandozeileFuer(k));
        if (!befehl.isEmpty()) {
            return befehl;
        }
    }
    return {};
}

QStringList execArgumente(const QString &exec)
{
    // The value's escapes (\s \n \t \r \\) as the key-file reader undoes them.
    if (exec.contains(QLatin1Char('\n')) || exec.contains(QLatin1Char('\r'))) {
        return {};
    }
    const std::unique_ptr<GKeyFile, GKeyFileFrei> datei(g_key_file_new());
    const QByteArray text = "[Desktop Entry]\nExec=" + exec.toUtf8() + '\n';
    if (!g_key_file_load_from_data(datei.get(), text.constData(), gsize(text.size()), G_KEY_FILE_NONE, nullptr)) {
        return {};
    }
    const std::unique_ptr<gchar, GFrei> wert(g_key_file_get_string(datei.get(), "Desktop Entry", "Exec", nullptr));
    return wert ? argumenteDerKommandozeile(QByteArray(wert.get())) : QStringList();
}

} // namespace registry
