# The Debian packages the build needs, shared by the run and test commands.
build_packages=(ca-certificates g++ cmake make pkg-config gettext qt6-base-dev fonts-ipafont-gothic
    fonts-ipafont-mincho libzip-dev
    libcurl4-openssl-dev qt6-translations-l10n)
test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev man-db python3 libzint-dev
    poppler-utils)
# Building the Debian package and checking it and its desktop files.
package_packages=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db git python3 xvfb
    x11-utils)
