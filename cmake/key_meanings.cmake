# The keys' meanings (src/choices/key_meanings.tsv) made into the manual's lists and the page's
# module. Included, it gives veltor_key_meanings_for_manual(); run as a script, it writes the
# page's module:
#   cmake -DTABLE=key_meanings.tsv -DOUTPUT=key_meanings.js -P key_meanings.cmake
cmake_policy(VERSION 3.20)

# The table's lines as a list of rows, each "kind|where|keys|meaning", with the characters that
# CMake's lists take apart (";", "[", "]", keys all three) held as words until a field is read.
function(veltor_read_key_meanings table rows)
  file(READ "${table}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "|" "<bar>" text "${text}")
  string(REPLACE "\t" "|" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(kept "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^(key|pointer)\\|[a-z,]+\\|[^|]+\\|[^|]+$")
      message(FATAL_ERROR "${table}: not a row of four fields: ${line}")
    endif()
    list(APPEND kept "${line}")
  endforeach()
  set(${rows} "${kept}" PARENT_SCOPE)
endfunction()

# The fields of one row.
macro(veltor_key_meaning_fields row)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 kind)
  list(GET fields 1 where)
  list(GET fields 2 keys)
  list(GET fields 3 meaning)
  foreach(field keys meaning)
    string(REPLACE "<semicolon>" ";" ${field} "${${field}}")
    string(REPLACE "<open>" "[" ${field} "${${field}}")
    string(REPLACE "<close>" "]" ${field} "${${field}}")
    string(REPLACE "<bar>" "|" ${field} "${${field}}")
  endforeach()
endmacro()

# scdoc's lists for the manual: the program's keys, the window's and the terminal's own keys, and
# the gestures of the window and the terminal, each entry the keys in bold and the meaning
# indented below.
function(veltor_key_meanings_for_manual table programKeys frontEndKeys gestures)
  veltor_read_key_meanings("${table}" rows)
  set(program "")
  set(frontEnd "")
  set(pointer "")
  foreach(row IN LISTS rows)
    veltor_key_meaning_fields("${row}")
    string(REGEX REPLACE "(^|, )([^,]+)" "\\1*\\2*" boldKeys "${keys}")
    if(keys STREQUAL ",")
      set(boldKeys "*,*")
    endif()
    string(REPLACE "," ", " places "${where}")
    string(REPLACE ", page" "" places "${places}")
    string(REPLACE "page, " "" places "${places}")
    if(kind STREQUAL "key" AND where STREQUAL "program")
      string(APPEND program "${boldKeys}\n\t${meaning}\n\n")
    elseif(where STREQUAL "page" OR where STREQUAL "intro")
      continue()
    elseif(kind STREQUAL "key")
      string(APPEND frontEnd "${boldKeys} (${places})\n\t${meaning}\n\n")
    else()
      string(APPEND pointer "${keys} (${places})\n\t${meaning}\n\n")
    endif()
  endforeach()
  foreach(list program frontEnd pointer)
    string(REGEX REPLACE "\n\n$" "" ${list} "${${list}}")
  endforeach()
  set(${programKeys} "${program}" PARENT_SCOPE)
  set(${frontEndKeys} "${frontEnd}" PARENT_SCOPE)
  set(${gestures} "${pointer}" PARENT_SCOPE)
endfunction()

# The page's module: [keys, meaning] pairs of the program's keys, the intro's, the page's own keys
# and its gestures.
function(veltor_key_meanings_for_page table output)
  veltor_read_key_meanings("${table}" rows)
  set(program "")
  set(intro "")
  set(pageKeys "")
  set(gestures "")
  foreach(row IN LISTS rows)
    veltor_key_meaning_fields("${row}")
    set(entry "")
    foreach(field keys meaning)
      string(REPLACE "\\" "\\\\" text "${${field}}")
      string(REPLACE "'" "\\'" text "${text}")
      string(APPEND entry "'${text}', ")
    endforeach()
    string(REGEX REPLACE ", $" "" entry "${entry}")
    set(entry "  [${entry}],\n")
    if(where STREQUAL "program")
      string(APPEND program "${entry}")
    elseif(where STREQUAL "intro")
      string(APPEND intro "${entry}")
    elseif(NOT where MATCHES "(^|,)page(,|$)")
      continue()
    elseif(kind STREQUAL "key")
      string(APPEND pageKeys "${entry}")
    else()
      string(APPEND gestures "${entry}")
    endif()
  endforeach()
  file(WRITE "${output}" "// What the keys and the pointer mean, made by the build from \
src/choices/key_meanings.tsv.
export const kProgramKeys = [
${program}];
export const kIntroKeys = [
${intro}];
export const kPageKeys = [
${pageKeys}];
export const kGestures = [
${gestures}];
")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TABLE)
  veltor_key_meanings_for_page("${TABLE}" "${OUTPUT}")
endif()
