# Makes the one-file page from web/page: its markup PAGE with the style
# STYLE in place of the line /*KOLVANTA_STYLE*/, the program's JavaScript
# PROGRAM (which holds the WebAssembly) in place of /*KOLVANTA_PROGRAM*/,
# the page's parts (PARTS, file names joined by ",", in their order) one
# after the other in place of /*KOLVANTA_PARTS*/, and the words' noScript
# of both languages (from WORDS, the table among the parts) in place of
# /*KOLVANTA_NOSCRIPT*/; written to OUTPUT.
#   cmake -DPAGE=... -DSTYLE=... -DPROGRAM=... -DPARTS=a.js,b.js -DWORDS=... -DOUTPUT=...
#         -P inline.cmake
file(READ "${PAGE}" page)

# Puts `text` in place of `marker`, which must stand in the page once.
function(fill marker text)
  string(FIND "${page}" "${marker}" place)
  string(FIND "${page}" "${marker}" last REVERSE)
  if(place EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${marker}")
  endif()
  if(NOT place EQUAL last)
    message(FATAL_ERROR "${PAGE} names ${marker} more than once")
  endif()
  string(REPLACE "${marker}" "${text}" filled "${page}")
  set(page "${filled}" PARENT_SCOPE)
endfunction()

# A script's text, which must not end the page's <script> early.
function(read_script path out)
  file(READ "${path}" text)
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${path} holds \"</script\", which would end the page's script")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${WORDS}" words)
string(REGEX MATCHALL "\n *noScript: \"[^\"]*\"" found "${words}")
list(LENGTH found languages)
if(NOT languages EQUAL 2)
  message(FATAL_ERROR "${WORDS} should have noScript once in each of its two languages")
endif()
set(noscript "")
foreach(line ${found})
  string(REGEX REPLACE ".*\"([^\"]*)\"" "\\1" said "${line}")
  if(noscript)
    string(APPEND noscript " · ")
  endif()
  string(APPEND noscript "${said}")
endforeach()

file(READ "${STYLE}" style)
string(REPLACE "," ";" parts "${PARTS}")
set(scripts "")
foreach(part ${parts})
  read_script("${part}" text)
  string(APPEND scripts "${text}\n")
endforeach()
read_script("${PROGRAM}" program)

# The program last: its text may hold what looks like a marker.
fill("/*KOLVANTA_STYLE*/" "${style}")
fill("/*KOLVANTA_NOSCRIPT*/" "${noscript}")
fill("/*KOLVANTA_PARTS*/" "${scripts}")
fill("/*KOLVANTA_PROGRAM*/" "${program}")
file(WRITE "${OUTPUT}" "${page}")
