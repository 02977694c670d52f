# The installed tree and the .debs, checked from the finished build.
set(VELORA_INSTALL_TESTS ${CMAKE_CURRENT_LIST_DIR})
set(VELORA_PACKAGES_DIR ${CMAKE_BINARY_DIR}/packages)
add_test(NAME Install.TreeHoldsTheProgramItsContentAndDesktopFiles
         COMMAND ${VELORA_INSTALL_TESTS}/install_tree.sh ${CMAKE_BINARY_DIR})
add_test(NAME Install.AboutNamesEveryLinkedLibrary
         COMMAND ${VELORA_INSTALL_TESTS}/linked_libraries.sh $<TARGET_FILE:velora> ${VELORA_LIBRARIES_TABLE})
add_test(NAME Install.DesktopEntryValidates
         COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/desktop/net.velorafans.Velora.desktop)
add_test(NAME Install.MetainfoValidates
         COMMAND ${VELORA_INSTALL_TESTS}/validate_metainfo.sh
                 ${CMAKE_BINARY_DIR}/desktop/net.velorafans.Velora.metainfo.xml)
add_test(NAME Install.ContentIsReproducible
         COMMAND ${VELORA_INSTALL_TESTS}/reproducible_content.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:contentgen>)

# The packages are built once, then checked by each test that needs them.
add_test(NAME Install.PackagesBuild COMMAND ${VELORA_INSTALL_TESTS}/build_packages.sh ${CMAKE_BINARY_DIR}
                                            ${VELORA_PACKAGES_DIR})
set_tests_properties(Install.PackagesBuild PROPERTIES FIXTURES_SETUP velora_packages)
add_test(NAME Install.DebianPackageRunsUnpacked COMMAND ${VELORA_INSTALL_TESTS}/run_package.sh ${VELORA_PACKAGES_DIR})
add_test(NAME Install.PackagesPassLintian COMMAND ${VELORA_INSTALL_TESTS}/lintian.sh ${VELORA_PACKAGES_DIR})
add_test(NAME Install.ServerPackageRunsUnpacked COMMAND ${VELORA_INSTALL_TESTS}/server_package.sh ${VELORA_PACKAGES_DIR})
add_test(NAME Install.ServerUnitVerifies COMMAND ${VELORA_INSTALL_TESTS}/server_unit.sh ${VELORA_PACKAGES_DIR})
set_tests_properties(Install.DebianPackageRunsUnpacked Install.PackagesPassLintian Install.ServerPackageRunsUnpacked
                     Install.ServerUnitVerifies PROPERTIES FIXTURES_REQUIRED velora_packages)
set_tests_properties(Install.PackagesPassLintian Install.MetainfoValidates Install.ServerUnitVerifies
                     PROPERTIES SKIP_RETURN_CODE 77)

# Installing and packaging copy the same build; one at a time keeps a 2-core machine responsive.
set_tests_properties(Install.TreeHoldsTheProgramItsContentAndDesktopFiles Install.PackagesBuild
                     PROPERTIES RESOURCE_LOCK velora_install)
set_tests_properties(Install.TreeHoldsTheProgramItsContentAndDesktopFiles Install.PackagesBuild
                     Install.DebianPackageRunsUnpacked Install.AboutNamesEveryLinkedLibrary
                     PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
