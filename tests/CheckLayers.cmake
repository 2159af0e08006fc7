# Each layer includes only the layers below it. Every folder of src/,
# programs/ and tools/ that holds sources has a rule here: a folder without
# one fails the check, so a new folder is placed in the picture on purpose.
#
#   src:   platform < data < models < pages < picking < shell
#          data < package < update;  models < update
#          data, platform, models < ui < shell/win
#          installer and uninstaller share nothing with the client but the
#          data layer; their windows (*/win) add the toolkit.
#          platform, data, package < service (the data service's engine)
#          platform, data < analysis (the calculations over a date's tables)
#          < pages, picking, and the engine's and xqmtool's commands
#   programs, tools: the entry points, each reaching only what it needs.
#   A page model (src/pages, src/picking) includes no other page.
#
# Run as: cmake -DROOT=<source folder> -P CheckLayers.cmake
set(client "pages|picking|update|shell")
set(setup "installer|uninstaller")
set(rule_src/platform "data|package|models|ui|${client}|${setup}")
set(rule_src/data "package|models|ui|${client}|${setup}")
set(rule_src/package "models|ui|${client}|${setup}")
set(rule_src/models "ui|${client}|${setup}")
set(rule_src/pages "ui|picking|update|shell|${setup}")
set(rule_src/picking "ui|update|shell|${setup}")
set(rule_src/update "ui|pages|picking|shell|${setup}")
set(rule_src/shell "ui|shell/win|${setup}")
set(rule_src/ui "${client}|${setup}")
set(rule_src/shell/win "${setup}")
set(rule_src/installer "ui|models|${client}|uninstaller|installer/win")
set(rule_src/installer/win "${client}|uninstaller")
set(rule_src/uninstaller "ui|models|${client}|installer/win|uninstaller/win")
set(rule_src/uninstaller/win "${client}")
# The calculations: the data files' layouts and tables, nothing of a page,
# a window, the engine or the setup.
set(rule_src/analysis "package|models|ui|service|${client}|${setup}")
# The data service's engine: the data files' layouts and the package's format,
# nothing of the client or the setup.
set(rule_src/service "models|ui|${client}|${setup}")
# The client, its data package, the installer, the uninstaller, and the
# toolbar vendor's stand-in (which shares no code of ours).
set(rule_programs/xqmxqm "${setup}")
set(rule_programs/xqmdata "ui|models|${client}|${setup}")
set(rule_programs/install "${client}|uninstaller")
set(rule_programs/uninstall "${client}")
set(rule_programs/trevola "platform|data|package|ui|models|${client}|${setup}")
# xqmtool is headless; the generator and the publisher need the data only.
set(rule_tools/xqmtool "ui|shell/win|${setup}")
set(rule_tools/gensample "ui|models|${client}|${setup}")
set(rule_tools/publisher "ui|models|${client}|${setup}")
set(rule_tools/xqmservice "ui|models|${client}|${setup}")
set(rule_tools/clientrun "platform|data|package|ui|models|${client}|${setup}")

# The page bases, which a page model may include.
set(page_bases "TwoTablePage|AllStockPage|CapitalFlowPage|PickPage")

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp"
  "${ROOT}/programs/*.h" "${ROOT}/programs/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  if(NOT DEFINED rule_${folder})
    string(APPEND failures "${source}: its folder ${folder} has no layer here\n")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^#include \"(${rule_${folder}})/")
  foreach(line ${includes})
    string(APPEND failures "${source}: ${line}\n")
  endforeach()
  # A page model includes no other page, only its own header and the page
  # bases it derives from: what it needs of another page, the client connects.
  if(folder MATCHES "^src/(pages|picking)$")
    get_filename_component(own "${source}" NAME_WE)
    file(STRINGS "${ROOT}/${source}" pages REGEX "^#include \"(pages|picking)/[A-Za-z]*Page\\.h\"")
    foreach(line ${pages})
      if(NOT line MATCHES "/(${own}|${page_bases})\\.h\"")
        string(APPEND failures "${source}: ${line} (another page)\n")
      endif()
    endforeach()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that reach up a layer or into another page:\n${failures}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources, each including only the layers below it")
