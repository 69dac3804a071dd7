# The emulator runner: only where libunicorn and the DOS viewer image are
# both built. It puts the real image under every shared scenario.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(UNICORN IMPORTED_TARGET unicorn)
endif()
get_property(ELM_DOS_IMAGE GLOBAL PROPERTY ELM_DOS_IMAGE)
if(UNICORN_FOUND AND ELM_DOS_IMAGE AND TARGET elm_image_builder)
  target_sources(elm_test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/emulator.cpp)
  target_link_libraries(elm_test_support PUBLIC PkgConfig::UNICORN elm_image_builder)
  target_compile_definitions(elm_test_support PUBLIC ELM_HAVE_EMULATOR)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/emulator.cpp APPEND PROPERTY
               COMPILE_DEFINITIONS ELM_DOS_IMAGE="${ELM_DOS_IMAGE}")
  add_dependencies(elm_test_support elm_dos_viewer)
else()
  message(STATUS "libunicorn or the DOS image missing: the real image does not run under the scenarios")
endif()
