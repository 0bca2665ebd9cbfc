# Common compile settings and the test helper.

function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  corvane_unity(${target})
endfunction()

# With CORVANE_UNITY, the C++ sources a target has so far are compiled in
# batches of at most 32 files, one part of the tree at a time: a top folder
# (controllers, widgets, services, ...) or, under views, one page set, with
# its subfolders in order. Much of what a small batch costs is what its files
# share (the templates they instantiate, the inline code emitted again in each
# object): in batches of one folder each the libraries took about a third more
# to compile. A file-local name (in an anonymous namespace) is therefore
# unique within its part of the tree, and a file-scope using-directive reaches
# the files after it in the batch. A test program's files batch together
# whatever subfolder they sit in. A file that cannot share a batch takes
# SKIP_UNITY_BUILD_INCLUSION. Every target that takes the common
# warnings takes this too. CORVANE_UNITY_TESTS (CI) batches only the targets
# under tests/: the libraries, the app and the tools are then compiled file by
# file, so a file that misses an include fails there as in a plain build.
function(corvane_unity target)
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT CORVANE_UNITY AND NOT (CORVANE_UNITY_TESTS AND here MATCHES "^tests(/|$)"))
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Every file of a batch counts as a header to GCC: anonymous-namespace
    # types in a coroutine frame or a class would warn.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(folder ${path} DIRECTORY)
    if(here MATCHES "^tests(/|$)")
      # A test program's files sit in folders of its own (one a family) and
      # still compile as one batch: each keeps its names in a namespace of its own.
      set(folder ${CMAKE_CURRENT_SOURCE_DIR})
    else()
      file(RELATIVE_PATH part ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
      if(part MATCHES "^(views/[^/]+|[^/]+)")
        set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1})
      endif()
    endif()
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / 32")
    math(EXPR count_${key} "${count_${key}} + 1")
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}_${batch}" group)
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()

# Precompiled headers shared by every target that links Qt: one list, so that
# test targets can reuse the library's PCH instead of building their own.
# The JSON library is in it too: over a hundred files of the core and the UI
# use it, and it is the largest header most of them parse; through
# platform/json_instances.h, so that they use its one instantiation. The
# sanitizer build compiles few of its users: they instantiate only what each
# calls (a tenth of the time the whole instantiation takes there).
if(CORVANE_FUZZ)
  set(CORVANE_JSON_PCH <nlohmann/json.hpp>)
else()
  set(CORVANE_JSON_PCH <platform/json_instances.h>)
endif()
set(CORVANE_CORE_PCH
  <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap>
  <QDateTime> <QTimer> <QPointer> <QDebug>
  <memory> <functional> <optional> <vector> <string> <map> ${CORVANE_JSON_PCH}
  <coroutine> <QCoro/QCoroTask>)
set(CORVANE_UI_PCH ${CORVANE_CORE_PCH} <QWidget> <QLabel> <QPushButton> <QBoxLayout> <QPainter>)
# The test programs' headers (test frameworks, the widget and signal
# helpers): built once on each of the two test entry libraries and reused by
# every test program, which otherwise parses them again in each batch. The
# fixtures most tests include (peers, stores, waits) and the core headers they
# bring are in it too: parsing them and instantiating what they use was a
# third of what a test file costs alone (the include check compiles each one
# so). A test still names what it uses; the plain build takes the same header.
set(CORVANE_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy> <QCoreApplication> <QEventLoop>
  <QTemporaryDir> <QFile> <QDir> <QJsonDocument> <QJsonObject> <QJsonArray> <QUrl>
  <QCoro/QCoroSignal> <translations/app_translations.h> <platform/registry.h> <platform/router.h>
  <models/device_model.h> <services/storage_service.h> <services/mqtt_message_service.h> <services/api_service.h>
  <controllers/device_controller.h> <support/coro.h> <support/toast_recorder.h> <support/temp_storage.h>
  <support/fake_service_fixture.h> <support/live_peers.h>)
set(CORVANE_TEST_CORE_PCH ${CORVANE_CORE_PCH} ${CORVANE_TEST_PCH})
set(CORVANE_TEST_UI_PCH ${CORVANE_UI_PCH} ${CORVANE_TEST_PCH} <QApplication> <QTableView> <QAbstractItemModel>
  <QLineEdit> <QComboBox> <QSlider> <QDialog> <QScrollArea> <QStackedWidget> <QCheckBox>)

# corvane_add_test(NAME name SOURCES a.cpp b.cpp [LIBS ...] [UI] [XVFB] [ENV K=V ...] [LABELS ...] [TIMEOUT s]
#                  [COST s])
# One executable per area; every GoogleTest case becomes its own ctest entry.
# Widget tests (UI) get a QApplication under the offscreen platform, set per test;
# XVFB ones run (listing included) on a private X server through scripts/with-xvfb,
# for what only a real window system shows.
# COST: about how many seconds each case takes, where that is long; ctest
# starts the costliest cases first, so that a long one does not end the run alone.
function(corvane_add_test)
  cmake_parse_arguments(T "UI;SERIAL;XVFB" "NAME;TIMEOUT;COST" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_XVFB)
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/with-xvfb)
  endif()
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE corvane_test_support_ui ${T_LIBS})
    target_precompile_headers(${T_NAME} REUSE_FROM corvane_test_support_ui)
  else()
    target_link_libraries(${T_NAME} PRIVATE corvane_test_main ${T_LIBS})
    target_precompile_headers(${T_NAME} REUSE_FROM corvane_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock Qt6::Test)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  corvane_warnings(${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The environment of every case. ctest's ENVIRONMENT property does not survive
  # gtest_discover_tests as a list, so the test program sets these itself at
  # start (an outer environment wins).
  # Every peer of a test is on this machine: the hosts default to loopback.
  set(env QT_QPA_PLATFORM=offscreen CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          CORVANE_BINARY_DIR=${PROJECT_BINARY_DIR} ${T_ENV}
          CORVANE_SERVICE_HOST=127.0.0.1 CORVANE_BROKER_HOST=127.0.0.1 CORVANE_TEST_HOST=127.0.0.1
          CORVANE_WEB_HOST=127.0.0.1)
  list(JOIN env "\n" env_lines)
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cpp)
  file(CONFIGURE OUTPUT ${env_file}
    CONTENT "const char* corvaneTestEnvironment() { return R\"CORVANEENV(@env_lines@)CORVANEENV\"; }\n" @ONLY)
  target_sources(${T_NAME} PRIVATE ${env_file})
  # Loading the test headers' precompiled image costs seconds a file: the
  # environment string and the test's moc file (empty: a test's classes are
  # moc'ed into its own sources) compile in a blink without it.
  set_source_files_properties(${env_file} ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  # Listed when ctest starts, not after each link: running a just-linked
  # program during a parallel build can fail with "Text file busy".
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
