-- Tolvar and correspondence tables, version 1.
-- Portable SQL: the same text runs on SQLite and PostgreSQL. Statements are
-- separated by a line holding only ";". Texts of the TL_* tables are kept in
-- the Tolvar 7-bit form where the program reads them through a display method.

CREATE TABLE schema_version (version INTEGER NOT NULL)
;
CREATE TABLE tl_parpersedv (
  firma TEXT NOT NULL, pcode TEXT NOT NULL,
  passwort TEXT NOT NULL, aktiv TEXT NOT NULL, pname TEXT NOT NULL,
  abtnr TEXT NOT NULL, dw TEXT NOT NULL, pnr TEXT NOT NULL,
  PRIMARY KEY (firma, pcode))
;
CREATE TABLE tl_parpersabt (
  firma TEXT NOT NULL, abtnr TEXT NOT NULL, abtbez TEXT NOT NULL,
  PRIMARY KEY (firma, abtnr))
;
CREATE TABLE tl_persbasis (
  firma TEXT NOT NULL, pnr TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  PRIMARY KEY (firma, pnr))
;
CREATE TABLE tl_paranwpar (
  firma TEXT NOT NULL, gruppe TEXT NOT NULL, schluessel TEXT NOT NULL,
  parameter TEXT NOT NULL, beschreibung TEXT NOT NULL,
  PRIMARY KEY (firma, gruppe, schluessel))
;
-- Accounts: kkr "K" customers, "L" suppliers. suchkey is kbez folded like
-- the search terms (upper case, AE/OE/UE/SS). sammelkonto: supplier
-- collective account; gruppe: customer group.
CREATE TABLE tl_kontostamm (
  firma TEXT NOT NULL, kkr TEXT NOT NULL, nr TEXT NOT NULL,
  kbez TEXT NOT NULL, suchkey TEXT NOT NULL,
  name TEXT NOT NULL, titel TEXT NOT NULL, strasse TEXT NOT NULL,
  plz TEXT NOT NULL, ort TEXT NOT NULL, email TEXT NOT NULL, fax TEXT NOT NULL,
  sammelkonto INTEGER NOT NULL, gruppe TEXT NOT NULL,
  anrede_kurz TEXT NOT NULL, anrede_name TEXT NOT NULL, anrede TEXT NOT NULL,
  PRIMARY KEY (firma, kkr, nr))
;
CREATE INDEX tl_kontostamm_such ON tl_kontostamm (firma, kkr, suchkey, nr)
;
CREATE INDEX tl_kontostamm_sammel ON tl_kontostamm (firma, kkr, sammelkonto, suchkey, nr)
;
CREATE INDEX tl_kontostamm_gruppe ON tl_kontostamm (firma, kkr, gruppe, suchkey, nr)
;
CREATE TABLE tl_lieflager (
  firma TEXT NOT NULL, kkr TEXT NOT NULL, lief TEXT NOT NULL, lager TEXT NOT NULL,
  name TEXT NOT NULL, titel TEXT NOT NULL, strasse TEXT NOT NULL,
  plz TEXT NOT NULL, ort TEXT NOT NULL, email TEXT NOT NULL, fax TEXT NOT NULL,
  PRIMARY KEY (firma, kkr, lief, lager))
;
CREATE TABLE tl_kontokontakte (
  firma TEXT NOT NULL, kkr TEXT NOT NULL, nr TEXT NOT NULL, lfd INTEGER NOT NULL,
  funktion TEXT NOT NULL, name TEXT NOT NULL, telefon TEXT NOT NULL,
  email TEXT NOT NULL, fax TEXT NOT NULL,
  PRIMARY KEY (firma, kkr, nr, lfd))
;
CREATE TABLE tl_kontosammelkontokreis (
  firma TEXT NOT NULL, kkr TEXT NOT NULL, code INTEGER NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, kkr, code))
;
CREATE TABLE tl_parkundengruppen (
  firma TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL, aktiv TEXT NOT NULL,
  PRIMARY KEY (firma, code))
;
CREATE TABLE tl_parabtnr (
  firma TEXT NOT NULL, abtnr TEXT NOT NULL, bez TEXT NOT NULL,
  PRIMARY KEY (firma, abtnr))
;
CREATE TABLE tl_wc (
  firma TEXT NOT NULL, wc TEXT NOT NULL, wckbez TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, wc))
;
CREATE TABLE tl_kundbau (
  firma TEXT NOT NULL, kunde TEXT NOT NULL, bau TEXT NOT NULL,
  baukbez TEXT NOT NULL, strasse TEXT NOT NULL, ort TEXT NOT NULL,
  PRIMARY KEY (firma, kunde, bau))
;
-- Article data for the TLCLSU routines.
CREATE TABLE tl_arthgrp (
  firma TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, code))
;
CREATE TABLE tl_artugrp (
  firma TEXT NOT NULL, hgrp TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, hgrp, code))
;
CREATE TABLE tl_artikel (
  firma TEXT NOT NULL, artnr TEXT NOT NULL, bezeichnung TEXT NOT NULL,
  suchkey TEXT NOT NULL, hgrp TEXT NOT NULL, ugrp TEXT NOT NULL,
  lief TEXT NOT NULL, abtnr TEXT NOT NULL, aktiv TEXT NOT NULL, gelistet TEXT NOT NULL,
  PRIMARY KEY (firma, artnr))
;
CREATE INDEX tl_artikel_such ON tl_artikel (firma, suchkey, artnr)
;
-- Vouchers. datum columns hold Tolvar dates ((year-1900)*10000+month*100+day).
CREATE TABLE tl_auftrmakundebeleg (
  firma TEXT NOT NULL, fil TEXT NOT NULL, konto TEXT NOT NULL, datum INTEGER NOT NULL,
  typ TEXT NOT NULL, nr TEXT NOT NULL, status TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, fil, typ, nr))
;
CREATE TABLE tl_besthaupt (
  firma TEXT NOT NULL, fil TEXT NOT NULL, lief TEXT NOT NULL, nr TEXT NOT NULL,
  abtnr TEXT NOT NULL, status TEXT NOT NULL, datum INTEGER NOT NULL,
  referenz TEXT NOT NULL, termin INTEGER NOT NULL,
  PRIMARY KEY (firma, fil, nr))
;
CREATE TABLE tl_einrehaupt (
  firma TEXT NOT NULL, fil TEXT NOT NULL, lief TEXT NOT NULL, nr TEXT NOT NULL,
  datum INTEGER NOT NULL, rechnr TEXT NOT NULL, betrag TEXT NOT NULL, wc TEXT NOT NULL,
  faellig INTEGER NOT NULL, status TEXT NOT NULL, zahlart TEXT NOT NULL,
  PRIMARY KEY (firma, fil, nr))
;
CREATE TABLE tl_offerthaupt (
  firma TEXT NOT NULL, fil TEXT NOT NULL, konto TEXT NOT NULL, nr TEXT NOT NULL,
  datum INTEGER NOT NULL, bau TEXT NOT NULL, status TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (firma, fil, nr))
;
-- Correspondence classes: identifiers assigned by this layer (max + 1).
CREATE TABLE ftl_bausteine (
  id INTEGER NOT NULL PRIMARY KEY,
  firma TEXT NOT NULL, personal TEXT NOT NULL, art TEXT NOT NULL,
  stelle TEXT NOT NULL, stellebez TEXT NOT NULL, text TEXT NOT NULL)
;
CREATE INDEX ftl_bausteine_such ON ftl_bausteine (firma, personal, art, stelle)
;
CREATE TABLE ftl_vorlage (
  id INTEGER NOT NULL PRIMARY KEY,
  firma TEXT NOT NULL, personal TEXT NOT NULL, vorlage TEXT NOT NULL)
;
CREATE TABLE ftl_vorlage_baustein (
  vorlage_id INTEGER NOT NULL, pos INTEGER NOT NULL, baustein_id INTEGER NOT NULL,
  PRIMARY KEY (vorlage_id, pos))
;
CREATE INDEX ftl_vorlage_baustein_bs ON ftl_vorlage_baustein (baustein_id)
;
CREATE TABLE ftl_faxe (
  id INTEGER NOT NULL PRIMARY KEY,
  faxid TEXT NOT NULL, firma TEXT NOT NULL, pers TEXT NOT NULL, kkr TEXT NOT NULL,
  konto TEXT NOT NULL, suchbegriff TEXT NOT NULL, text TEXT NOT NULL,
  linkbelart TEXT NOT NULL, linkbelnr TEXT NOT NULL, linkbeldat TEXT NOT NULL,
  baust TEXT NOT NULL)
;
CREATE TABLE ftl_rtfdrucken (
  id INTEGER NOT NULL PRIMARY KEY,
  belegart TEXT NOT NULL, belegnummer TEXT NOT NULL, firma TEXT NOT NULL,
  personal TEXT NOT NULL, kkr TEXT NOT NULL, konto TEXT NOT NULL,
  suchbegriff TEXT NOT NULL, betreff TEXT NOT NULL, linkbelart TEXT NOT NULL,
  linkbelnr TEXT NOT NULL, linkbeldat TEXT NOT NULL, empfaenger_name TEXT NOT NULL,
  empfaenger_firma TEXT NOT NULL, empfaenger_nummer TEXT NOT NULL,
  doctype TEXT NOT NULL, seiten INTEGER NOT NULL, text BYTEA)
;
-- Archive registrations (AR.Dokumente.SetDokument), kept as sent.
CREATE TABLE ar_dokumente (
  id INTEGER NOT NULL PRIMARY KEY,
  p1 TEXT NOT NULL, p2 TEXT NOT NULL, p3 TEXT NOT NULL, p4 TEXT NOT NULL,
  p5 TEXT NOT NULL, p6 TEXT NOT NULL, p7 TEXT NOT NULL, p8 TEXT NOT NULL,
  erstellt TEXT NOT NULL)
;
