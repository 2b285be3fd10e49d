include_guard(GLOBAL)

# kel_java_classes(TARGET name SOURCE_DIR dir OUTPUT_DIR dir [CLASSPATH dirs...] [DEPENDS targets...]):
# compiles every .java under SOURCE_DIR with javac into OUTPUT_DIR, as target NAME.
# DEPENDS names other kel_java_classes targets whose classes are on CLASSPATH.
find_package(Java 17 REQUIRED COMPONENTS Development)

function(kel_java_classes)
  cmake_parse_arguments(K "" "TARGET;SOURCE_DIR;OUTPUT_DIR" "CLASSPATH;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${K_SOURCE_DIR}/*.java)
  set(classpath_args)
  if(K_CLASSPATH)
    list(JOIN K_CLASSPATH ":" joined)
    set(classpath_args -classpath ${joined})
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${K_TARGET}.stamp)
  # Recompile when the classes we compile against change, not only when they are first built.
  set(depend_stamps)
  foreach(dep ${K_DEPENDS})
    get_target_property(dep_stamp ${dep} KEL_JAVA_STAMP)
    list(APPEND depend_stamps ${dep_stamp})
  endforeach()
  # A clean folder each time, so a removed .java leaves no class behind.
  # -J-XX:-UsePerfData: javac's VM leaves no hsperfdata_<user> in /tmp.
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${K_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${K_OUTPUT_DIR}
    COMMAND ${Java_JAVAC_EXECUTABLE} -J-XX:-UsePerfData --release 17 -encoding UTF-8 -Xlint:all -Werror
            ${classpath_args} -d ${K_OUTPUT_DIR} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${depend_stamps}
    COMMENT "javac ${K_TARGET}"
    VERBATIM)
  add_custom_target(${K_TARGET} ALL DEPENDS ${stamp})
  set_property(TARGET ${K_TARGET} PROPERTY KEL_JAVA_STAMP ${stamp})
  if(K_DEPENDS)
    add_dependencies(${K_TARGET} ${K_DEPENDS})
  endif()
endfunction()
