#!/bin/sh
# Strips the programs for the Debian package as Debian's own tools do: all
# symbols and debugging information, and the .comment and .note sections
# (compiler version strings) that a program does not need at run time.
# scripts/package.sh gives it to CMake as CMAKE_STRIP; CPack calls it with
# each installed program.
exec strip --remove-section=.comment --remove-section=.note "$@"
