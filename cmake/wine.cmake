# How the tests run Windows programs under Wine (Debian's wine, wine64): in a
# private prefix in a build tree, with no dialogs and nothing downloaded (no
# Mono, no Gecko), no debug output, and a UTF-8 locale, without which Wine
# hands UTF-8 arguments (a Unicode directory for -C) to the program mangled.
# tools/run-tests creates the prefix once and keeps one Wine server alive for
# the whole run, with the same settings.
find_program(SHEET_WINE wine)

# The environment of a Wine run in the prefix PREFIX, as a list of NAME=VALUE.
function(sheet_wine_environment prefix variable)
  set(${variable}
    "WINEPREFIX=${prefix}" WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=" LC_ALL=C.UTF-8
    PARENT_SCOPE)
endfunction()
