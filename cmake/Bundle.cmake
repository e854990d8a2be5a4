set(KELVRA_BUILD_NUMBER 1 CACHE STRING "The bundle's build number, which rises with every release")
set(KELVRA_UPDATE_FEED_URL "" CACHE STRING "Where the host bundle looks for updates; without it, it has no updater")
set(KELVRA_UPDATE_PUBLIC_KEY "" CACHE STRING "The public key that updates are signed with")
if(KELVRA_UPDATE_FEED_URL AND NOT KELVRA_UPDATE_PUBLIC_KEY MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "An update feed needs KELVRA_UPDATE_PUBLIC_KEY, as kelvra-signer public-key prints it")
endif()

# The signing identifiers of the two programs. The helper accepts only clients that carry the app's.
set(KELVRA_APP_IDENTIFIER brisko-app)
set(KELVRA_HELPER_IDENTIFIER brisko-app.helper)

set(KELVRA_SIGNER $<TARGET_FILE:kelvra-signer>)
if(KELVRA_SANITIZERS)
    # GCC 12's sanitizers cannot cope with the wider address randomisation of recent kernels.
    list(PREPEND KELVRA_SIGNER setarch --addr-no-randomize)
endif()

# Each build folder is a team of its own: its helper accepts no other folder's app. The key is made once and kept.
set(KELVRA_SIGNING_KEY "${PROJECT_BINARY_DIR}/signing.key")
add_custom_command(OUTPUT "${KELVRA_SIGNING_KEY}"
    COMMAND test -e "${KELVRA_SIGNING_KEY}" || ${KELVRA_SIGNER} create-key "${KELVRA_SIGNING_KEY}"
    COMMENT "Creating the signing key"
    VERBATIM)
add_custom_target(kelvra_signing_key DEPENDS "${KELVRA_SIGNING_KEY}")
add_dependencies(kelvra_signing_key kelvra-signer)

foreach(flavour IN ITEMS host simulated)
    set(bundle "${PROJECT_BINARY_DIR}/${flavour}/Kelvra.app")
    set(update_entries "")
    if(KELVRA_UPDATE_FEED_URL AND flavour STREQUAL "host")
        string(REPLACE "&" "&amp;" feed "${KELVRA_UPDATE_FEED_URL}")
        set(update_entries "
    <key>KelvraUpdateFeedURL</key>
    <string>${feed}</string>
    <key>KelvraUpdatePublicKey</key>
    <string>${KELVRA_UPDATE_PUBLIC_KEY}</string>")
    endif()
    configure_file(packaging/Info.plist.in "${bundle}/Info.plist" @ONLY)
    configure_file(packaging/brisko-app.helper.plist "${bundle}/brisko-app.helper.plist" COPYONLY)
endforeach()

# kelvra_sign(<target> <identifier>)
#
# Signs the program each time it is linked. To be called in the folder that defines the target.
function(kelvra_sign target identifier)
    add_dependencies(${target} kelvra_signing_key)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${KELVRA_SIGNING_KEY}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${KELVRA_SIGNER} sign "${KELVRA_SIGNING_KEY}" ${identifier} $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()

# kelvra_bundle(<target> <host|simulated> <Kelvra|KelvraHelper>)
#
# Makes the target that program of <build folder>/<host|simulated>/Kelvra.app, signed with that program's identifier.
function(kelvra_bundle target flavour program)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${program}
        RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${flavour}/Kelvra.app")
    if(program STREQUAL "KelvraHelper")
        kelvra_sign(${target} ${KELVRA_HELPER_IDENTIFIER})
    else()
        kelvra_sign(${target} ${KELVRA_APP_IDENTIFIER})
    endif()
endfunction()

# kelvra_simulated_variant(<target> <folder>)
#
# Makes the target the app of <build folder>/<folder>/Kelvra.app, which borrows the rest from the simulated bundle.
function(kelvra_simulated_variant target folder)
    set(bundle "${PROJECT_BINARY_DIR}/${folder}/Kelvra.app")
    file(MAKE_DIRECTORY "${bundle}")
    foreach(file IN ITEMS Info.plist brisko-app.helper.plist)
        file(CREATE_LINK "${PROJECT_BINARY_DIR}/simulated/Kelvra.app/${file}" "${bundle}/${file}" SYMBOLIC)
    endforeach()
    # A copy rather than a link, since the system knows a program by the file that it runs: through a link, the helper
    # would belong to another bundle than its app.
    set(helper "${bundle}/KelvraHelper")
    add_custom_command(OUTPUT "${helper}"
        COMMAND ${CMAKE_COMMAND} -E rm -f "${helper}"
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kelvra_simulated_helper> "${helper}"
        DEPENDS kelvra_simulated_helper
        VERBATIM)
    add_custom_target(${target}_helper DEPENDS "${helper}")
    add_dependencies(${target} ${target}_helper)
    kelvra_bundle(${target} ${folder} Kelvra)
endfunction()
