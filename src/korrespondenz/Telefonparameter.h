#pragma once
// The company's telephone parameters (group "TAPI"). When the
// database has none, the per-user setting "Velmarisk\TAPI\<key>" gives the
// default, and without it the company's own numbers.

#include <QString>

QString TapiParameter(const QString &schluessel);
