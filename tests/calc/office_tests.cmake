# The extension in a real headless Calc: every formula of tests/data/formulas against the command
# line (and those with arrays again with the arrays in cells), the wizard texts of every
# function, and the .ods/.xlsx round trip. Registered when
# LibreOffice (soffice) and Debian's python3-uno are installed; each test starts a private office
# of its own, so they take a lock and never run two offices at once.
find_program(QUENTAX_SOFFICE soffice)
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import uno"
  RESULT_VARIABLE quentax_python_uno OUTPUT_QUIET ERROR_QUIET)
if(QUENTAX_SOFFICE AND quentax_python_uno EQUAL 0)
  set(quentax_office_tests calc_replay calc_ranges calc_wizard calc_roundtrip)
  add_test(NAME calc_replay
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/calc/calc_replay_test.py
            $<TARGET_FILE:quentax> ${CMAKE_SOURCE_DIR}/tests/data/formulas ${calc_oxt})
  add_test(NAME calc_ranges
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/calc/calc_ranges_test.py
            $<TARGET_FILE:quentax> ${CMAKE_SOURCE_DIR}/tests/data/formulas ${calc_oxt})
  add_test(NAME calc_wizard
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/calc/calc_wizard_test.py
            $<TARGET_FILE:quentax> ${calc_oxt})
  add_test(NAME calc_roundtrip
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/calc/calc_roundtrip_test.py
            $<TARGET_FILE:quentax> ${CMAKE_SOURCE_DIR}/tests/data/formulas ${calc_oxt})
  set_tests_properties(${quentax_office_tests} PROPERTIES TIMEOUT 600 RESOURCE_LOCK soffice
    ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
else()
  message(STATUS "Calc tests in a headless office skipped: soffice or python3-uno is not installed")
endif()
