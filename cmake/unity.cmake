# Sources compiled on their own instead of in a unity batch: their file-local names (helpers,
# constants, fixtures) are also defined by a neighbour in the same target, or, for the pixel
# kernels, each file defines the same functions for another instruction set. A file that
# starts to clash can be added here, or its local name renamed.
function(lv_outside_unity_batches target)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

lv_outside_unity_batches(lv_persist src/persist/debug_settings.cpp)
lv_outside_unity_batches(lv_graphics src/graphics/image_archive.cpp
  src/graphics/pixel_kernels_scalar.cpp src/graphics/pixel_kernels_sse2.cpp
  src/graphics/pixel_kernels_avx2.cpp)
lv_outside_unity_batches(lv_authoring src/authoring/scenario_assembler.cpp)
# Their threadless twins stand in for them in test_audio_without_threads.
if(LV_THREADS)
  lv_outside_unity_batches(lv_audio src/audio/sound_stream_worker.cpp src/audio/multimedia_timer.cpp)
endif()
lv_outside_unity_batches(lv_dialogs src/dialogs/settings_dialog.cpp src/dialogs/version_dialog.cpp)
if(TARGET lv_sample_generator)
  lv_outside_unity_batches(lv_sample_generator sample/generator/interface.cpp
    sample/generator/scenery.cpp sample/generator/sound.cpp)
endif()
if(LV_BUILD_TESTS)
  lv_outside_unity_batches(test_audio tests/audio/midi_sequencer_test.cpp
    tests/audio/sound_stream_test.cpp)
  lv_outside_unity_batches(test_dialogs tests/dialogs/settings_dialog_test.cpp)
  lv_outside_unity_batches(test_extras tests/extras/music_room_test.cpp)
  lv_outside_unity_batches(test_persist tests/persist/system_data_test.cpp)
  lv_outside_unity_batches(test_text tests/text/word_wrap_test.cpp)
  lv_outside_unity_batches(test_game tests/game/pad_run_test.cpp tests/game/save_load_test.cpp
    tests/game/settings_dialog_run_test.cpp)
endif()
