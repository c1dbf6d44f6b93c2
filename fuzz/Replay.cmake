# Replays of the fuzz corpus as plain tests: each fuzz target linked with a small main instead
# of libFuzzer, so any compiler builds them and the asan preset runs them under the sanitizers.
# Each replays its folder of fuzz/corpus/ and the shipped files of that format.
set(PARKWAY_FUZZ_TARGETS scene project script run)
set(PARKWAY_FUZZ_INPUTS_scene ${CMAKE_SOURCE_DIR}/fuzz/corpus/scene ${CMAKE_SOURCE_DIR}/content/scenes
  ${CMAKE_SOURCE_DIR}/content/prefabs)
set(PARKWAY_FUZZ_INPUTS_project ${CMAKE_SOURCE_DIR}/fuzz/corpus/project ${CMAKE_SOURCE_DIR}/content/project.json)
set(PARKWAY_FUZZ_INPUTS_script ${CMAKE_SOURCE_DIR}/fuzz/corpus/script ${CMAKE_SOURCE_DIR}/tests/scenarios)
# Scripts executed, not only parsed: its own corpus only (the scenarios run as tests already).
set(PARKWAY_FUZZ_INPUTS_run ${CMAKE_SOURCE_DIR}/fuzz/corpus/run)
foreach(target ${PARKWAY_FUZZ_TARGETS})
  add_executable(${target}_replay ${CMAKE_SOURCE_DIR}/fuzz/${target}_fuzz.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${target}_replay PRIVATE parkway_all parkway_runner)
  target_include_directories(${target}_replay PRIVATE ${CMAKE_SOURCE_DIR}/apps)
  target_compile_definitions(${target}_replay PRIVATE PARKWAY_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
  add_test(NAME fuzz.replay.${target} COMMAND ${target}_replay ${PARKWAY_FUZZ_INPUTS_${target}})
endforeach()
