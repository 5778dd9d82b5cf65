// The program's own messages to the user: one line on standard error,
// "autokosten: " and a German sentence, in the locale's character set.
#pragma once

#include <string_view>

void tell_user(std::string_view sentence);
