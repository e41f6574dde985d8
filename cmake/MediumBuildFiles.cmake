# The build's own files that share the medium's folder (build/medium/): left out wherever the
# medium is shipped, by the Debian package and by the Windows zip and installer alike. For
# file(COPY) and install(DIRECTORY).
set(kxt_medium_build_files
    PATTERN CMakeFiles EXCLUDE
    PATTERN "*_autogen" EXCLUDE
    PATTERN ".rcc" EXCLUDE
    PATTERN PicWzrt EXCLUDE
    PATTERN window EXCLUDE
    PATTERN "*.cmake" EXCLUDE
    PATTERN "*.a" EXCLUDE)
