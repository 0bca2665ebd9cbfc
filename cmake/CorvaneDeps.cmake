# Third-party packages, all from Debian.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network DBus)
if(NOT CORVANE_FUZZ)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets Charts Svg SvgWidgets Test)
  find_package(Qt6 QUIET COMPONENTS WebEngineWidgets)
endif()
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain REQUIRED)
find_package(PahoMqttCpp REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(ZXing QUIET)
if(NOT CORVANE_FUZZ)
  # Qt Test without the per-program test-case paths it would define (no test
  # reads them): with them, no two test programs could share a precompiled
  # header.
  add_library(corvane_qt_test INTERFACE)
  target_link_libraries(corvane_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(corvane_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(corvane_qt_test INTERFACE QT_TESTLIB_LIB)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

set(CMAKE_AUTOMOC ON)
