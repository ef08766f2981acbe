# Makes the one-file page from web/page: its markup PAGE with the style
# STYLE in place of the line /*KOLVANTA_STYLE*/, the program's JavaScript
# PROGRAM (which holds the WebAssembly) in place of /*KOLVANTA_PROGRAM*/,
# the page's parts (PARTS, file names joined by ",", in their order) one
# after the other in place of /*KOLVANTA_PARTS*/, the words' noScript of
# every language (from WORDS, the parts that hold the words' tables, joined
# by ",", English first) in place of /*KOLVANTA_NOSCRIPT*/, each marked
# with its language, and the English description in place of
# /*KOLVANTA_DESCRIPTION*/ (the page's first language); written to OUTPUT.
#   cmake -DPAGE=... -DSTYLE=... -DPROGRAM=... -DPARTS=a.js,b.js -DWORDS=a.js,b.js
#         -DOUTPUT=...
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

# The words' tables (WORDS: their files, joined by ","), one after the
# other. Each table names its tag (lang) before its noScript.
set(words "")
string(REPLACE "," ";" word_files "${WORDS}")
foreach(file ${word_files})
  file(READ "${file}" text)
  string(APPEND words "${text}\n")
endforeach()
# The noScript of every table, each in an element that names its language;
# the first table's description.
string(REGEX MATCHALL "\n *(lang|noScript|description): \"[^\"]*\"" found "${words}")
set(noscript "")
set(description "")
set(tag "")
foreach(line ${found})
  string(REGEX REPLACE "^\n *([a-zA-Z]+): \"([^\"]*)\"$" "\\1" key "${line}")
  string(REGEX REPLACE "^\n *([a-zA-Z]+): \"([^\"]*)\"$" "\\2" said "${line}")
  if(key STREQUAL "lang")
    set(tag "${said}")
  elseif(key STREQUAL "noScript")
    if(tag STREQUAL "" OR said MATCHES "[<&]")
      message(FATAL_ERROR "${WORDS}: a noScript without its table's lang before it, or with "
                          "markup: ${said}")
    endif()
    if(NOT noscript STREQUAL "")
      string(APPEND noscript " · ")
    endif()
    string(APPEND noscript "<span lang=\"${tag}\">${said}</span>")
    set(tag "")
  elseif(description STREQUAL "")
    set(description "${said}")
  endif()
endforeach()
if(noscript STREQUAL "" OR description STREQUAL "")
  message(FATAL_ERROR "${WORDS} have no noScript or no description")
endif()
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
