# The one place where the build states what the program shows about itself: its version,
# legal notice and the addresses that the main window, the about window and the command line use.
set(OSTREL_PROGRAM_NAME "Ostrel Disk Cleaner")
set(OSTREL_COMPANY "Ostrel Labs")
set(OSTREL_VERSION "${PROJECT_VERSION}")
set(OSTREL_LEGAL_COPYRIGHT "Copyright (c) 2026 Ostrel Labs")
set(OSTREL_WEB_ADDRESS "https://ostrel-labs.example.org/disk-cleaner/")
set(OSTREL_MAIL_ADDRESS "support@ostrel-labs.example.org")
set(OSTREL_DOWNLOAD_ADDRESS "https://ostrel-labs.example.org/disk-cleaner/download/")
# The program's reverse-DNS id: the name of its desktop entry (share/applications/<id>.desktop),
# of its AppStream metainfo (share/metainfo/<id>.metainfo.xml) and its Wayland app id.
set(OSTREL_APP_ID "com.ostrellabs.DiskCleaner")

configure_file(${CMAKE_CURRENT_LIST_DIR}/program_info.h.in
               ${CMAKE_BINARY_DIR}/generated/ostrel/program_info.h @ONLY)
