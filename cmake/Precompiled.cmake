# Qt's headers are most of what each of our sources compiles. They are parsed once per build
# and kind of target, into a precompiled header that every target of that kind reuses:
#   core     Qt::Core only: the logic library, the host layer's core, the installer's logic,
#            the virtual device and the medium's tools
#   widgets  the windows and the programs
#   tests    the tests' own code (kxt_test_code): the widgets' headers and QtTest
# A target takes its kind's header with kxt_precompiled(<kind> <targets>...). The owner of each
# header links the same Qt modules as the targets of its kind, so both compile with the same
# definitions and flags. GCC refuses a header built otherwise, and CMake's -Winvalid-pch makes
# that a warning, an error in CI.
option(KXT_PCH "Precompile Qt's headers once per build" ON)

set(kxt_pch_core_headers
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
    <QHash> <QList> <QLocale> <QObject> <QProcess> <QRegularExpression> <QSet> <QString>
    <QStringList> <QTemporaryDir> <QTimer> <QUrl> <functional> <memory> <optional> <stdexcept>)
set(kxt_pch_widgets_headers ${kxt_pch_core_headers}
    <QApplication> <QCheckBox> <QLabel> <QLineEdit> <QListWidget> <QPixmap> <QPlainTextEdit>
    <QPushButton> <QScrollBar> <QWidget>)

set(kxt_pch_tests_headers ${kxt_pch_widgets_headers} <QTest>)

if(KXT_PCH)
    foreach(kind core widgets tests)
        add_library(kxt_pch_${kind} STATIC ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
        set_target_properties(kxt_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
        target_precompile_headers(kxt_pch_${kind} PRIVATE ${kxt_pch_${kind}_headers})
    endforeach()
    target_link_libraries(kxt_pch_core PRIVATE kxt_config Qt6::Core)
    target_link_libraries(kxt_pch_widgets PRIVATE kxt_config Qt6::Widgets)
    target_link_libraries(kxt_pch_tests PRIVATE kxt_config Qt6::Widgets Qt6::Test)
endif()

function(kxt_precompiled kind)
    if(NOT KXT_PCH)
        return()
    endif()
    foreach(target ${ARGN})
        target_precompile_headers(${target} REUSE_FROM kxt_pch_${kind})
        # The moc output of a test or a program is often empty; loading the header would cost
        # it more than it saves.
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
endfunction()

# The tests' own code: compiled with KXT_TEST_CODE_FLAGS, outside the sanitizers' checks (see
# kxt_config), with QtTest precompiled. QtTest's headers test two definitions that Qt names
# after each test's folder; only QFINDTESTDATA reads them, which no test uses, so every test
# gets the same ones and can share one header.
function(kxt_test_code_flags target)
    set_target_properties(${target} PROPERTIES
        KXT_TEST_CODE ON
        QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
    target_compile_options(${target} PRIVATE ${KXT_TEST_CODE_FLAGS} -UQT_TESTCASE_SOURCEDIR)
endfunction()

function(kxt_test_code)
    foreach(target ${ARGN})
        kxt_test_code_flags(${target})
    endforeach()
    kxt_precompiled(tests ${ARGN})
endfunction()

if(KXT_PCH)
    kxt_test_code_flags(kxt_pch_tests)
endif()
