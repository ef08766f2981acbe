# Makes the one-file page: the template TEMPLATE with the program's
# JavaScript PROGRAM (which holds the WebAssembly) in place of the line
# /*KOLVANTA_PROGRAM*/, written to OUTPUT.
#   cmake -DTEMPLATE=... -DPROGRAM=... -DOUTPUT=... -P inline.cmake
file(READ "${TEMPLATE}" page)
file(READ "${PROGRAM}" program)
string(FIND "${program}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} holds \"</script\", which would end the page's script")
endif()
string(FIND "${page}" "/*KOLVANTA_PROGRAM*/" place)
string(FIND "${page}" "/*KOLVANTA_PROGRAM*/" last REVERSE)
if(place EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no /*KOLVANTA_PROGRAM*/ line")
endif()
if(NOT place EQUAL last)
  message(FATAL_ERROR "${TEMPLATE} names /*KOLVANTA_PROGRAM*/ more than once; "
                      "each would hold the whole program")
endif()
string(REPLACE "/*KOLVANTA_PROGRAM*/" "${program}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
