# The dryer picture window: the picture of the dryer and the status columns drawn over it.
add_library(orvane_views_picture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dryer_pic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_columns.cpp
)
orvane_warnings(orvane_views_picture)
target_link_libraries(orvane_views_picture PUBLIC orvane_shell)

if(ORVANE_BUILD_TESTS)
  orvane_test(views_picture_test QT
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/dryer_pic_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/status_columns_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/dryer_pic_screenshot_test.cpp
              LIBS orvane_views_picture orvane_app
              LABELS views)
  target_compile_definitions(views_picture_test PRIVATE
                             ORVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()

if(ORVANE_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()
if(ORVANE_BUILD_BENCH AND TARGET benchmark::benchmark)
  add_executable(dryer_pic_bench ${CMAKE_CURRENT_LIST_DIR}/dryer_pic_bench.cpp)
  orvane_warnings(dryer_pic_bench)
  target_link_libraries(dryer_pic_bench PRIVATE orvane_views_picture orvane_resources
                                                benchmark::benchmark Qt6::Gui)
endif()
