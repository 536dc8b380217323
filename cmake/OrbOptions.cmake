# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra -Wformat=2 -Wformat-security -Wnon-virtual-dtor)
if(ORB_WERROR)
  add_compile_options(-Werror)
endif()

if(ORB_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ORB_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ORB_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ORB_SANITIZE must be address, thread or empty")
endif()

# Windows programs carry their C++ runtime, so that they start without the mingw-w64 DLLs.
if(WIN32)
  add_link_options(-static)
endif()
