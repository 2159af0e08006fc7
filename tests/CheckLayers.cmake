# Each layer of src/ includes only the layers below it:
#   data, platform < models < views < picking < shell;  models < update;
#   data, platform, models < ui < shell/win.
# Run as: cmake -DSRC=<src folder> -P CheckLayers.cmake
set(forbidden_data "models|views|picking|update|shell|ui")
set(forbidden_platform "models|views|picking|update|shell|ui")
set(forbidden_models "views|picking|update|shell|ui")
set(forbidden_views "picking|update|shell|ui")
set(forbidden_picking "update|shell|ui")
set(forbidden_update "views|picking|shell|ui")
set(forbidden_ui "views|picking|update|shell")
set(forbidden_shell "ui")  # the portable shell; its windows live in shell/win
# The installer and the uninstaller share nothing with the client but the
# data layer; their windows live in installer/win and uninstaller/win.
set(forbidden_installer "views|picking|update|shell|ui|uninstaller")
set(forbidden_uninstaller "views|picking|update|shell|ui")

set(failures "")
foreach(layer data platform models views picking update ui shell installer uninstaller)
  file(GLOB sources "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"(${forbidden_${layer}})/")
    foreach(line ${includes})
      string(APPEND failures "${source}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that reach up a layer:\n${failures}")
endif()
