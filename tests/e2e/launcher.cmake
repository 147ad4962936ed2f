# The built sunmaze from its launcher on, driven with xdotool under a window manager. The display
# lacks 640 x 480: the demo's window covers the screen and shows the picture scaled.
sunmaze_display_test(NAME launcher.e2e_leave SIZE 1920x1080 WM
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher-e2e.sh $<TARGET_FILE:sunmaze> leave-escape leave-cancel leave-close class)
sunmaze_display_test(NAME launcher.e2e_start SIZE 1920x1080 WM
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher-e2e.sh $<TARGET_FILE:sunmaze> start-enter start-row=2:640x480:1920x1080)
# At the display's own size the mode switch is exact.
sunmaze_display_test(NAME launcher.e2e_start_720p SIZE 1280x720 WM
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher-e2e.sh $<TARGET_FILE:sunmaze> start-row=5:1280x720)
