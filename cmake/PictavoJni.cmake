# The JDK's JNI headers and JVM library (Debian's openjdk). The Android bridge of the game
# compiles against jni.h; the platform tests start an in-process JVM from libjvm.
# Sets PICTAVO_JNI_INCLUDE_DIRS, PICTAVO_JVM_LIBRARY and PICTAVO_JAVAC when found.
if(NOT PICTAVO_JAVA_HOME)
  find_program(PICTAVO_JAVAC_PROGRAM javac)
  if(PICTAVO_JAVAC_PROGRAM)
    get_filename_component(_pictavo_javac_real ${PICTAVO_JAVAC_PROGRAM} REALPATH)
    get_filename_component(_pictavo_java_bin ${_pictavo_javac_real} DIRECTORY)
    get_filename_component(PICTAVO_JAVA_HOME ${_pictavo_java_bin} DIRECTORY)
  endif()
endif()
find_path(PICTAVO_JNI_INCLUDE jni.h
  HINTS ${PICTAVO_JAVA_HOME}/include ${JAVA_INCLUDE_PATH} /usr/lib/jvm/default-java/include)
find_path(PICTAVO_JNI_MD_INCLUDE jni_md.h
  HINTS ${PICTAVO_JAVA_HOME}/include/linux ${JAVA_INCLUDE_PATH2} /usr/lib/jvm/default-java/include/linux)
if(CMAKE_CROSSCOMPILING AND PICTAVO_DEBIAN_ARCH)
  # The headers are the host JDK's (the same for every Linux processor); the VM the tests
  # start must be the target's: Debian's openjdk for that architecture, installed beside the
  # host's (openjdk-17-jre-headless:arm64).
  file(GLOB _pictavo_target_jvm_dirs /usr/lib/jvm/java-*-openjdk-${PICTAVO_DEBIAN_ARCH}/lib/server)
  find_library(PICTAVO_JVM_LIBRARY jvm PATHS ${_pictavo_target_jvm_dirs} NO_DEFAULT_PATH)
else()
  find_library(PICTAVO_JVM_LIBRARY jvm
    HINTS ${PICTAVO_JAVA_HOME}/lib/server ${PICTAVO_JAVA_HOME}/jre/lib/server /usr/lib/jvm/default-java/lib/server)
endif()
find_program(PICTAVO_JAVAC javac HINTS ${PICTAVO_JAVA_HOME}/bin)
if(PICTAVO_JNI_INCLUDE AND PICTAVO_JNI_MD_INCLUDE)
  set(PICTAVO_JNI_INCLUDE_DIRS ${PICTAVO_JNI_INCLUDE} ${PICTAVO_JNI_MD_INCLUDE})
endif()
