# A calculation makes and frees a great many small objects (strings, rows,
# elements). tcmalloc's allocator serves them with fewer instructions and
# keeps them closer together in memory than the C library's, so the program
# and the benchmarks that measure it link it when it is installed. The
# sanitizer and fuzzing builds keep their own allocators.
option(QLM_TCMALLOC "Link the program and the benchmarks with tcmalloc's allocator when it is installed" ON)

set(QLM_ALLOCATOR_LIBRARY "")
if(QLM_TCMALLOC AND NOT QLM_SANITIZE AND NOT QLM_BUILD_FUZZ)
  # The run-time library is enough: nothing calls it by name, it replaces
  # malloc and operator new by being loaded before the C library.
  find_library(QLM_TCMALLOC_LIBRARY NAMES tcmalloc_minimal libtcmalloc_minimal.so.4)
  if(QLM_TCMALLOC_LIBRARY)
    set(QLM_ALLOCATOR_LIBRARY ${QLM_TCMALLOC_LIBRARY})
    message(STATUS "Allocator: ${QLM_TCMALLOC_LIBRARY}")
  else()
    message(STATUS "Allocator: the C library's (tcmalloc not found; scripts/install-deps installs it)")
  endif()
endif()

function(qlm_link_allocator target)
  if(QLM_ALLOCATOR_LIBRARY)
    # Kept even though no symbol of it is referenced.
    target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" ${QLM_ALLOCATOR_LIBRARY}
                                            "-Wl,--pop-state")
  endif()
endfunction()
