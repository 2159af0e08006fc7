# A network call that the client stopped waiting for may still be running on
# its thread. It must never use a socket or request handle after another
# thread closed it: the system may have given the same value to the next
# exchange's handle by then, and the old call would read or write on it.
# Wine cannot show such a race on demand; the code is built so that it
# cannot happen, and this check keeps it so:
# - the date exchange's socket is closed in one place only, by the thread
#   that made and used it (another thread only marks the exchange closed and
#   shuts the socket down): one closesocket call in the file;
# - a WinInet request handle is never kept in a variable across calls: each
#   call takes it afresh through Connection::Request(), which gives null
#   once it was closed.
#
# Run as: cmake -DROOT=<source folder> -P CheckHandleUse.cmake
set(failures "")

file(READ "${ROOT}/src/platform/UpdateServices_win32.cpp" exchange)
string(REGEX MATCHALL "closesocket\\)?[ \t]*\\(" closes "${exchange}")
list(LENGTH closes count)
if(NOT count EQUAL 1)
  string(APPEND failures
    "src/platform/UpdateServices_win32.cpp closes a socket in ${count} places, not one\n")
endif()

file(STRINGS "${ROOT}/src/platform/Internet_win32.cpp" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "HINTERNET[ \t]+[A-Za-z_]+[ \t]*=[^;]*Request\\(\\)" OR
     line MATCHES "[A-Za-z_]+[ \t]*=[ \t]*Request\\(\\)[ \t]*;")
    string(APPEND failures "src/platform/Internet_win32.cpp keeps a request handle: ${line}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Network handles used after another thread may close them:\n${failures}")
endif()
