# The Debian package (cpack -G DEB, see scripts/package): the files of `cmake --install` under /usr,
# with the libraries' packages found by dpkg-shlibdeps and the fonts the texts are drawn with.
set(CPACK_PACKAGE_NAME "lumetra")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Lumetra developers")
set(CPACK_PACKAGE_CONTACT "Lumetra developers <dev@lumetra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OTDR trace viewer and analyser")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumetra opens the traces an optical time-domain reflectometer stores
(SR-4731 .sor files, up to four wavelengths of one fiber), shows them with
zoom and two markers A/B, and runs an automatic event analysis that finds
and measures connectors, splices, bends and the fiber end. Every text exists
in English, Simplified Chinese and Traditional Chinese. lumetra-cli does the
file and analysis work on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # lumetra_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/lumetra/lumetra")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Latin texts use Liberation Sans (Arial's metrics), Chinese texts Noto Sans CJK; the SVG icons
# need Qt's SVG plug-ins and the window a platform plug-in beyond the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2, fonts-noto-cjk, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, bash-completion")
# The Python module is built for one Python version; lumetra-archive runs on Dask and shows tqdm's bar.
if(LUMETRA_PYTHON)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}~), "
           "python3 (<< ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}.99), python3-numpy")
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", python3-distributed, python3-tqdm")
    string(APPEND CPACK_PACKAGE_DESCRIPTION "
The Python module lumetra reads, checks and analyses trace files for
Python programs, and lumetra-archive processes whole archives on a Dask
cluster.")
endif()

include(CPack)
