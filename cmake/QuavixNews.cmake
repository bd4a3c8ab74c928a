# The newest release of NEWS.md (its first heading with a date; an
# "Unreleased" section above it is the work toward the next one), whose date
# the manual pages show: QUAVIX_RELEASE_DATE (YYYY-MM-DD). Its version must
# be the project's.
set(date_regex "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md quavix_news_heading REGEX "^## .*${date_regex}"
     LIMIT_COUNT 1 ENCODING UTF-8)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md)
string(REGEX MATCH "${date_regex}" QUAVIX_RELEASE_DATE "${quavix_news_heading}")
string(REGEX MATCH "[0-9]+(\\.[0-9]+)+" quavix_news_version "${quavix_news_heading}")
if(NOT quavix_news_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md: the newest release, \"${quavix_news_heading}\", must be "
                      "version ${PROJECT_VERSION}")
endif()
