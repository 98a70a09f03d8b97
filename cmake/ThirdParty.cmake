# easylogging++ comes as a source file from Debian's libeasyloggingpp-dev and is
# compiled into the library once. Its settings must be the same for every
# translation unit that includes its header, so they are set on the target.
find_path(EASYLOGGINGPP_INCLUDE_DIR easylogging++.h REQUIRED)
find_file(EASYLOGGINGPP_SOURCE easylogging++.cc PATHS ${EASYLOGGINGPP_INCLUDE_DIR} REQUIRED NO_DEFAULT_PATH)
# In this release performance tracking, the crash log and thread safety are
# opt-in (ELPP_FEATURE_PERFORMANCE_TRACKING, ELPP_FEATURE_CRASH_LOG,
# ELPP_THREAD_SAFE): leaving them undefined keeps all three out. The
# definitions below only name the default log file, keep the CHECK macros out
# of our sources and make sure no default crash handler is installed.
set(CVN_EASYLOGGINGPP_DEFINITIONS
  ELPP_DEFAULT_LOG_FILE="reportlog.log"
  ELPP_NO_CHECK_MACROS
  ELPP_DISABLE_DEFAULT_CRASH_HANDLING)
target_sources(cvn_objects PRIVATE ${EASYLOGGINGPP_SOURCE})
# Third-party code: its own warnings are not ours to fix.
set_source_files_properties(${EASYLOGGINGPP_SOURCE} PROPERTIES COMPILE_OPTIONS "-w")
target_include_directories(cvn_objects SYSTEM PRIVATE ${EASYLOGGINGPP_INCLUDE_DIR})
target_compile_definitions(cvn_objects PRIVATE ${CVN_EASYLOGGINGPP_DEFINITIONS})
