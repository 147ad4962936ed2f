# End-to-end runs of the built demo: through the launcher into the demo window and out again.
set(DEMO_E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
sunmaze_display_test(NAME e2e.demo_escape SIZE 1920x1080 WM
                     COMMAND bash ${DEMO_E2E_DIR}/demo_escape.sh $<TARGET_FILE:sunmaze> Escape)
# Without a window manager: openbox keeps Alt+Escape for itself.
sunmaze_display_test(NAME e2e.demo_alt_escape SIZE 1920x1080
                     COMMAND bash ${DEMO_E2E_DIR}/demo_escape.sh $<TARGET_FILE:sunmaze> alt+Escape)
foreach(way close SIGINT SIGTERM SIGHUP SIGQUIT windowclose)
  sunmaze_display_test(NAME e2e.demo_ends_on_${way} SIZE 1920x1080 WM
                       COMMAND bash ${DEMO_E2E_DIR}/demo_ways_out.sh $<TARGET_FILE:sunmaze> ${way})
endforeach()
# The waiting loop's main thread may want the processor at most half as long as a never-waiting
# loop's, frames paced the same.
sunmaze_display_test(NAME e2e.demo_idle_between_frames SIZE 1920x1080 WM
                     COMMAND bash ${DEMO_E2E_DIR}/demo_idle.sh $<TARGET_FILE:sunmaze> 0.5)
