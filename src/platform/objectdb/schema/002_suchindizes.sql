-- Indexes for the look-up list's keyset paging: each voucher, text-module,
-- template and fax query walks one index in its key order, with or without
-- its account filter.
CREATE INDEX tl_auftrmakundebeleg_datum ON tl_auftrmakundebeleg (firma, datum, nr, fil, typ)
;
CREATE INDEX tl_auftrmakundebeleg_konto ON tl_auftrmakundebeleg (firma, konto, datum, nr, fil, typ)
;
CREATE INDEX tl_besthaupt_datum ON tl_besthaupt (firma, datum, nr, fil)
;
CREATE INDEX tl_besthaupt_lief ON tl_besthaupt (firma, lief, datum, nr, fil)
;
CREATE INDEX tl_einrehaupt_datum ON tl_einrehaupt (firma, datum, nr, fil)
;
CREATE INDEX tl_einrehaupt_lief ON tl_einrehaupt (firma, lief, datum, nr, fil)
;
CREATE INDEX tl_offerthaupt_datum ON tl_offerthaupt (firma, datum, nr, fil)
;
CREATE INDEX tl_offerthaupt_konto ON tl_offerthaupt (firma, konto, datum, nr, fil)
;
CREATE INDEX ftl_bausteine_liste ON ftl_bausteine (firma, art, stelle, stellebez, id)
;
CREATE INDEX ftl_vorlage_liste ON ftl_vorlage (firma, vorlage, id)
;
CREATE INDEX ftl_faxe_pers ON ftl_faxe (firma, pers, id)
;
