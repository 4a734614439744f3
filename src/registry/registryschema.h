#pragma once

namespace tk {

// The registry's tables, the same statements on SQLite and PostgreSQL: only
// types and clauses both know. Times are milliseconds since the epoch (UTC);
// `seq` orders records written in the same millisecond.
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
    " backup_path TEXT)",
    "CREATE INDEX IF NOT EXISTS records_time ON records (time_ms, seq)",
    "CREATE INDEX IF NOT EXISTS records_imei_time ON records (imei, time_ms, seq)",
    "CREATE TABLE IF NOT EXISTS changes ("
    " record_id TEXT NOT NULL,"
    " ordinal INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " before_value TEXT,"
    " after_value TEXT,"
    " secret INTEGER NOT NULL,"
    " PRIMARY KEY (record_id, ordinal))",
};

inline constexpr const char *RecordColumns =
    "id, time_ms, station, tool_version, port, imei, firmware, result, reason, template_name,"
    " template_hash, target_hash, crc_before, crc_after, backup_path";

// The casts let PostgreSQL know each value's type in a SELECT list.
inline constexpr const char *InsertRecord =
    "INSERT INTO records (seq, id, time_ms, station, tool_version, port, imei, firmware, result,"
    " reason, template_name, template_hash, target_hash, crc_before, crc_after, backup_path)"
    " SELECT COALESCE(MAX(seq), 0) + 1, CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS TEXT),"
    " CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT),"
    " CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS INTEGER),"
    " CAST(? AS INTEGER), CAST(? AS TEXT)"
    " FROM records WHERE true ON CONFLICT (id) DO NOTHING";

inline constexpr const char *InsertChange =
    "INSERT INTO changes (record_id, ordinal, name, before_value, after_value, secret)"
    " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (record_id, ordinal) DO NOTHING";

} // namespace tk
