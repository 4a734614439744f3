tk_add_fuzzer(fuzz_downloads fuzz_downloads.cpp tkservices)
# The downloads built into the target itself, so the fuzzer sees their branches.
target_sources(fuzz_downloads PRIVATE
    ${PROJECT_SOURCE_DIR}/src/services/blackboxdownload.cpp
    ${PROJECT_SOURCE_DIR}/src/services/imagedownload.cpp
    ${PROJECT_SOURCE_DIR}/src/services/downloadsink.cpp)
