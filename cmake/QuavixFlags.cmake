# Warning, sanitizer and fuzzing flags shared by every target of the project.
if(MSVC)
  add_compile_options(/W4)
  if(QUAVIX_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra)
  if(QUAVIX_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

if(QUAVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Coverage instrumentation for the code under fuzzing; the fuzzer targets
# add libFuzzer's main themselves.
if(QUAVIX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The hardening of Debian's own packages (dpkg-buildflags): checked libc
# calls where the optimiser can see the sizes, stack protection, and a
# read-only GOT once loaded.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
