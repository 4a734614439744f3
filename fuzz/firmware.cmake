tk_add_fuzzer(fuzz_firmwaretag fuzz_firmwaretag.cpp tkservices)
# The checks built into the target itself, so the fuzzer sees their branches.
target_sources(fuzz_firmwaretag PRIVATE ${PROJECT_SOURCE_DIR}/src/services/firmwarefile.cpp)
