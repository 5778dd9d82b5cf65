// Text operations with the edge behaviour the entry field relies on:
// positions are 1-based, parts that begin behind the end are empty, counts of
// 0 give the empty text. Texts compare byte by byte as unsigned codes.
#pragma once

#include <string>
#include <string_view>

std::string first_characters(std::string_view text, int count);
std::string characters_from(std::string_view text, int position);
std::string characters_from_at_most(std::string_view text, int position, int count);
// Negative, zero or positive like strcmp; a beginning is smaller than the longer text.
int compare_texts(std::string_view a, std::string_view b);
