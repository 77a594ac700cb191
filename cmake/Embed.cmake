# Carries files inside the program as read-only byte blocks: each file becomes a function
# `std::span<const std::uint8_t> NAMESPACE::SYMBOL()` whose bytes the assembler takes in with
# .incbin, so large pictures cost no compile time and no file of their own at run time.
#
#   orvanel_embed(TARGET target NAMESPACE ns FILES symbol1 path1 symbol2 path2 ...)
#
# Paths are absolute or relative to the calling folder; a path may name a file that another
# target of this build produces, with DEPENDS naming that target.
function(orvanel_embed)
    cmake_parse_arguments(ARG "" "TARGET;NAMESPACE" "FILES;DEPENDS" ${ARGN})
    list(LENGTH ARG_FILES count)
    math(EXPR last "${count} - 1")
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
    file(MAKE_DIRECTORY "${out_dir}")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET ARG_FILES ${i} symbol)
        list(GET ARG_FILES ${j} path)
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        set(label "orvanel_embedded_${ARG_NAMESPACE}_${symbol}")
        set(source "${out_dir}/${ARG_NAMESPACE}_${symbol}.cpp")
        file(CONFIGURE OUTPUT "${source}" @ONLY CONTENT
"// Made by cmake/Embed.cmake from @path@; do not edit.
#include <cstdint>
#include <span>

// Windows' object files have their own read-only section, no hidden symbols and no section
// stack: there the code that follows goes back to .text, where the compiler left it.
#ifdef _WIN32
#define ORVANEL_EMBED_SECTION \".section .rdata\\n\"
#define ORVANEL_EMBED_HIDDEN(name) \"\"
#define ORVANEL_EMBED_BACK \".text\\n\"
#else
#define ORVANEL_EMBED_SECTION \".section .rodata\\n\"
#define ORVANEL_EMBED_HIDDEN(name) \".hidden \" name \"\\n\"
#define ORVANEL_EMBED_BACK \".previous\\n\"
#endif

__asm__(ORVANEL_EMBED_SECTION
        \".balign 16\\n\"
        \".globl @label@_begin\\n\" ORVANEL_EMBED_HIDDEN(\"@label@_begin\")
        \".globl @label@_end\\n\" ORVANEL_EMBED_HIDDEN(\"@label@_end\")
        \"@label@_begin:\\n\"
        \".incbin \\\"@path@\\\"\\n\"
        \"@label@_end:\\n\"
        \".byte 0\\n\"
        ORVANEL_EMBED_BACK);
extern \"C\" const std::uint8_t @label@_begin[];
extern \"C\" const std::uint8_t @label@_end[];

namespace @ARG_NAMESPACE@ {
std::span<const std::uint8_t> @symbol@() {
    return {@label@_begin, static_cast<std::size_t>(@label@_end - @label@_begin)};
}
}  // namespace @ARG_NAMESPACE@
")
        # Source properties belong to a directory: set it where the target lives, or a changed
        # file would never be embedded again.
        set_source_files_properties("${source}" TARGET_DIRECTORY ${ARG_TARGET}
                                    PROPERTIES OBJECT_DEPENDS "${path}")
        target_sources(${ARG_TARGET} PRIVATE "${source}")
    endforeach()
    if(ARG_DEPENDS)
        add_dependencies(${ARG_TARGET} ${ARG_DEPENDS})
    endif()
endfunction()
