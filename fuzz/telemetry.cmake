tk_add_fuzzer(fuzz_telemetry fuzz_telemetry.cpp tkservices)
# The decoders built into the target itself, so the fuzzer sees their branches.
target_sources(fuzz_telemetry PRIVATE
    ${PROJECT_SOURCE_DIR}/src/services/telemetryrecord.cpp
    ${PROJECT_SOURCE_DIR}/src/services/telemetryview.cpp
    ${PROJECT_SOURCE_DIR}/src/services/telemetryfields.cpp
    ${PROJECT_SOURCE_DIR}/src/services/telemetryhistory.cpp)
