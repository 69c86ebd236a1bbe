# The page, built by emscripten (make web): kolventa.js and kolventa.wasm, then index.html around them
# for a web server and kolventa.html, one file with everything inside, for opening from disk.
set(KOLVENTA_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page is put")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_executable(kolventa-web src/web/main.cpp)
target_link_libraries(kolventa-web PRIVATE kolventa_web kolventa_app kolventa_shell kolventa_toolkit kolventa_base)
set_target_properties(kolventa-web PROPERTIES OUTPUT_NAME kolventa SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KOLVENTA_WEB_OUT})
target_link_options(kolventa-web PRIVATE
  # The blocking waits for input (the event loop, message boxes, pictures) wait for the page's events.
  -sASYNCIFY=1
  # The locals of the nested loops that are set aside while one waits.
  -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_kolventa_state,_kolventa_screen,_kolventa_picture,_kolventa_key_buffer,_kolventa_key_wanted,_kolventa_windows_open,_kolventa_menu
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,FS
  -sMALLOC=emmalloc)

set(PAGE_DIR ${CMAKE_SOURCE_DIR}/src/web/page)
add_custom_command(OUTPUT ${KOLVENTA_WEB_OUT}/index.html ${KOLVENTA_WEB_OUT}/kolventa.html
    ${KOLVENTA_WEB_OUT}/service-worker.js ${KOLVENTA_WEB_OUT}/manifest.webmanifest
    ${KOLVENTA_WEB_OUT}/icon-192.png ${KOLVENTA_WEB_OUT}/icon-512.png
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/assemble_page.py --pages ${PAGE_DIR} --out ${KOLVENTA_WEB_OUT}
    --font ${KOLVENTA_CONSOLE_FONT}
  DEPENDS kolventa-web ${KOLVENTA_CONSOLE_FONT} ${PAGE_DIR}/kolventa.html ${PAGE_DIR}/kolventa.css ${PAGE_DIR}/kolventa_page.js
    ${CMAKE_SOURCE_DIR}/cmake/assemble_page.py
  COMMENT "Putting the page together: index.html and kolventa.html")
add_custom_target(page ALL DEPENDS ${KOLVENTA_WEB_OUT}/index.html ${KOLVENTA_WEB_OUT}/kolventa.html)
