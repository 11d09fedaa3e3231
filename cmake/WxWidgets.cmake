# CMake 3.25 has no wxWidgets::wxWidgets target: wrap what FindwxWidgets gives
# into an INTERFACE library that only the wx host and the executable link.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS aui html net core base)
add_library(qlm_wxwidgets INTERFACE)
target_include_directories(qlm_wxwidgets SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(qlm_wxwidgets INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(qlm_wxwidgets INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(qlm_wxwidgets INTERFACE ${wxWidgets_LIBRARIES})
