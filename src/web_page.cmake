# The web page: one HTML file with the program's script and WebAssembly
# inlined, so it runs from disk (file://) as well as from any static server.
set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/console/web)
add_executable(autokosten_page web_main.cpp)
target_link_libraries(autokosten_page PRIVATE flow console_web autokosten_options)
# The program waits on the page's one thread: each wait unwinds to the
# browser and resumes later (asyncify). end_program's exception has to cross
# such waits. The run-time helpers page.js and page_bridge.cpp call are
# named, as newer emscripten keeps only those; the stack is the 5 MiB older
# ones gave, not the 64 KiB of newer ones. The WebAssembly is compiled as
# the page's script runs, not in the background: the program is up and the
# canvas has the focus before the page has loaded, however slow the machine.
# A screen reader told of a page loaded with nothing focused puts its own
# focus on the canvas unsaid, and then takes the canvas's focus with the
# first question for no change.
target_link_options(autokosten_page PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[page_wait_js] -sWASM_ASYNC_COMPILATION=0
  -sEXPORTED_RUNTIME_METHODS=[stackSave,stackRestore,stackAlloc,lengthBytesUTF8,stringToUTF8,UTF8ToString]
  -sTOTAL_STACK=5MB
  -sSINGLE_FILE -sENVIRONMENT=web -sMINIFY_HTML=0
  --shell-file ${page_dir}/page.html --pre-js ${page_dir}/page.js)
set_target_properties(autokosten_page PROPERTIES
  OUTPUT_NAME autokosten SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${page_dir}/page.html;${page_dir}/page.js")
