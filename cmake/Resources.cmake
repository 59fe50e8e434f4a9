# The global resource block: generated from resources/ into the build folder at build time
# and compiled into the library.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(YOMBREL_RESOURCE_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/resources/global.xml)
file(GLOB YOMBREL_RESOURCE_IMAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/images/*.png)
set(YOMBREL_RESOURCE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/YGlobalResources.cpp)

add_custom_command(
  OUTPUT ${YOMBREL_RESOURCE_SOURCE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/gen-resources.py
          ${YOMBREL_RESOURCE_MANIFEST} ${YOMBREL_RESOURCE_SOURCE}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/gen-resources.py ${YOMBREL_RESOURCE_MANIFEST} ${YOMBREL_RESOURCE_IMAGES}
  COMMENT "Generating the global resource block"
  VERBATIM)

target_sources(ystartup PRIVATE ${YOMBREL_RESOURCE_SOURCE})
