# NEWS holds one entry per release, newest first:
#
#   autokosten 1.1.0 (2027-03-01)
#
#   * What changed, as a list; continued lines indented by two spaces.
#
# The newest entry's version is the project's version; the Debian package's
# changelog and the AppStream metadata's releases are made from all of them,
# so a release is written down once.
set(AUTOKOSTEN_NEWS ${CMAKE_CURRENT_LIST_DIR}/../NEWS)
set(autokosten_news_heading "^autokosten ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")

# Sets <variable> to the version of the newest release in NEWS.
function(autokosten_news_version variable)
  file(STRINGS ${AUTOKOSTEN_NEWS} heading REGEX "${autokosten_news_heading}" LIMIT_COUNT 1)
  if(NOT heading MATCHES "${autokosten_news_heading}")
    message(FATAL_ERROR "${AUTOKOSTEN_NEWS} starts with no release heading like 'autokosten 1.0.0 (2026-12-24)'")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AUTOKOSTEN_NEWS})
endfunction()

# Sets <variable> to the AppStream <release/> elements of NEWS, newest first.
function(autokosten_news_releases variable)
  file(STRINGS ${AUTOKOSTEN_NEWS} headings REGEX "${autokosten_news_heading}")
  set(releases "")
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "${autokosten_news_heading}" "    <release version=\"\\1\" date=\"\\2\"/>\n" release "${heading}")
    string(APPEND releases "${release}")
  endforeach()
  string(STRIP "${releases}" releases)
  set(${variable} "${releases}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AUTOKOSTEN_NEWS})
endfunction()

# Writes <output>, a Debian changelog of every release in NEWS, signed by
# <maintainer>; each entry dated at noon UTC of its release day.
function(autokosten_changelog_from_news output maintainer)
  # Read whole and split by hand: a ";" in the text would split a line of
  # file(STRINGS) into two list items.
  file(READ ${AUTOKOSTEN_NEWS} news)
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" news "${news}")
  string(REPLACE "\n" ";" lines "${news}")
  set(changelog "")
  set(entry "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${autokosten_news_heading}")
      string(APPEND changelog "${entry}")
      execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 12:00 UTC" OUTPUT_VARIABLE date
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND changelog "autokosten (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
      set(entry "\n -- ${maintainer}  ${date}\n\n")
    elseif(NOT line STREQUAL "")
      # Blank lines between the items of an entry are left out.
      string(APPEND changelog "  ${line}\n")
    endif()
  endforeach()
  string(APPEND changelog "${entry}")
  string(STRIP "${changelog}" changelog)
  string(REPLACE "${semicolon}" ";" changelog "${changelog}")
  file(WRITE ${output} "${changelog}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AUTOKOSTEN_NEWS})
endfunction()
