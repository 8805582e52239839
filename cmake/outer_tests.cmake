# Tests of the finished program from the outside: browser tests (Node's test runner driving
# Debian's Chromium through playwright-core against `quelvo --servir`) and the desktop window under
# Xvfb. They need the program, so they belong to a tree that builds it.
option(QUELVO_OUTER_TESTS "Register the browser and desktop tests of the program" OFF)

if(QUELVO_OUTER_TESTS AND QUELVO_PROGRAM)
  find_program(QUELVO_NODE node REQUIRED)
  find_program(QUELVO_XVFB_RUN xvfb-run REQUIRED)

  file(GLOB QUELVO_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/*.test.mjs)
  foreach(test_file IN LISTS QUELVO_E2E_TESTS)
    get_filename_component(test_name ${test_file} NAME_WE)
    add_test(NAME e2e_${test_name} COMMAND ${QUELVO_NODE} --test ${test_file}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(e2e_${test_name} PROPERTIES
      ENVIRONMENT "QUELVO_PROGRAM=$<TARGET_FILE:quelvo>" TIMEOUT 300)
  endforeach()

  # Journeys of offices sharing one server, against a private PostgreSQL behind the test gateway.
  add_test(NAME sync_browser
    COMMAND ${QUELVO_NODE} tools/gateway/run_with_backend.mjs --
      ${QUELVO_NODE} --test tests/integration/browser_sync.test.mjs
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(sync_browser PROPERTIES
    ENVIRONMENT "QUELVO_PROGRAM=$<TARGET_FILE:quelvo>" TIMEOUT 300)

  # The crash campaign in its short form; scripts/crash-campaign runs the long one.
  add_test(NAME crash_campaign
    COMMAND ${QUELVO_NODE} tests/crash/campaign.mjs --muertes 30 --filas 1000
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(crash_campaign PROPERTIES
    ENVIRONMENT "QUELVO_PROGRAM=$<TARGET_FILE:quelvo>" TIMEOUT 480)

  add_test(NAME desktop_window
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/window.sh $<TARGET_FILE:quelvo>
      ${CMAKE_BINARY_DIR}/test-artifacts)
  set_tests_properties(desktop_window PROPERTIES TIMEOUT 300)
endif()
