# Every symbol's name, and the file that draws it: one of ours in symbols/, or else one of Bootstrap Icons.
set(symbol_table
    applelogo=apple
    arrow.left=arrow-left
    arrow.right=arrow-right
    arrow.up=arrow-up
    battery.0percent=battery
    battery.75percent=battery-half
    bell=bell
    bolt=lightning-charge
    bolt.fill=lightning-charge-fill
    chart.line.uptrend.xyaxis=graph-up-arrow
    chart.xyaxis.line=graph-up
    checkmark=check-lg
    checkmark.circle.fill=check-circle-fill
    checkmark.seal=patch-check
    checkmark.shield=shield-check
    circle.dashed=circle-dashed
    cpu=cpu
    dial.medium=dial
    doc.text=file-earmark-text
    exclamationmark.triangle.fill=exclamation-triangle-fill
    fan=fan
    fan.slash=fan-slash
    flame=flame
    flame.fill=fire
    folder.badge.plus=folder-plus
    folder.fill=folder-fill
    gauge.with.dots.needle.33percent=gauge-low
    gauge.with.dots.needle.67percent=speedometer2
    gearshape=gear
    globe=globe
    hare=hare
    hourglass=hourglass-split
    internaldrive=hdd
    laptopcomputer=laptop
    leaf=leaf
    line.3.horizontal=list
    line.3.horizontal.decrease.circle=filter-circle
    list.bullet=list-ul
    lock.shield=shield-lock
    magnifyingglass=search
    memorychip=memory
    menubar.rectangle=window
    pin=pin-angle
    pin.fill=pin-angle-fill
    pin.slash=pin-slash
    power=power
    powerplug=plug
    sensor=broadcast
    shield.lefthalf.filled=shield-shaded
    speaker.wave.3=volume-up
    square.grid.2x2=grid
    square.stack.3d.up=layers
    terminal=terminal
    thermometer.high=thermometer-high
    thermometer.low=thermometer-low
    thermometer.medium=thermometer-half
    thermometer.medium.slash=thermometer-slash
    tortoise=tortoise
    wifi=wifi
    wind=wind
    xmark.circle.fill=x-circle-fill)

find_path(BOOTSTRAP_ICONS_FOLDER thermometer-half.svg PATHS /usr/share/bootstrap-icons/svg REQUIRED)

set(application_icon "${CMAKE_CURRENT_LIST_DIR}/Kelvra.svg")
set_source_files_properties("${application_icon}" PROPERTIES QT_RESOURCE_ALIAS Kelvra.svg)
set(pictures "${application_icon}")
foreach(entry IN LISTS symbol_table)
    string(REGEX MATCH "(.+)=(.+)" entry "${entry}")
    set(file "${CMAKE_CURRENT_LIST_DIR}/symbols/${CMAKE_MATCH_2}.svg")
    if(NOT EXISTS "${file}")
        set(file "${BOOTSTRAP_ICONS_FOLDER}/${CMAKE_MATCH_2}.svg")
    endif()
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "symbols/${CMAKE_MATCH_1}")
    list(APPEND pictures "${file}")
endforeach()
qt_add_resources(kelvra_components pictures PREFIX / FILES ${pictures})
