# Every folder of a kit, subsystem, test group or benchmark group that holds a
# CMakeLists.txt is taken in, so a new folder needs no edit of its parent.
macro(vesperin_add_subdirectories)
	file(GLOB _vesperin_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
		${CMAKE_CURRENT_SOURCE_DIR}/*)
	list(SORT _vesperin_children)
	foreach(_child ${_vesperin_children})
		if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
				AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
			add_subdirectory(${_child})
		endif()
	endforeach()
endmacro()

# vesperin_add_test(name SOURCES a.cpp ... LIBS lib ... [NETNS])
# A NETNS test runs every case in a network namespace of its own with only
# loopback up, so cases may bind UDP port 514 side by side.
function(vesperin_add_test name)
	cmake_parse_arguments(T "NETNS" "" "SOURCES;LIBS" ${ARGN})
	add_executable(${name} ${T_SOURCES})
	target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
	if(NOT "${T_SOURCES}" MATCHES "main\\.cpp")
		target_link_libraries(${name} PRIVATE GTest::gtest_main)
	endif()
	# Every test process gets a runtime folder of its own (scripts/test-env).
	if(T_NETNS)
		set_target_properties(${name} PROPERTIES
			CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/test-env;--netns")
	else()
		set_target_properties(${name} PROPERTIES
			CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/test-env")
	endif()
	gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# vesperin_add_fuzzer(name [APP] SOURCES a.cpp ... LIBS lib ...)
# An APP target runs the program's application object: it links the host of
# fuzz/support (its own main) and the program's resources.
function(vesperin_add_fuzzer name)
	cmake_parse_arguments(F "APP" "" "SOURCES;LIBS" ${ARGN})
	add_executable(${name} ${F_SOURCES})
	target_link_libraries(${name} PRIVATE ${F_LIBS})
	if(F_APP)
		target_link_libraries(${name} PRIVATE vesperin_fuzz_app_host)
		vesperin_add_resources(${name} FILE resources/Vesperin.resources)
	else()
		target_link_options(${name} PRIVATE -fsanitize=fuzzer)
	endif()
	set_property(GLOBAL APPEND PROPERTY VESPERIN_FUZZERS ${name})
endfunction()

# vesperin_add_resources(target FILE resources/Program.resources)
# Compiles a resource list (format in src/platform/rescomp/ResourceList.h;
# a relative FILE is taken from the project's root) into the target, where
# BApplication::AppResources() and BResources on the program's own file
# find them.
function(vesperin_add_resources target)
	cmake_parse_arguments(R "" "FILE" "" ${ARGN})
	if(NOT R_FILE)
		message(FATAL_ERROR "vesperin_add_resources(${target}) needs FILE")
	endif()
	get_filename_component(_list ${R_FILE} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
	get_filename_component(_name ${R_FILE} NAME_WE)
	set(_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${_name}_resources.cpp)
	add_custom_command(OUTPUT ${_source}
		COMMAND vp_rescomp ${_list} ${_source} ${_source}.d
		DEPENDS vp_rescomp ${_list}
		DEPFILE ${_source}.d
		COMMENT "Compiling the resources of ${target}"
		VERBATIM)
	target_sources(${target} PRIVATE ${_source})
	target_link_libraries(${target} PRIVATE vp_storage)
endfunction()
