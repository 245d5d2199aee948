# KolvexDocBlock.cmake: the code blocks of the documentation that CI and the tests run, so that
# what the README, the docs pages and the manual pages show is what is checked.
#
# A block is marked by name on the line before it:
#   Markdown:     <!-- ci: NAME -->   then a fenced block (``` ... ```), possibly indented as a
#                                     list item; the indentation is taken off
#   manual page:  .\" ci: NAME        then .EX ... .EE, with the roff escapes \e, \- and \(aq
#                                     turned back into \, - and '
#
#   cmake -DDOC=README.md -DBLOCK=NAME [-DOUTPUT=file] -P cmake/KolvexDocBlock.cmake
# writes the block to OUTPUT, or prints it. A missing block is an error.

# Sets `out` to the block NAME of the file `doc`. The text is walked line by line with
# string(FIND), not as a CMake list, so that semicolons and brackets in code stay as they are.
function(kolvex_doc_block doc name out)
  file(READ "${doc}" text)
  set(state search)
  set(block "")
  set(indent 0)
  while(NOT text STREQUAL "" AND NOT state STREQUAL "done")
    string(FIND "${text}" "\n" end)
    if(end LESS 0)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    string(STRIP "${line}" stripped)
    if(state STREQUAL "search")
      if(stripped STREQUAL "<!-- ci: ${name} -->")
        set(opening "^```")
        set(closing "^```")
        set(roff OFF)
        set(state before)
      elseif(stripped STREQUAL ".\\\" ci: ${name}")
        set(opening "^\\.EX$")
        set(closing "^\\.EE$")
        set(roff ON)
        set(state before)
      endif()
    elseif(state STREQUAL "before")
      if(stripped MATCHES "${opening}")
        # The block's lines lose the indentation of its opening line (a list item's).
        string(FIND "${line}" "${stripped}" indent)
        set(state inside)
      endif()
    elseif(stripped MATCHES "${closing}")
      set(state done)
    else()
      string(LENGTH "${line}" length)
      if(length GREATER indent)
        string(SUBSTRING "${line}" ${indent} -1 line)
      else()
        set(line "")
      endif()
      if(roff)
        string(REPLACE "\\e" "\\" line "${line}")
        string(REPLACE "\\-" "-" line "${line}")
        string(REPLACE "\\(aq" "'" line "${line}")
      endif()
      string(APPEND block "${line}\n")
    endif()
  endwhile()
  if(NOT state STREQUAL "done")
    message(FATAL_ERROR "${doc} has no block marked \"ci: ${name}\"")
  endif()
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kolvex_doc_block("${DOC}" "${BLOCK}" block)
  if(DEFINED OUTPUT)
    file(WRITE "${OUTPUT}" "${block}")
  else()
    # Written as it is, without the line that message() would add.
    string(RANDOM LENGTH 12 name)
    set(temporary "${CMAKE_CURRENT_BINARY_DIR}/doc-block-${name}.txt")
    file(WRITE "${temporary}" "${block}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${temporary}")
    file(REMOVE "${temporary}")
  endif()
endif()
