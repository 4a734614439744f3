#pragma once

namespace tk {

// The registry's tables, the same statements on SQLite and PostgreSQL: only
// types and clauses both know. Times are milliseconds since the epoch (UTC);
// `seq` orders records written in the same millisecond; `changed_fields` is
// the text of changetext.h.
inline constexpr const char *RegistryTables[] = {
    "CREATE TABLE IF NOT EXISTS schema_version ("
    " id INTEGER PRIMARY KEY,"
    " version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS records ("
    " id TEXT PRIMARY KEY,"
    " seq BIGINT NOT NULL,"
    " time_ms BIGINT NOT NULL,"
    " station TEXT,"
    " tool_version TEXT,"
    " port TEXT,"
    " imei TEXT,"
    " firmware TEXT,"
    " result TEXT NOT NULL,"
    " reason TEXT,"
    " template_name TEXT,"
    " template_hash TEXT,"
    " target_hash TEXT,"
    " crc_before INTEGER NOT NULL,"
    " crc_after INTEGER NOT NULL,"
    " backup_path TEXT,"
    " changed_fields TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS records_time ON records (time_ms, seq)",
    "CREATE INDEX IF NOT EXISTS records_imei_time ON records (imei, time_ms, seq)",
    "CREATE INDEX IF NOT EXISTS records_seq ON records (seq)",
};

inline constexpr const char *RecordColumns =
    "id, time_ms, station, tool_version, port, imei, firmware, result, reason, template_name,"
    " template_hash, target_hash, crc_before, crc_after, backup_path, changed_fields";

// The next `seq` is one look-up in its index.
inline constexpr const char *InsertRecord =
    "INSERT INTO records (seq, id, time_ms, station, tool_version, port, imei, firmware, result,"
    " reason, template_name, template_hash, target_hash, crc_before, crc_after, backup_path,"
    " changed_fields)"
    " VALUES ((SELECT COALESCE(MAX(seq), 0) + 1 FROM records),"
    " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
    " ON CONFLICT (id) DO NOTHING";

// Version 1 kept a row per changed field in a table of its own; version 2
// folds them into the record. Run in one transaction, with each record's
// text set in between.
inline constexpr const char *UpgradeFrom1Start[] = {
    "ALTER TABLE records ADD COLUMN changed_fields TEXT NOT NULL DEFAULT ''",
    "CREATE INDEX IF NOT EXISTS records_seq ON records (seq)",
};
inline constexpr const char *UpgradeFrom1Changes =
    "SELECT record_id, name, before_value, after_value, secret FROM changes"
    " ORDER BY record_id, ordinal";
inline constexpr const char *UpgradeFrom1SetChanges =
    "UPDATE records SET changed_fields = ? WHERE id = ?";
inline constexpr const char *UpgradeFrom1Drop = "DROP TABLE changes";
inline constexpr const char *UpgradeFrom1Version =
    "UPDATE schema_version SET version = 2 WHERE id = 1 AND version = 1";

} // namespace tk
