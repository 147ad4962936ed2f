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
sunmaze_display_test(NAME e2e.demo_idle_between_frames SIZE 1920x1080 WM
                     COMMAND bash ${DEMO_E2E_DIR}/demo_idle.sh $<TARGET_FILE:sunmaze> 0.6)
# Sizes the display lacks: scaled over the whole screen, with and without a window manager.
sunmaze_display_test(NAME e2e.demo_scaled_640x480 SIZE 1920x1080 WM
                     COMMAND bash ${DEMO_E2E_DIR}/demo_scaled.sh $<TARGET_FILE:sunmaze> 2 640 480)
sunmaze_display_test(NAME e2e.demo_scaled_2560x1600 SIZE 1920x1080
                     COMMAND bash ${DEMO_E2E_DIR}/demo_scaled.sh $<TARGET_FILE:sunmaze> 22 2560 1600)
# Under weston (its x11 back end on the virtual display, Xwayland for the launcher), through both of
# SDL's video drivers: sizes below, at and above the output's own.
foreach(driver x11 wayland)
  sunmaze_display_test(NAME e2e.demo_weston_${driver} SIZE 1280x720
                       COMMAND bash ${DEMO_E2E_DIR}/demo_weston.sh $<TARGET_FILE:sunmaze> ${driver}
                               4:800x600 5:1280x720 17:1920x1080)
endforeach()
