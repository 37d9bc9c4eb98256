# The hardening a distribution builds its packages with (Debian's dpkg-buildflags with
# hardening=+all; the compiler already makes position-independent programs): stack
# protector, fortified libc calls and a read-only, resolved-at-start global offset table.
# The sanitizer and fuzzer builds go without: their run-time libraries replace the same calls.
if(NOT (LV_SANITIZE OR LV_TSAN OR LV_FUZZ OR EMSCRIPTEN))
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortification needs the optimiser; a Debug build would only warn about it.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
