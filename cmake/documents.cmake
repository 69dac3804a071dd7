# The thirty documents, documents/ELM01.DOC to ELM30.DOC, one for each day of
# April. The DOS deliverables and the terminal programs are both built from
# them, one program per day in ELM_DOCUMENT_DAYS.

# Sets `nn_var` to the day in two digits and `document_var` to the path of
# that day's document.
function(elm_document day nn_var document_var)
  if(day LESS 10)
    set(nn 0${day})
  else()
    set(nn ${day})
  endif()
  set(${nn_var} ${nn} PARENT_SCOPE)
  set(${document_var} ${CMAKE_SOURCE_DIR}/documents/ELM${nn}.DOC PARENT_SCOPE)
endfunction()

# The days whose document is in the tree. A missing document is named here,
# once, and its day is left out of every build.
set(ELM_DOCUMENT_DAYS)
foreach(day RANGE 1 30)
  elm_document(${day} nn document)
  if(EXISTS ${document})
    list(APPEND ELM_DOCUMENT_DAYS ${day})
  else()
    message(STATUS "${document} is missing: day ${nn} is not built")
  endif()
endforeach()
unset(nn)
unset(document)
