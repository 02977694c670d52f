# The installed tree and the .deb, checked from the finished build.
set(VELORA_INSTALL_TESTS ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME Install.TreeHoldsTheProgramItsContentAndDesktopFiles
         COMMAND ${VELORA_INSTALL_TESTS}/install_tree.sh ${CMAKE_BINARY_DIR})
add_test(NAME Install.DebianPackageRunsUnpacked COMMAND ${VELORA_INSTALL_TESTS}/run_package.sh ${CMAKE_BINARY_DIR})
add_test(NAME Install.AboutNamesEveryLinkedLibrary
         COMMAND ${VELORA_INSTALL_TESTS}/linked_libraries.sh $<TARGET_FILE:velora> ${VELORA_LIBRARIES_TABLE})
add_test(NAME Install.DesktopEntryValidates
         COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/desktop/velora.desktop)
add_test(NAME Install.MetainfoValidates
         COMMAND appstreamcli validate --no-net ${CMAKE_BINARY_DIR}/desktop/net.velorafans.Velora.metainfo.xml)
# Both install the same build; one at a time keeps a 2-core machine responsive.
set_tests_properties(Install.TreeHoldsTheProgramItsContentAndDesktopFiles Install.DebianPackageRunsUnpacked
                     PROPERTIES RESOURCE_LOCK velora_install ENVIRONMENT "TZ=UTC;LC_ALL=C")
