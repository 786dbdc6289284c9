# Turns the word list (one word a line) into the entries of a C++ string table.
file(STRINGS ${IN} words)
set(text "")
foreach(word ${words})
  string(APPEND text "\t\"${word}\",\n")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
