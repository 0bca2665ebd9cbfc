# Third-party packages, all from Debian.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network DBus)
if(NOT CORVANE_FUZZ)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets Charts Svg SvgWidgets Test)
  find_package(Qt6 QUIET COMPONENTS WebEngineWidgets)
  # The camera's QR scanning and the Bluetooth LE search; without them the
  # scanners report "not available".
  find_package(Qt6 QUIET COMPONENTS Multimedia Bluetooth)
endif()
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The broker link, the device simulator and the test devices.
pkg_check_modules(MOSQUITTO REQUIRED IMPORTED_TARGET libmosquitto)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(ZXing QUIET)
if(NOT CORVANE_FUZZ)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

set(CMAKE_AUTOMOC ON)
# AUTOMOC runs moc through a wrapper that keeps only the project's own
# folders in moc's path (see cmake/moc-wrapper.sh.in): the same classes in a
# tenth of the time.
get_target_property(CORVANE_MOC_REAL Qt6::moc IMPORTED_LOCATION)
if(NOT CORVANE_MOC_REAL)
  get_target_property(CORVANE_MOC_REAL Qt6::moc LOCATION)
endif()
if(CORVANE_MOC_REAL AND CMAKE_HOST_UNIX)
  set(CORVANE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
  set(CORVANE_BINARY_DIR ${CMAKE_BINARY_DIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-wrapper.sh.in ${CMAKE_BINARY_DIR}/moc-wrapper.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  foreach(config "" _DEBUG _RELEASE _RELWITHDEBINFO _MINSIZEREL _NONE)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION${config} ${CMAKE_BINARY_DIR}/moc-wrapper.sh)
  endforeach()
endif()
