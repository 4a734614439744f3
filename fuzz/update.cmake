tk_add_fuzzer(fuzz_versionfile fuzz_versionfile.cpp tkupdate)
# The rules under test built into the target itself, so the fuzzer sees their branches.
target_sources(fuzz_versionfile PRIVATE ${PROJECT_SOURCE_DIR}/src/update/versionrules.cpp)
