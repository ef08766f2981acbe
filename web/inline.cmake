# Makes the one-file page from web/page: its markup PAGE with the style
# STYLE in place of the line /*KOLVANTA_STYLE*/, the program's JavaScript
# PROGRAM (which holds the WebAssembly) in place of /*KOLVANTA_PROGRAM*/,
# the page's parts (PARTS, file names joined by ",", in their order) one
# after the other in place of /*KOLVANTA_PARTS*/, the words' noScript of
# both languages (from WORDS, the table among the parts) in place of
# /*KOLVANTA_NOSCRIPT*/, and their English description in place of
# /*KOLVANTA_DESCRIPTION*/ (the page's first language); written to OUTPUT.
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
# The words of `key` in the two languages of WORDS, English first, into `out`.
function(words_of key out)
  string(REGEX MATCHALL "\n *${key}: \"[^\"]*\"" found "${words}")
  list(LENGTH found languages)
  if(NOT languages EQUAL 2)
    message(FATAL_ERROR "${WORDS} should have ${key} once in each of its two languages")
  endif()
  set(said "")
  foreach(line ${found})
    string(REGEX REPLACE ".*\"([^\"]*)\"" "\\1" one "${line}")
    list(APPEND said "${one}")
  endforeach()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()
words_of(noScript noscript)
list(JOIN noscript " · " noscript)
words_of(description description)
list(GET description 0 description)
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
fill("/*KOLVANTA_DESCRIPTION*/" "${description}")
fill("/*KOLVANTA_PARTS*/" "${scripts}")
fill("/*KOLVANTA_PROGRAM*/" "${program}")
file(WRITE "${OUTPUT}" "${page}")
