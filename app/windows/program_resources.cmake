# The Windows program's resources (orvanel.rc.in), compiled by the toolchain's windres: an icon
# packed at build time from the desktop icons the program carries (assets/icons/, drawn by our own
# generator), the version information and the manifest, both from the project's version.
find_program(ORVANEL_CONVERT convert REQUIRED)

# Windows asks an icon for 16, 24, 32 and 48 pixels in lists and menus and 256 in large views;
# ImageMagick keeps each PNG's pixels, as bitmaps below 256 and PNG at 256, as Windows expects.
set(orvanel_icon_file ${CMAKE_CURRENT_BINARY_DIR}/orvanel.ico)
set(orvanel_icon_pictures)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND orvanel_icon_pictures
         ${PROJECT_SOURCE_DIR}/assets/icons/hicolor/${size}x${size}/apps/example.tavrin.Orvanel.png)
endforeach()
add_custom_command(OUTPUT ${orvanel_icon_file}
    COMMAND ${ORVANEL_CONVERT} ${orvanel_icon_pictures} ${orvanel_icon_file}
    DEPENDS ${orvanel_icon_pictures}
    COMMENT "Packing the program's icon")

# Windows' versions have four numbers; the project's leaves out those that are 0.
set(orvanel_version_numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND orvanel_version_numbers 0)
    else()
        list(APPEND orvanel_version_numbers ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN orvanel_version_numbers "," ORVANEL_FILE_VERSION_COMMAS)
list(JOIN orvanel_version_numbers "." ORVANEL_FILE_VERSION_DOTS)

set(ORVANEL_ICON_FILE ${orvanel_icon_file})
set(ORVANEL_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/orvanel.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvanel.manifest.in ${ORVANEL_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvanel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/orvanel.rc @ONLY)
target_sources(orvanel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/orvanel.rc)
# windres reads the icon and the manifest while it compiles: it runs again when either changes.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/orvanel.rc PROPERTIES
    OBJECT_DEPENDS "${orvanel_icon_file};${ORVANEL_MANIFEST_FILE}")
# The installer shows the same icon (packaging/windows/).
set_property(TARGET orvanel PROPERTY ORVANEL_ICON_FILE ${orvanel_icon_file})
