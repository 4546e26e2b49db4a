# The web build's page: strikeline.js, .wasm and .data (the game data, packed for the browser's
# file system) in SL_WEB_OUT, next to the page of our own from web/ (index.html, the manifest,
# the service worker, the icon).
set(SL_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web build puts the page")
set_target_properties(strikeline PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SL_WEB_OUT}")
set(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(strikeline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${_font}@/data/fonts/DejaVuSans.ttf"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
# Relink when the data or the page's scripts change.
file(GLOB_RECURSE _data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET strikeline APPEND PROPERTY LINK_DEPENDS ${_data} ${CMAKE_SOURCE_DIR}/web/pre.js)

set(_page web/index.html web/sw.js web/manifest.webmanifest dist/linux/org.strikeline.Strikeline.svg)
set(_out "")
foreach(f ${_page})
  get_filename_component(name ${f} NAME)
  if(name MATCHES "\\.svg$")
    set(name icon.svg)
  endif()
  add_custom_command(OUTPUT ${SL_WEB_OUT}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${f} ${SL_WEB_OUT}/${name}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${f})
  list(APPEND _out ${SL_WEB_OUT}/${name})
endforeach()
add_custom_target(web_page ALL DEPENDS ${_out})

# The page's bridge into the game is linked into the program itself, so that nothing drops it.
target_sources(strikeline PRIVATE ${CMAKE_SOURCE_DIR}/app/web/WebBridge.cpp)
target_link_options(strikeline PRIVATE "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
                    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS','callMain']")
