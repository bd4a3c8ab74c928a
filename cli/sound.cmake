# Sound and sharing: the RTTTL, WAV and MIDI writers of quavix-convert.
add_library(sound STATIC midi.cc midi.h outfile.cc outfile.h rtttl.cc rtttl.h wav.cc wav.h)
target_include_directories(sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sound PUBLIC converter)

if(QUAVIX_TESTS)
  add_executable(sound_test midi_test.cc outfile_test.cc rtttl_test.cc wav_test.cc)
  target_link_libraries(sound_test PRIVATE sound GTest::gtest_main)
  gtest_discover_tests(sound_test)
endif()
