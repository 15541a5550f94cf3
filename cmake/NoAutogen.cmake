# SPDX-License-Identifier: GPL-3.0-or-later
# qt_standard_project_setup() has moc, uic and rcc run for every target;
# targets with nothing for them (no Qt at all, or no QObject) opt out here:
#   telvino_no_autogen(TARGET...)
function(telvino_no_autogen)
    set_target_properties(${ARGN} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
