# Flags that every target of ours gets, set per target rather than globally.
function(vellumora_configure_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(VELLUMORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(VELLUMORA_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

function(vellumora_add_library target)
    add_library(${target} STATIC ${ARGN})
    vellumora_configure_target(${target})
endfunction()

function(vellumora_add_executable target)
    add_executable(${target} ${ARGN})
    vellumora_configure_target(${target})
endfunction()
